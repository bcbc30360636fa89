// The program's command line: what the parser makes of arguments, and what the real
// program prints and returns for help, version, usage errors and a missing display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "app/CommandModes.h"
#include "model/Settings.h"
#include "store/AdoDatabase.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"

namespace {

// One command line and what the parser makes of it. The mode and value are compared only when the
// result is Run, and the error only for a usage error, so M::Window in the other rows is a mere
// filler.
struct ParseCase {
    QStringList arguments;
    ParseResult result;
    CommandMode mode;
    QString value;
    QString error;  // a part of the reason, for usage errors
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be shown as the raw bytes of the struct and not as
// its arguments.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.arguments.join(' ').toStdString(); }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ArgumentsGiveTheirModeOrTheirUsageError) {
    const ParseCase& c = GetParam();
    CommandLine line;
    QString error;
    // The parser takes the whole argument list with the program's name in front, which the cases
    // leave out.
    EXPECT_EQ(ParseCommandLine(QStringList{"linvex"} + c.arguments, &line, &error), c.result);
    if (c.result == ParseResult::UsageError) {
        // Only the part that names the culprit is matched, so the wording around it may change.
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    } else if (c.result == ParseResult::Run) {
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.value, c.value);
    }
}

using M = CommandMode;
using R = ParseResult;
// Besides unknown and stray arguments, the refused rows cover an empty value, a value for an
// option that takes none, an option given twice, two modes at once, and an option without the one
// it depends on: --section needs --channel, --channel needs --check-links, and --profile needs
// --import-browser.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    testing::Values(
        ParseCase{{}, R::Run, M::Window, "", ""}, ParseCase{{"--help"}, R::Help, M::Window, "", ""},
        ParseCase{{"-h"}, R::Help, M::Window, "", ""},
        ParseCase{{"--version"}, R::Version, M::Window, "", ""},
        ParseCase{{"--import-bookmarks", "b.html"}, R::Run, M::ImportBookmarks, "b.html", ""},
        ParseCase{{"--export-bookmarks=导出.html"}, R::Run, M::ExportBookmarks, "导出.html", ""},
        ParseCase{{"--import-browser", "firefox", "--profile", "/p"},
                  R::Run,
                  M::ImportBrowser,
                  "firefox",
                  ""},
        ParseCase{{"--check-links", "--channel", "新闻", "--section", "体育"},
                  R::Run,
                  M::CheckLinks,
                  "",
                  ""},
        ParseCase{{"--init-server"}, R::Run, M::InitServer, "", ""},
        ParseCase{{"--serve"}, R::Run, M::Serve, "", ""},
        ParseCase{{"--open", "www.example.com"}, R::Run, M::OpenAddress, "www.example.com", ""},
        ParseCase{{"--frobnicate"}, R::UsageError, M::Window, "", "--frobnicate"},
        ParseCase{{"--import-bookmarks"}, R::UsageError, M::Window, "", "--import-bookmarks"},
        ParseCase{{"--open", ""}, R::UsageError, M::Window, "", "--open"},
        ParseCase{{"--init-server=x"}, R::UsageError, M::Window, "", "--init-server"},
        ParseCase{{"extra"}, R::UsageError, M::Window, "", "extra"},
        ParseCase{{"--open", "a", "b"}, R::UsageError, M::Window, "", "b"},
        ParseCase{{"--open", "a", "--open", "b"}, R::UsageError, M::Window, "", "--open"},
        ParseCase{{"--check-links", "--init-server"},
                  R::UsageError,
                  M::Window,
                  "",
                  "--check-links 与 --init-server"},
        ParseCase{
            {"--check-links", "--section", "体育"}, R::UsageError, M::Window, "", "--section"},
        ParseCase{{"--channel", "新闻"}, R::UsageError, M::Window, "", "--channel"},
        ParseCase{{"--profile", "/p"}, R::UsageError, M::Window, "", "--profile"},
        ParseCase{{"--import-bookmarks", "b.html", "--profile", "/p"},
                  R::UsageError,
                  M::Window,
                  "",
                  "--import-browser"}));

// Covers the channel, section and profile, which the cases above parse but do not compare. The
// null error pointer shows that a caller may do without the reason.
TEST(CommandLine, ModeArgumentsAreKept) {
    CommandLine line;
    ASSERT_EQ(
        ParseCommandLine({"linvex", "--check-links", "--channel", "新闻", "--section", "体育"},
                         &line, nullptr),
        ParseResult::Run);
    EXPECT_EQ(line.channel, "新闻");
    EXPECT_EQ(line.section, "体育");
    ASSERT_EQ(ParseCommandLine({"linvex", "--import-browser", "chromium", "--profile", "/p/q"},
                               &line, nullptr),
              ParseResult::Run);
    EXPECT_EQ(line.profile, "/p/q");
}

