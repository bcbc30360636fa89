/*
 * Runs the built program as a separate process to import and export bookmarks without a display,
 * and checks its exit code, its output and what became of the catalogue. Each test works on the
 * fixture's catalogue, to which LINVEX_HOME leads the child process. Once the child has ended, the
 * test process looks at the same file, by its content or byte for byte.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/bookmarks/CatalogueFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

// The real program on the catalogue of a program folder, without a display.
ProgramRun RunLinvex(const QString& appDir, const QStringList& arguments) {
    // Settings of the run's own: a data source chosen by the person running the tests would
    // otherwise lead the program away from this catalogue.
    QTemporaryDir settings;
    QProcessEnvironment environment = EnvironmentWithoutDisplay();
    environment.insert("LINVEX_HOME", appDir);
    environment.insert("XDG_CONFIG_HOME", settings.path());
    environment.insert("XDG_RUNTIME_DIR", settings.path());
    return RunProgram(arguments, environment);
}

}  // namespace

using BookmarkCommandLine = CatalogueTest;

TEST_F(BookmarkCommandLine, ImportsAndExportsWithoutADisplayWithOneLineEach) {
    const QString fixture = QStringLiteral(LINVEX_BOOKMARK_FIXTURES "/chromium_export.html");
    const ProgramRun imported = RunLinvex(m_catalogue.AppDir(), {"--import-bookmarks", fixture});
    EXPECT_EQ(imported.exitCode, 0) << qPrintable(imported.err);
    EXPECT_EQ(imported.out, QStringLiteral("已导入 %1：新建频道 3 个，栏目 6 个，网站 5 个；"
                                           "已在目录中 0 个，非网页地址 1 个\n")
                                .arg(fixture));
    EXPECT_TRUE(imported.err.isEmpty()) << qPrintable(imported.err);
    EXPECT_EQ(Shown().size(), 6);

    // The second import must leave the file as it is to the byte, which a comparison of its rows
    // would not prove. Its 5 sites are reported as imported before, and not as already in the
    // catalogue.
    const QByteArray once = FileBytes();
    const ProgramRun again = RunLinvex(m_catalogue.AppDir(), {"--import-bookmarks", fixture});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains("网站 0 个；已在目录中 0 个，非网页地址 1 个；以前导入过 5 个"))
        << qPrintable(again.out);
    EXPECT_EQ(FileBytes(), once);

    QTemporaryDir dir;
    const QString target = dir.filePath("out.html");
    const ProgramRun exported = RunLinvex(m_catalogue.AppDir(), {"--export-bookmarks", target});
    EXPECT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    // The export finds what the first import created: 3 channels, 6 sections and 5 sites.
    EXPECT_EQ(exported.out,
              QStringLiteral("已导出到 %1：频道 3 个，栏目 6 个，网站 5 个\n").arg(target));
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(BookmarkCommandLine, FailuresGiveTheReasonOnStandardErrorAndExitOne) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.html");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(empty).open(QIODevice::WriteOnly);
    const QByteArray before = FileBytes();
    const QString refused = QStringLiteral("导出失败：“%1”不是书签文件，没有覆盖。\n");
    // The catalogue's path in another spelling. Comparing the texts of the two paths would miss
    // that they name one file.
    const QString dotted = m_catalogue.AppDir() + "Database/../Database/LinvexDB.mdb";
    struct Case {
        QStringList arguments;
        QString reason;
    };
    const Case cases[] = {
        {{"--import-bookmarks", empty},
         QStringLiteral("%1 不是书签文件：其中没有任何书签或文件夹。\n").arg(empty)},
        {{"--import-bookmarks", dir.filePath("missing.html")},
         QStringLiteral("无法读取文件 %1: ").arg(dir.filePath("missing.html"))},
        {{"--export-bookmarks", dir.filePath("no/folder.html")},
         QStringLiteral("无法写入文件 %1: ").arg(dir.filePath("no/folder.html"))},
        // One mistyped path must not replace the catalogue.
        {{"--export-bookmarks", m_catalogue.Path()}, refused.arg(m_catalogue.Path())},
        {{"--export-bookmarks", dotted}, refused.arg(dotted)},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunLinvex(m_catalogue.AppDir(), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
        // Only the start is compared, since the system's own reason may follow the colon.
        EXPECT_TRUE(run.err.startsWith(c.reason)) << qPrintable(run.err);
    }
    // Checked after all the cases, so it also covers the two exports aimed at the catalogue
    // itself.
    EXPECT_EQ(FileBytes(), before);

    // This folder holds no catalogue, so the command fails whatever the bookmark file contains.
    const ProgramRun noCatalogue = RunLinvex(dir.path(), {"--import-bookmarks", empty});
    EXPECT_EQ(noCatalogue.exitCode, 1);
    EXPECT_FALSE(noCatalogue.err.isEmpty());
}
