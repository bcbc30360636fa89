// The installed program: an install into a temporary prefix, checked by the desktop's own
// validators; the installed copy's first start; the Debian package.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/Files.h"

namespace {

// The desktop entry, the metainfo file and the icons are all named after this id, so the tests
// build those paths from it.
const char kId[] = "example.velqora.Velqora";

// An exit code of -1 means the tool did not start or did not end in time, and -2 that it crashed.
// Neither is 0, so a test that expects 0 fails and prints the text, which then says what happened
// in the first two cases.
struct Output {
    int exitCode = -1;
    QString text;  // standard output and error together
};

Output RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    // Both streams go into one text, so a failed expectation shows the error messages together
    // with the normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Output output;
    if (!process.waitForStarted(10000)) {
        output.text = program + QStringLiteral(": ") + process.errorString();
        return output;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waiting after the kill lets the process end before its QProcess object is destroyed.
        process.waitForFinished();
        output.text = program + QStringLiteral(" did not end");
        return output;
    }
    // exitCode() means something only after a normal exit, so a crash gets a value of its own.
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    output.text = QString::fromUtf8(process.readAll());
    return output;
}

// The install runs once for the whole suite and its prefix is shared by the tests, which should
// therefore leave the installed files as they are.
class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_prefix = new QTemporaryDir;
        // The result is only remembered here. SetUp() checks it before each test, so a failed
        // install fails each of them with the log of the install.
        const Output install =
            RunTool(QStringLiteral(LINVEX_CMAKE),
                    {"--install", LINVEX_BUILD_DIR, "--prefix", s_prefix->path()});
        s_installed = install.exitCode == 0;
        s_installLog = install.text;
    }
    static void TearDownTestSuite() {
        // Deleting the object also removes the folder with the installed files.
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }

    static QString Prefix(const QString& path) { return s_prefix->path() + '/' + path; }

    static QTemporaryDir* s_prefix;
    static bool s_installed;
    static QString s_installLog;
};

QTemporaryDir* Installed::s_prefix = nullptr;
bool Installed::s_installed = false;
QString Installed::s_installLog;

