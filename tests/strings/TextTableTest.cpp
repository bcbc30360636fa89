// The text table, and the files other programs read that the build writes from it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "res/Strings.h"
#include "tests/support/Files.h"

namespace {

const QString kDesktopFiles = QStringLiteral(LINVEX_DESKTOP_FILES_DIR);

TEST(TextTable, EveryLineIsFoundByItsNumberAndAnUnknownNumberHasNoText) {
    // Names that occur twice fall together in the set, so comparing its size with the table's at
    // the end shows that they are unique.
    QSet<QString> names;
    for (const TextEntry& entry : TextTable()) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(QByteArray(entry.text).isEmpty());
        EXPECT_EQ(LoadResString(entry.number), QString::fromUtf8(entry.text));
        names.insert(QString::fromLatin1(entry.name));
    }
    EXPECT_EQ(names.size(), qsizetype(TextTable().size()));
    EXPECT_EQ(LoadResString(IDS_ADD_CHANNEL), QStringLiteral("添加频道"));
    // isNull rather than isEmpty, since Qt tells a text that does not exist from one that is
    // merely empty.
    EXPECT_TRUE(LoadResString(0).isNull());
    EXPECT_TRUE(LoadResString(-7).isNull());
}

TEST(DesktopFiles, TheBuiltFilesCarryTheTablesTextsWhereTheirTemplatesNameThem) {
    const struct {
        const char* file;
        QString line;
    } cases[] = {
        {"example.velqora.Velqora.desktop", "Name[zh_CN]=" + LoadResString(IDS_DESKTOP_NAME)},
        {"example.velqora.Velqora.desktop",
         "Keywords[zh_CN]=" + LoadResString(IDS_DESKTOP_KEYWORDS)},
        {"example.velqora.Velqora.metainfo.xml",
         "<p xml:lang=\"zh-CN\">" + LoadResString(IDS_METAINFO_DESCRIPTION) + "</p>"},
        {"linvex.1", "(" + LoadResString(IDS_LINK_REFUSED) + ", " +
                         LoadResString(IDS_LINK_HOST_NOT_FOUND) + ", " +
                         LoadResString(IDS_LINK_TIMEOUT) + ")"},
        {"linvex.1", "Print the version (\"" + LoadResString(IDS_CMD_VERSION) + "\") and exit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString text = QString::fromUtf8(FileBytes(kDesktopFiles + '/' + c.file));
        // Nothing can be left unfilled in an empty text, so the last check would pass on one; the
        // test stops here first.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(c.line)) << c.line.toStdString();
        // Placeholders are written as a name in capitals between two @ signs, such as
        // @IDS_ADD_CHANNEL@. One that survives was not replaced.
        EXPECT_FALSE(text.contains(QRegularExpression("@[A-Z][A-Z0-9_]*@")))
            << "a text left unfilled";
    }
}

struct Filled {
    // Stays -1 when the tool did not finish within the 30 seconds Fill() waits, which matches none
    // of the expected codes.
    int exitCode = -1;
    QByteArray output;  // empty when none was written
};

// The tool runs as a separate program on a temporary folder, as a build would run it: it gets the
// format, the file to read and the file to write. The folder and both files are removed when the
// function returns, so the output is read into the result before that.
Filled Fill(const QString& format, const QByteArray& source) {
    QTemporaryDir folder;
    WriteFile(folder.filePath("in"), source);
    QProcess tool;
    tool.start(QStringLiteral(LINVEX_TOOLS_DIR "/linvex_fill_texts"),
               {format, folder.filePath("in"), folder.filePath("out")});
    Filled filled;
    if (!tool.waitForFinished(30000)) return filled;
    filled.exitCode = tool.exitCode();
    // Without an output file the bytes stay empty, which is what the two failing cases expect.
    if (QFile::exists(folder.filePath("out"))) filled.output = FileBytes(folder.filePath("out"));
    return filled;
}

TEST(DesktopFiles, EachFormatGetsItsTextsInItsOwnEscapesAndAnUnknownIdWritesNothing) {
    // In the case with two IDs the first is known and could be filled, but the unknown second one
    // holds back the whole output. A format the tool does not know ends in the same way, with code
    // 1 and no output.
    const struct {
        const char* format;
        QByteArray source;
        int exitCode;
        QByteArray output;
    } cases[] = {
        // A line break inside a desktop entry's value is written as its escape.
        {"desktop", "V=@IDS_BOOKMARK_REPLACE_FILE@\n", 0, "V=%1 已存在。\\n要替换它吗？\n"},
        {"xml", "<b>@IDS_LINK_CHECK_UPDATE@</b>", 0, "<b>更新转移的网址(&amp;U)</b>"},
        // A text that starts a manual page's line with a dot is not read as a request.
        {"man", "@IDS_RESTORE_BROWSE@\n@IDS_SITE_PLACE@", 0, "\\&...\n%1 / %2"},
        {"desktop", "A=@IDS_ADD_CHANNEL@\nB=@IDS_NO_SUCH_TEXT@\n", 1, ""},
        {"pdf", "@IDS_ADD_CHANNEL@", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const Filled filled = Fill(QString::fromLatin1(c.format), c.source);
        EXPECT_EQ(filled.exitCode, c.exitCode);
        EXPECT_EQ(filled.output, c.output);
    }
}

}  // namespace
