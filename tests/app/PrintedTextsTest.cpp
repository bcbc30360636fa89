// What the command line prints of names it did not write itself (the program folder, the data
// source's settings, the server's reasons, the arguments) shows control characters escaped.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "app/CommandLine.h"
#include "app/CommandModes.h"
#include "model/Settings.h"
#include "tests/support/Fixtures.h"

namespace {

const QString kClear = QString::fromUtf8("\x1b[2J");
const QString kTitle = QString::fromUtf8("\x1b]0;owned\x07");

// A data source of a PostgreSQL server that is not there: its socket folder does not exist.
void NoServerSource(const QString& server, const QString& database) {
    settings::Open().setValue(settings::kDataSourceKey, "Gone");
    RegisterServerSource("Gone", {server, database, "5999", {}});
}

// What a run of the arguments prints: the usage error, or the mode's output and reasons.
QString Printed(const QStringList& arguments) {
    CommandLine line;
    QString error;
    if (ParseCommandLine(QStringList{"linvex"} + arguments, &line, &error) != ParseResult::Run)
        return error + '\n';
    QString printed;
    QTextStream out(&printed), err(&printed);
    {
        CommandContext context(out, err);
        RunCommandMode(line, context);
    }
    out.flush();
    err.flush();
    return printed;
}

TEST(PrintedTexts, NamesFromOutsideShowTheirControlCharactersEscaped) {
    QTemporaryDir scratch;
    TempCatalogue catalogue;
    const QString evilHome = scratch.path() + "/home" + kTitle;
    ASSERT_TRUE(QDir().mkpath(evilHome));
    const QString nowhere = scratch.path() + "/run" + kClear;

    struct Case {
        const char* what;
        QStringList arguments;
        std::function<void()> setUp;
        QString printed;  // the whole text, or its start when the rest is the server's
    };
    const std::vector<Case> cases = {
        {"the program folder of a catalogue that cannot be opened",
         {"--check-links"},
         [&] { qputenv("LINVEX_HOME", QFile::encodeName(evilHome)); },
         "无法打开数据库：" + scratch.path() + "/home\\x1B]0;owned\\x07/Database/LinvexDB.mdb\n"},
        {"the server and database of a server that cannot be reached",
         {"--import-bookmarks", "/nonexistent.html"},
         [&] { NoServerSource(nowhere, "linvex" + kClear); },
         "无法连接到数据库服务器 " + scratch.path() +
             "/run\\x1B[2J:5999（数据库 linvex\\x1B[2J）\n"},
        {"a data source that names no server",
         {"--init-server"},
         [] { settings::Open().setValue(settings::kDataSourceKey, "Evil" + kTitle); },
         "数据源 Evil\\x1B]0;owned\\x07 不是 PostgreSQL 服务器的数据源\n"},
        {"the database and the server's reason on --init-server",
         {"--init-server"},
         [&] { NoServerSource(nowhere, "linvex" + kClear); },
         "无法在数据库 linvex\\x1B[2J 中建立目录："},
        {"a folder that is no browser profile",
         {"--import-browser", "firefox", "--profile", scratch.path() + "/run" + kClear},
         [] {},
         "该文件夹不是 Firefox 的配置文件"},
        {"a bookmark file that is not there",
         {"--import-bookmarks", scratch.path() + "/a" + kTitle + ".html"},
         [] {},
         "无法读取文件 " + scratch.path() + "/a\\x1B]0;owned\\x07.html"},
        {"the summary of an export",
         {"--export-bookmarks", scratch.path() + "/b" + kClear + ".html"},
         [] {},
         "已导出到 " + scratch.path() + "/b\\x1B[2J.html："},
        {"an unknown option", {"--x" + kClear}, [] {}, "未知选项：--x\\x1B[2J\n"},
        {"an argument too many",
         {"--init-server", "stray" + kTitle},
         [] {},
         "多余的参数：stray\\x1B]0;owned\\x07\n"},
    };
    // C0 but the line break, DEL, C1.
    const QRegularExpression raw(QStringLiteral("[\\x00-\\x09\\x0B-\\x1F\\x7F-\\x9F]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("LINVEX_HOME", QFile::encodeName(catalogue.AppDir()));
        c.setUp();
        const QString printed = Printed(c.arguments);
        EXPECT_TRUE(printed.startsWith(c.printed)) << printed.toStdString();
        EXPECT_FALSE(printed.contains(raw)) << printed.toStdString();
        settings::Open().remove(settings::kDataSourceKey);
        settings::Open().remove("DataSources");
    }
    qunsetenv("LINVEX_HOME");
}

}  // namespace