TEST_F(Installed, EveryFileIsInItsPlaceAndPassesItsValidator) {
    const QString id = QString::fromLatin1(kId);
    QStringList files = {"bin/linvex",
                         "bin/linvex-window",
                         "share/applications/" + id + ".desktop",
                         "share/metainfo/" + id + ".metainfo.xml",
                         "share/icons/hicolor/scalable/apps/" + id + ".svg",
                         "share/velqora/LinvexDB.mdb",
                         "share/man/man1/linvex.1.gz"};
    // One arg() call replaces both places of %1, so 16 gives share/icons/hicolor/16x16/apps/
    // followed by the id and .png.
    for (int size : {16, 32, 48, 64, 128, 256})
        files.append(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id));
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(Prefix(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(Prefix("bin/linvex")).isExecutable());

    const Output desktop = RunTool(QStringLiteral("desktop-file-validate"),
                                   {Prefix("share/applications/" + id + ".desktop")});
    // The validator can print warnings and still end with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(desktop.exitCode, 0) << desktop.text.toStdString();
    EXPECT_TRUE(desktop.text.trimmed().isEmpty()) << desktop.text.toStdString();

    const Output metainfo =
        RunTool(QStringLiteral("appstreamcli"),
                {"validate", "--no-net", Prefix("share/metainfo/" + id + ".metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.text.toStdString();
    // Lines starting with E: are errors and with W: warnings. Other remarks of the tool are
    // allowed.
    for (const QString& line : metainfo.text.split('\n'))
        EXPECT_FALSE(line.startsWith("E:") || line.startsWith("W:")) << line.toStdString();
}

TEST_F(Installed, ManualPageNamesEveryOption) {
    // With -dc the text goes to standard output and the installed file stays compressed.
    const Output page =
        RunTool(QStringLiteral("gzip"), {"-dc", Prefix("share/man/man1/linvex.1.gz")});
    ASSERT_EQ(page.exitCode, 0) << page.text.toStdString();
    // Manual pages write a literal hyphen as a backslash and a hyphen. Without the backslashes,
    // \-\-help becomes --help and can be found by the search below.
    const QString text = QString(page.text).remove('\\');
    const Output help = RunTool(Prefix("bin/linvex"), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // Every long option of the help: "--name" after the option column's blanks or a comma.
    int options = 0;
    // Splitting at blanks, commas and angle brackets turns "-h, --help" into "-h" and "--help",
    // and separates an option from the name of its value.
    for (const QString& word : help.text.split(QRegularExpression("[\\s,<>]+"))) {
        if (!word.startsWith("--")) continue;
        ++options;
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
    // If the help were empty or laid out differently, the loop would check nothing and pass; the
    // lower bound catches that.
    EXPECT_GE(options, 11);
}

// Starts the installed program on a data folder of its own, waits for its catalogue, ends it.
void StartInstalled(const QString& program, const QString& home) {
    // The environment is inherited and then changed: LINVEX_HOME is taken out and the XDG folders
    // point into the given home, which keeps the run away from the data of whoever runs the tests.
    // The offscreen platform needs no display.
    QProcess linvex;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LINVEX_HOME");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_RUNTIME_DIR", home);
    linvex.setProcessEnvironment(env);
    linvex.start(program, {});
    // An ASSERT in a helper leaves only the helper, so the calling test goes on and has to check
    // the catalogue itself.
    ASSERT_TRUE(linvex.waitForStarted(10000));
    const QString catalogue = home + "/data/Velqora/Database/LinvexDB.mdb";
    // This waits at most 100 * 100 ms = 10 seconds. On a later start the catalogue is there
    // already and the loop ends at once.
    for (int i = 0; i < 100 && !QFile::exists(catalogue); ++i) QThread::msleep(100);
    // The file exists as soon as it is created, perhaps before it is filled, so the program gets
    // another half second.
    QThread::msleep(500);
    linvex.terminate();
    ASSERT_TRUE(linvex.waitForFinished(20000));
    // terminate() sends SIGTERM, so an exit code of 0 means that the program turned the signal
    // into an orderly end.
    EXPECT_EQ(linvex.exitCode(), 0) << linvex.readAllStandardError().toStdString();
}

TEST_F(Installed, FirstStartSeedsTheUsersCatalogueAndLaterStartsKeepIt) {
    QTemporaryDir home;
    const QString catalogue = home.path() + "/data/Velqora/Database/LinvexDB.mdb";
    StartInstalled(Prefix("bin/linvex"), home.path());
    ASSERT_TRUE(QFile::exists(catalogue));
    const QByteArray starter = FileBytes(Prefix("share/velqora/LinvexDB.mdb"));
    // Two empty files would compare equal below, so the starter must hold something.
    ASSERT_FALSE(starter.isEmpty());
    // Only the first 100 bytes are compared, so a difference further on does not fail the test.
    EXPECT_EQ(FileBytes(catalogue).left(100), starter.left(100));

    // The user's own catalogue, whatever it holds, is never replaced by the starter.
    {
        // The block closes the file, and so writes it out, before the program starts.
        QFile mine(catalogue);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mine.write("mine");
    }
    // The four bytes are no database, yet the helper still expects the program to start and to end
    // with 0.
    StartInstalled(Prefix("bin/linvex"), home.path());
    EXPECT_EQ(FileBytes(catalogue), "mine");
}

TEST(DebianPackage, BuildsWithTheInstalledFilesAndTheirLibraries) {
    QTemporaryDir out;
    // Packing gets four minutes, twice the usual limit.
    const Output cpack = RunTool(
        QStringLiteral(LINVEX_CPACK),
        {"-G", "DEB", "-B", out.path(), "--config", LINVEX_BUILD_DIR "/CPackConfig.cmake"}, 240000);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.text.toStdString();
    const QStringList debs = QDir(out.path()).entryList({"velqora_*.deb"}, QDir::Files);
    // first() below needs a list that is not empty, so the count is asserted.
    ASSERT_EQ(debs.size(), 1) << cpack.text.toStdString();
    // The name holds the version and the architecture, so a new version, or a build on another
    // architecture, needs a change here.
    EXPECT_EQ(debs.first(), "velqora_5.0_amd64.deb");
    const QString deb = out.path() + '/' + debs.first();

    const Output contents = RunTool(QStringLiteral("dpkg"), {"--contents", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.text.toStdString();
    const QString id = QString::fromLatin1(kId);
    for (const QString& file :
         {QString("./usr/bin/linvex"), "./usr/share/applications/" + id + ".desktop",
          "./usr/share/metainfo/" + id + ".metainfo.xml",
          "./usr/share/icons/hicolor/48x48/apps/" + id + ".png",
          "./usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
          QString("./usr/share/velqora/LinvexDB.mdb"), QString("./usr/share/man/man1/linvex.1.gz")})
        EXPECT_TRUE(contents.text.contains(file)) << file.toStdString();

    // Only the names are looked for, inside the longer text, so version bounds and suffixes do not
    // matter: libqt6core6t64 also contains libqt6core6.
    const Output depends = RunTool(QStringLiteral("dpkg-deb"), {"-f", deb, "Depends"});
    for (const char* library : {"libqt6widgets6", "libqt6core6", "libsqlite3-0", "libqt6svg6"})
        EXPECT_TRUE(depends.text.contains(library)) << depends.text.toStdString();
}

}  // namespace