// A tab inside a name becomes a blank, so that the words stay apart, while ESC and BEL vanish:
// `体\x07育` gives `体育`.
TEST(CommandLine, NamesAndAddressesLoseTheirControlCharacters) {
    CommandLine line;
    ASSERT_EQ(
        ParseCommandLine({"linvex", "--check-links", "--channel", QString::fromUtf8("新\t闻\x1b"),
                          "--section", QString::fromUtf8("体\x07育")},
                         &line, nullptr),
        ParseResult::Run);
    EXPECT_EQ(line.channel, "新 闻");
    EXPECT_EQ(line.section, "体育");
    ASSERT_EQ(
        ParseCommandLine({"linvex", "--open", QString::fromUtf8("http://a.example/\x1b[2J\n")},
                         &line, nullptr),
        ParseResult::Run);
    // Only the control characters go. The `[2J` that followed ESC is plain text and stays, but
    // does nothing on a terminal without it.
    EXPECT_EQ(line.value, "http://a.example/[2J");
    // A file name is the user's own: kept as typed.
    ASSERT_EQ(ParseCommandLine({"linvex", "--import-bookmarks", "a\tb.html"}, &line, nullptr),
              ParseResult::Run);
    EXPECT_EQ(line.value, "a\tb.html");
}

TEST(CommandContext, OpensTheCatalogueOfTheProgramFolder) {
    TempCatalogue catalogue;
    qputenv("LINVEX_HOME", catalogue.AppDir().toUtf8());
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    {
        // A block of its own ends this context, and with it the store, before LINVEX_HOME is
        // pointed at another folder.
        CommandContext context(out, err);
        EXPECT_EQ(context.DatabasePath(), catalogue.Path());
        ASSERT_NE(context.Store(), nullptr) << errText.toStdString();
        EXPECT_EQ(context.Store()->DatabasePath(), catalogue.Path());
    }
    // A folder without a catalogue: there is no store, and the reason names the file that was
    // looked for.
    QTemporaryDir empty;
    qputenv("LINVEX_HOME", empty.path().toUtf8());
    {
        CommandContext context(out, err);
        EXPECT_EQ(context.Store(), nullptr);
        EXPECT_TRUE(errText.contains(context.DatabasePath())) << errText.toStdString();
    }
    // The environment belongs to the whole test process, so tests that run later would otherwise
    // still see the removed folder.
    qunsetenv("LINVEX_HOME");
}

TEST(CommandContext, AServerThatCannotBeReachedIsNamedWithItsDatabase) {
    TempCatalogue catalogue;
    qputenv("LINVEX_HOME", catalogue.AppDir().toUtf8());
    QTemporaryDir nowhere;  // a socket folder with no server in it
    settings::Open().setValue(settings::kDataSourceKey, "Unreachable");
    // A host that begins with a slash is a socket folder to libpq, so the attempt fails without
    // touching any network.
    RegisterServerSource("Unreachable", {nowhere.path(), "linvex_gone", "5999", {}});
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    {
        CommandContext context(out, err);
        EXPECT_EQ(context.Store(), nullptr);
    }
    // The whole text is compared, so a second message after the first would fail the test as well.
    EXPECT_EQ(
        errText,
        QString("无法连接到数据库服务器 %1:5999（数据库 linvex_gone）\n").arg(nowhere.path()));
    // This folder does hold a good catalogue file. Naming it would send the user to the wrong
    // place when the server is what failed.
    EXPECT_FALSE(errText.contains(catalogue.Path()));
    // The settings outlive the context. Both the choice of the source and its definition are
    // removed, or later tests would try this server too.
    settings::Open().remove(settings::kDataSourceKey);
    settings::Open().remove("DataSources/Unreachable");
    qunsetenv("LINVEX_HOME");
}

// The real program in a folder of its own, with the given environment changes (an empty value
// removes a variable).
ProgramRun RunProgramWith(const QStringList& arguments,
                          const QList<QPair<QString, QString>>& env = {}) {
    // Lives until the function returns, so the program has its folder for the whole run.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LINVEX_HOME", home.path());
    // Keeps the settings and runtime files of the person running the tests out of the result.
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.path());
    // Applied last, so a caller can replace even the three folders set above.
    for (const auto& [name, value] : env) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return RunProgram(arguments, environment);
}

TEST(Program, HelpListsEveryOptionInChinese) {
    // DISPLAY and QT_QPA_PLATFORM are removed, since the help must not depend on either.
    const ProgramRun run = RunProgramWith({"--help"}, {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("用法：linvex [选项]")) << run.out.toStdString();
    for (const char* option :
         {"--help", "--version", "--import-bookmarks <文件>", "--export-bookmarks <文件>",
          "--import-browser <浏览器>", "--profile <目录>", "--check-links", "--channel <频道>",
          "--section <栏目>", "--init-server", "--open <地址>", "--serve"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(option))) << option;
    // Help that was asked for goes to standard output alone; the same usage text after a mistake
    // goes to standard error.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(Program, VersionPrintsTheProgramAndItsVersion) {
    const ProgramRun run =
        RunProgramWith({"--version"}, {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so any extra line would fail this.
    EXPECT_EQ(run.out, "Velqora 5.0\n");
}

// The four lines are refused for different reasons: an unknown option, a section without its
// channel, a profile without a browser, and a stray word. Exit code 2 sets them apart from a valid
// command that fails, which returns 1.
TEST(Program, UsageErrorsPrintTheUsageOnStandardErrorAndExitTwo) {
    for (const QStringList& arguments :
         {QStringList{"--frobnicate"}, QStringList{"--check-links", "--section", "x"},
          QStringList{"--profile", "/p"}, QStringList{"stray"}}) {
        const ProgramRun run =
            RunProgramWith(arguments, {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}});
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The reason comes first, behind the program's name, and the usage follows it.
        EXPECT_TRUE(run.err.startsWith("linvex: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("用法：linvex [选项]")) << run.err.toStdString();
    }
}

// Tries no platform, each single one, and a list with a fallback; all need a display that is not
// there.
TEST(Program, WindowWithoutDisplayEndsWithOneClearLine) {
    for (const QString& platform : {QString(), QStringLiteral("xcb"), QStringLiteral("wayland"),
                                    QStringLiteral("wayland-egl;xcb")}) {
        const ProgramRun run = RunProgramWith(
            {}, {{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(run.exitCode, 1) << platform.toStdString() << run.err.toStdString();
        // An exact match, because Qt's own messages about a platform plugin that cannot connect
        // must not appear beside this line. The program has to notice the missing display before
        // Qt does.
        EXPECT_EQ(run.err, "无法连接到图形界面（DISPLAY/WAYLAND_DISPLAY 未设置）\n")
            << platform.toStdString();
    }
}

// The shared libraries the loader maps for an executable, as the loader itself lists them.
QString LoadedLibraries(const QString& executable) {
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable set, the glibc loader prints the libraries and exits without running the
    // program; ldd works the same way.
    environment.insert("LD_TRACE_LOADED_OBJECTS", "1");
    loader.setProcessEnvironment(environment);
    loader.start(executable, {});
    // A run that hangs is killed and reaped, and gives an empty list. That fails the caller's
    // checks for libraries that must be present, so it cannot pass for a program that loads
    // little.
    if (!loader.waitForFinished(30000)) {
        loader.kill();
        loader.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(loader.readAllStandardOutput());
}

TEST(Program, TheCommandLineStartsWithoutTheWindowsLibraries) {
    // The front runs --open and --init-server with QtCore and SQLite alone; libpq comes only
    // with a server connection, and the widgets only with the whole program it hands on to.
    const QString front = LoadedLibraries(QStringLiteral(LINVEX_BIN_DIR "/linvex"));
    // These two have to be found first: the checks for absent libraries below would hold for an
    // empty list too.
    EXPECT_TRUE(front.contains("libQt6Core.so")) << front.toStdString();
    EXPECT_TRUE(front.contains("libsqlite3.so")) << front.toStdString();
    // The loader also lists what the libraries themselves need, so this catches a dependency that
    // comes in through another library and not only one linked directly.
    for (const char* library :
         {"libQt6Gui.so", "libQt6Widgets.so", "libQt6Network.so", "libpq.so", "libxml2.so"})
        EXPECT_FALSE(front.contains(library)) << library;
    const QString whole = LoadedLibraries(QStringLiteral(LINVEX_BIN_DIR "/linvex-window"));
    EXPECT_TRUE(whole.contains("libQt6Widgets.so")) << whole.toStdString();
    // Even the whole program must start without libpq, so that a user with a plain catalogue file
    // does not need it installed.
    EXPECT_FALSE(whole.contains("libpq.so")) << whole.toStdString();
}

TEST(Program, AFrontWithoutTheWholeProgramSaysSo) {
    // A copy of the front alone in a folder: the window cannot be started, and it says why.
    QTemporaryDir folder;
    const QString front = folder.filePath("linvex");
    // Copied and not linked, so that the front's own path lies in a folder with nothing else in
    // it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LINVEX_BIN_DIR "/linvex"), front));
    QProcess program;
    // --serve is one of the modes that the front does not run itself but hands on.
    program.start(front, {"--serve"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 1);
    // The path in the message shows where the front looks: beside its own file. The reason after
    // it is the system's text for a missing file.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()),
              QString("无法启动 %1/linvex-window：No such file or directory\n").arg(folder.path()));
}

}  // namespace
