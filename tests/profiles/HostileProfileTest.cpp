// Profiles made to hurt: files that are devices, pipes or far too large, databases whose
// tables are code, reads that would never end, and imports ended by a signal. Each is refused
// (or, for an icon store, left out) with the catalogue as it was, and no private copy of the
// user's history outlives the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <functional>

#include "browsers/BrowserImport.h"
#include "browsers/CopyFolder.h"
#include "browsers/PrivateCopy.h"
#include "browsers/ProfileFile.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProfileFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScopedHome.h"

using namespace browsers;

namespace {

// Points the cache folder, where the private copies are made, at the test's own.
struct ScopedCache : ScopedVariable {
    // Declare it before anything in the test that makes a copy, because the folder for copies is
    // found through this variable.
    explicit ScopedCache(const QString& folder) : ScopedVariable("XDG_CACHE_HOME", folder) {}
};

// The copy folders present, each by its name.
QStringList CopyFolders(const QString& cache) {
    // A cache folder that does not exist gives an empty list too, so a test that expects no copies
    // passes whether the folder was emptied or not made.
    return QDir(cache + "/Velqora/ProfileCopies").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// SQLite's temporary files this process holds open.
int OpenTemporaryFiles() {
    int count = 0;
    // The entries here are links to what each descriptor has open. SQLite deletes its temporary
    // files right after opening them, which leaves the links dangling, and QDir lists dangling
    // links only with QDir::System. The target text still holds the old name with SQLite's
    // "etilqs_" prefix.
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().contains("etilqs_")) ++count;
    return count;
}

// Three ways a plain read goes wrong: the device gives bytes without end, the pipe blocks a reader
// that opens it until a writer comes, and the large file passes its limit by one byte.
enum class Kind { ZeroDevice, Fifo, Oversized };

// Puts something in the file's place that is not a file of the profile's. The zero device is
// a node of the test's own in folder (never the machine's /dev), reached through a link as a
// profile's file could be.
void MakeHostile(const QString& path, Kind kind, qint64 limit, const QDir& folder) {
    // symlink and mkfifo fail if the name is taken. The result is not checked, since there may
    // have been no such file.
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
        case Kind::ZeroDevice: {
            const QByteArray node = QFile::encodeName(folder.filePath("zero-device"));
            // Device 1, 5 is the zero device on Linux. Making the node needs root, which is why
            // the test skips this kind for other users.
            ASSERT_EQ(::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 5)), 0);
            ASSERT_EQ(::symlink(node.constData(), name.constData()), 0);
            break;
        }
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            break;
        case Kind::Oversized: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Sparse: one byte over the limit costs no disk.
            ASSERT_TRUE(file.resize(limit + 1));
            break;
        }
    }
}

// One case: file is replaced by something of the given kind in a sound home folder. The import of
// browser must then fail with a message, or succeed without icons when iconStore is set.
struct HostileFile {
    std::string name;
    const char* browser;
    const char* file;  // relative to the home folder
    // In bytes. It sets the size of the oversized file and, turned into MiB, the number in the
    // expected message.
    qint64 limit;
    Kind kind;
    bool iconStore;  // left out of the import rather than refusing it
};

// Crosses nine places with three kinds into 27 cases. The names are joined, as in
// "PlacesLogAsFifo", and stay unique because both parts are.
std::vector<HostileFile> HostileFiles() {
    struct Place {
        const char* name;
        const char* browser;
        const char* file;
        qint64 limit;
        bool iconStore;
    };
    const Place places[] = {
        {"ProfilesIni", "firefox", ".mozilla/firefox/profiles.ini", kLargestTextFile, false},
        {"InstallsIni", "firefox", ".mozilla/firefox/installs.ini", kLargestTextFile, false},
        {"Places", "firefox", ".mozilla/firefox/p.default/places.sqlite", kLargestDatabaseFile,
         false},
        // The log is copied beside the database and is held to the same bounds.
        {"PlacesLog", "firefox", ".mozilla/firefox/p.default/places.sqlite-wal",
         kLargestDatabaseFile, false},
        {"FirefoxIcons", "firefox", ".mozilla/firefox/p.default/favicons.sqlite",
         kLargestDatabaseFile, true},
        {"LocalState", "chromium", ".config/chromium/Local State", kLargestTextFile, false},
        {"Bookmarks", "chromium", ".config/chromium/Default/Bookmarks", kLargestTextFile, false},
        {"History", "chromium", ".config/chromium/Default/History", kLargestDatabaseFile, false},
        {"ChromiumIcons", "chromium", ".config/chromium/Default/Favicons", kLargestDatabaseFile,
         true},
    };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::ZeroDevice, "ZeroDevice"}, {Kind::Fifo, "Fifo"}, {Kind::Oversized, "Oversized"}};
    std::vector<HostileFile> cases;
    for (const Place& place : places)
        for (const auto& [kind, kindName] : kinds)
            cases.push_back({std::string(place.name) + "As" + kindName, place.browser, place.file,
                             place.limit, kind, place.iconStore});
    return cases;
}

class HostileFileTest : public testing::TestWithParam<HostileFile> {};

}  // namespace

TEST_P(HostileFileTest, IsNeverReadAndTheCatalogueStaysAsItWas) {
    const HostileFile& hostile = GetParam();
    QTemporaryDir home;
    const QDir dir(home.path());
    MakeSoundProfiles(dir);
    const QString path = dir.filePath(hostile.file);
    // Checked before MakeHostile, whose failed ASSERT would return only from the helper and let
    // the test go on.
    if (hostile.kind == Kind::ZeroDevice && ::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    MakeHostile(path, hostile.kind, hostile.limit, dir);
    ScopedCache cache(dir.filePath("cache"));

    TempCatalogue catalogue(StarterSql());
    const QByteArray before = FileHash(catalogue.Path());
    QElapsedTimer clock;
    clock.start();
    int status;
    QString out, err;
    {
        // The store closes at the end of this block, before the catalogue is hashed again. A write
        // that an open store still held back would otherwise go unseen.
        std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
        QTextStream outStream(&out), errStream(&err);
        status = RunImportBrowser(*store, hostile.browser, QString(), outStream, errStream,
                                  ProfileRoots{home.path(), dir.filePath(".config")});
    }
    // A reader that waits on the pipe would not get here at all; this bound catches one that reads
    // a lot before giving up.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(CopyFolders(dir.filePath("cache")).isEmpty());
    if (hostile.iconStore) {
        // Icons are a nicety: the bookmarks come in without them.
        EXPECT_EQ(status, 0) << err.toStdString();
        // The checks below do not hold for icon stores: their import succeeds and so changes the
        // catalogue.
        return;
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(out.isEmpty());
    // Device and pipe share one message, which names the path inside the profile and not the node
    // behind the link. For the oversized file the limit is shown in MiB by shifting 20 bits:
    // 67108864 bytes would appear as 64.
    const QString expected =
        hostile.kind == Kind::Oversized
            ? LoadResString(IDS_BROWSER_FILE_TOO_LARGE)
                  .arg(QDir::toNativeSeparators(path), QString::number(hostile.limit >> 20))
            : LoadResString(IDS_BROWSER_FILE_NOT_REGULAR).arg(QDir::toNativeSeparators(path));
    EXPECT_EQ(err, expected + "\n");
    EXPECT_EQ(FileHash(catalogue.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(ProfileFileTest, AFileLongerThanItsSizeSaysIsStoppedAtTheLimit) {
    // The kernel's files give 0 as their size and have content all the same, like a file
    // that grows while it is read.
    QByteArray bytes;
    // A check of the reported size, 0, would let this through. The limit has to be applied to the
    // bytes as they are read, and the partial content is not handed out.
    EXPECT_EQ(ReadProfileFile("/proc/self/status", 64, bytes), FileStatus::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(ReadProfileFile("/proc/self/status", kLargestTextFile, bytes), FileStatus::Ok);
    EXPECT_TRUE(bytes.contains("Pid:"));

    QTemporaryDir dir;
    const QString to = dir.filePath("copy");
    // The copy is held to the same rule, and what was written before the limit was met must not
    // stay behind.
    EXPECT_EQ(CopyProfileFile("/proc/self/status", to, 64), FileStatus::TooLarge);
    EXPECT_FALSE(QFileInfo::exists(to));
}

namespace {

// One case: sql builds the database at file, with a view or a computed column where the reader
// expects a plain table.
struct CodeInTheFile {
    const char* name;
    Browser browser;
    const char* file;
    std::string sql;
};

// A view that never ends and sorts what it makes, as a file's own "table".
const char* const kEndless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS id, ";

// kEndless ends in a comma, so each view goes on with its own columns. A sort needs its whole
// input before it gives the first row, so with these ORDER BY clauses counting rows while reading
// would not help. The computed url would be 2,000,000 hex characters per row, yet its table has no
// rows, so that refusal must come from the definition.
std::vector<CodeInTheFile> CodeInTheFiles() {
    return {
        {"FirefoxBookmarksAsAnEndlessView", Browser::Firefox, "places.sqlite",
         std::string(kFirefoxPlacesTable) + "CREATE VIEW moz_bookmarks AS " + kEndless +
             "1 AS type, i AS fk, 0 AS parent, i AS position, hex(randomblob(64)) AS title, "
             "'g' || i AS guid FROM n ORDER BY title;"},
        {"ChromiumUrlsAsAnEndlessView", Browser::Chromium, "History",
         std::string("CREATE VIEW urls AS ") + kEndless +
             "hex(randomblob(64)) AS url, i AS visit_count FROM n ORDER BY url;"},
        {"FirefoxPlacesWithComputedColumns", Browser::Firefox, "places.sqlite",
         std::string(kFirefoxBookmarksTable) +
             "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, visit_count INTEGER, "
             "url TEXT GENERATED ALWAYS AS (hex(zeroblob(1000000))) VIRTUAL);"},
    };
}

class CodeInTheFileTest : public testing::TestWithParam<CodeInTheFile> {};

}  // namespace

TEST_P(CodeInTheFileTest, IsRefusedAsDamagedAtOnce) {
    const CodeInTheFile& code = GetParam();
    QTemporaryDir profile;
    const QDir dir(profile.path());
    ScopedCache cache(dir.filePath("cache"));
    MakeDatabase(dir.filePath(code.file), code.sql);
    if (code.browser == Browser::Chromium) WriteFile(dir.filePath("Bookmarks"), kChromiumBookmarks);

    QElapsedTimer clock;
    clock.start();
    bookmarks::BookmarkTree tree;
    const ProfileResult read = ReadProfile(code.browser, profile.path(), tree);
    EXPECT_FALSE(read);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(read.Text(), LoadResString(IDS_BROWSER_FILE_DAMAGED)
                               .arg(QDir::toNativeSeparators(dir.filePath(code.file))));
    EXPECT_TRUE(CopyFolders(dir.filePath("cache")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, CodeInTheFileTest, testing::ValuesIn(CodeInTheFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateCopyTest, AReadPastItsTimeOrMemoryIsStoppedAndMakesNoTemporaryFile) {
    QTemporaryDir dir;
    ScopedCache cache(dir.filePath("cache"));
    const QString source = dir.filePath("History");
    MakeDatabase(source, kChromiumHistory);
    struct Budget {
        const char* name;
        // The first value is the time allowed, the second the memory in bytes.
        ReadLimits limits;
        const char* sql;
    };
    // Each budget leaves the other bound out of reach. The count needs little memory and runs into
    // its 300 ms. The sort gets a minute, but 5,000,000 rows with 64 hex characters each make at
    // least 320,000,000 bytes against the 67,108,864 allowed.
    const Budget budgets[] = {
        {"time",
         {std::chrono::milliseconds(300), qint64(256) << 20},
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"},
        // A sort far larger than the memory allowed (and than the page cache, past which a
        // sort would spill to a temporary file): held in memory, stopped at the bound.
        {"memory",
         {std::chrono::milliseconds(60000), qint64(64) << 20},
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 5000000) "
         "SELECT i, hex(randomblob(32)) AS r FROM n ORDER BY r"},
    };
    for (const Budget& budget : budgets) {
        SCOPED_TRACE(budget.name);
        PrivateCopy copy(budget.limits);
        const ProfileResult opened = copy.Open(source);
        ASSERT_TRUE(opened) << opened.Text().toStdString();
        QElapsedTimer clock;
        clock.start();
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(copy.Handle(), budget.sql, -1, &statement, nullptr),
                  SQLITE_OK);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        // A sort that spilled to disk would still hold its (deleted) file open.
        EXPECT_EQ(OpenTemporaryFiles(), 0);
        // Has to come after the count of open files, since finalizing closes a sorter's file, and
        // before copy goes out of scope with its connection.
        sqlite3_finalize(statement);
        // The memory bound also ends the statement as an interrupt, not as SQLITE_NOMEM. For that
        // budget the five seconds below, far under its 60, rule out that time ran out instead.
        EXPECT_EQ(rc, SQLITE_INTERRUPT);
        EXPECT_LT(clock.elapsed(), 5000);
        // Nothing but the copy in its folder: no journal beside it.
        EXPECT_EQ(QDir(copy.FolderPath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"History"});
    }
}

TEST(PrivateCopyTest, CopiesAreTheUsersAloneAndGoWithTheirReader) {
    QTemporaryDir dir;
    const QString cacheFolder = dir.filePath("cache");
    ScopedCache cache(cacheFolder);
    const QString source = dir.filePath("History");
    MakeDatabase(source, kChromiumHistory);
    QString folder;
    {
        PrivateCopy copy;
        const ProfileResult opened = copy.Open(source);
        ASSERT_TRUE(opened) << opened.Text().toStdString();
        folder = copy.FolderPath();
        EXPECT_EQ(QFileInfo(folder).absolutePath(), cacheFolder + "/Velqora/ProfileCopies");
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so
        // 0700 means exactly owner access and nothing more.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), &info),
                  0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_EQ(::stat(QFile::encodeName(folder + "/History").constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(CopyFolders(cacheFolder).isEmpty());
}

TEST(PrivateCopyTest, AFolderOfCopiesOthersCouldReachIsNotUsed) {
    QTemporaryDir dir;
    const QString source = dir.filePath("History");
    MakeDatabase(source, kChromiumHistory);
    const QByteArray before = FileHash(source);
    // Each entry prepares the base folder in a way that PrivateCopy must refuse. The functions run
    // before Open, so that it finds the folder already there.
    const std::pair<const char*, std::function<void(const QString&)>> unsafe[] = {
        {"open to others",
         [](const QString& base) {
             ASSERT_TRUE(QDir().mkpath(base));
             // Set explicitly because the mode that mkpath leaves depends on the umask.
             ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
         }},
        {"a link to another folder",
         [&](const QString& base) {
             // Only the parent is made, as the link itself has to take the name of base. The
             // target gets 0700, so that its permissions give no reason to refuse and the link
             // alone does.
             ASSERT_TRUE(QDir().mkpath(QFileInfo(base).absolutePath()));
             ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
             ::chmod(QFile::encodeName(dir.filePath("elsewhere")).constData(), 0700);
             ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), base));
         }},
    };
    int round = 0;
    for (const auto& [name, make] : unsafe) {
        SCOPED_TRACE(name);
        // A fresh cache for each round, cache0 then cache1. Otherwise the folder from the first
        // round would stand where the second puts its link.
        const QString cacheFolder = dir.filePath(QString("cache%1").arg(round++));
        ScopedCache cache(cacheFolder);
        const QString base = cacheFolder + "/Velqora/ProfileCopies";
        make(base);
        PrivateCopy copy;
        const ProfileResult opened = copy.Open(source);
        EXPECT_EQ(opened.Code(), ProfileStatus::NoCopyFolder);
        EXPECT_EQ(
            opened.Text(),
            LoadResString(IDS_BROWSER_COPY_FOLDER_UNSAFE).arg(QDir::toNativeSeparators(base)));
        // In the first round "elsewhere" does not exist, which QDir also reports as empty. In the
        // second it shows that nothing was left behind through the link.
        EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());
    }
    EXPECT_EQ(FileHash(source), before);
}

namespace {

// The built program importing a Firefox profile large enough that its copy takes a while.
class ImportRun {
public:
    // Points the home, config, runtime and cache folders at the test's own and LINVEX_HOME at the
    // folder given for the program. The tests watch home + "/cache", so the two paths must stay
    // the same.
    ImportRun(const QString& home, const QString& appDir) {
        m_environment = EnvironmentWithoutDisplay();
        m_environment.insert("LINVEX_HOME", appDir);
        m_environment.insert("HOME", home);
        m_environment.insert("XDG_CONFIG_HOME", home + "/.config");
        m_environment.insert("XDG_RUNTIME_DIR", home);
        m_environment.insert("XDG_CACHE_HOME", home + "/cache");
    }

    // Starts the import and waits until the copy of places.sqlite is being made.
    bool StartAndWaitForTheCopy(const QString& cache) {
        m_program.setProcessEnvironment(m_environment);
        m_program.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {"--import-browser", "firefox"});
        if (!m_program.waitForStarted()) return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && m_program.state() == QProcess::Running) {
            // A copy folder alone is not enough: it exists before the file in it does, and the
            // caller wants to interrupt the copying.
            for (const QString& folder : CopyFolders(cache))
                if (QFileInfo::exists(cache + "/Velqora/ProfileCopies/" + folder +
                                      "/places.sqlite"))
                    return true;
            // Half a millisecond, short so that the signal can come while the file is still being
            // written.
            QThread::usleep(500);
        }
        return false;
    }

    // Ends it with the signal; whether it ended by that signal.
    bool EndWith(int signal) {
        ::kill(pid_t(m_program.processId()), signal);
        // CrashExit is how QProcess reports death by a signal. A program that cleaned up and then
        // called exit would give NormalExit, and so false here.
        return m_program.waitForFinished(30000) && m_program.exitStatus() == QProcess::CrashExit;
    }

    // Another start of the program, one that ends at once.
    int StartAgain() {
        QProcess again;
        again.setProcessEnvironment(m_environment);
        // The tests' home has no profile for this browser, so the run fails without importing;
        // what counts is the sweep at its start.
        again.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {"--import-browser", "vivaldi"});
        again.waitForFinished(60000);
        return again.exitCode();
    }

private:
    QProcessEnvironment m_environment;
    QProcess m_program;
};

// The visits table is only there for bulk: 160 rows of 1,000,000 random bytes. The two bookmark
// tables are what make the profile importable.
void MakeLargeFirefoxProfile(const QDir& home) {
    WriteFile(home.filePath(".mozilla/firefox/profiles.ini"),
              FirefoxProfilesIni("main", "p.default"));
    // 160 MB of history beside the bookmarks.
    MakeDatabase(home.filePath(".mozilla/firefox/p.default/places.sqlite"),
                 std::string(kFirefoxPlacesTable) + kFirefoxBookmarksTable + kFirefoxBookmarkRows +
                     "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, data BLOB);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 160) INSERT INTO moz_historyvisits SELECT i, "
                     "randomblob(1000000) FROM n;");
}

}  // namespace

TEST(CopyCleanupTest, ASignalThatEndsAnImportTakesItsCopyWithIt) {
    QTemporaryDir home;
    MakeLargeFirefoxProfile(QDir(home.path()));
    TempCatalogue catalogue(StarterSql());
    const QByteArray before = FileHash(catalogue.Path());
    const QString cache = home.filePath("cache");
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ImportRun run(home.path(), catalogue.AppDir());
        // If the copy was not seen, the signal would prove nothing, so the test stops here.
        ASSERT_TRUE(run.StartAndWaitForTheCopy(cache));
        EXPECT_TRUE(run.EndWith(signal));
        EXPECT_TRUE(CopyFolders(cache).isEmpty()) << CopyFolders(cache).join(", ").toStdString();
    }
    EXPECT_EQ(FileHash(catalogue.Path()), before);
}

TEST(CopyCleanupTest, AKilledImportsCopyGoesAtTheNextStartAndARunningOnesStays) {
    QTemporaryDir home;
    MakeLargeFirefoxProfile(QDir(home.path()));
    TempCatalogue catalogue(StarterSql());
    const QString cache = home.filePath("cache");
    ImportRun run(home.path(), catalogue.AppDir());
    ASSERT_TRUE(run.StartAndWaitForTheCopy(cache));
    // SIGKILL cannot be caught, so the program gets no chance to remove its copy.
    EXPECT_TRUE(run.EndWith(SIGKILL));
    const QStringList left = CopyFolders(cache);
    // Exactly one folder has to be left, or the next start would have nothing to sweep and the
    // test would pass for the wrong reason.
    ASSERT_EQ(left.size(), 1);

    // This process reads a profile meanwhile, as the window does beside the command line.
    ScopedCache scoped(cache);
    const QString source = home.filePath("History");
    MakeDatabase(source, kChromiumHistory);
    PrivateCopy running;
    const ProfileResult opened = running.Open(source);
    ASSERT_TRUE(opened) << opened.Text().toStdString();

    EXPECT_EQ(run.StartAgain(), 1);
    // The killed run's folder is gone and the open one is the only entry. The sweep has to tell
    // them apart across processes, since this copy belongs to the test and not to the program it
    // started.
    EXPECT_EQ(CopyFolders(cache), QStringList{QFileInfo(running.FolderPath()).fileName()});
    EXPECT_TRUE(QFileInfo::exists(running.FolderPath() + "/History"));

    // The sweep the program makes at its start, made here too, leaves it as well.
    RemoveLeftoverCopies();
    EXPECT_TRUE(QFileInfo::exists(running.FolderPath() + "/History"));
}

TEST(ProfileTextTest, ControlCharactersOfNamesAndAddressesAreLeftOut) {
    QTemporaryDir home;
    const QDir dir(home.path());
    ScopedCache cache(dir.filePath("cache"));
    const QDir firefox(dir.filePath(".mozilla/firefox"));
    WriteFile(firefox.filePath("profiles.ini"),
              "[Profile0]\nName=ma\x1b]0;pwned\x07in\nIsRelative=1\nPath=p.default\nDefault=1\n");
    // ESC, BEL, a tab and NUL in a title and an address.
    MakeDatabase(firefox.filePath("p.default/places.sqlite"),
                 std::string(kFirefoxPlacesTable) + kFirefoxBookmarksTable +
                     "INSERT INTO moz_places VALUES (1, CAST(X'68747470733A2F2F612E6578616D706C"
                     "652F00781B' AS TEXT), 3);"
                     "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'),"
                     " (2, 2, NULL, 1, 0, 'Tool' || char(7) || 'bar', 'toolbar_____'),"
                     " (3, 1, 1, 2, 0, CAST(X'411B5B324A0942004300' AS TEXT), 'a');");
    const QDir chromium(dir.filePath(".config/chromium"));
    WriteFile(chromium.filePath("Local State"),
              R"({"profile": {"info_cache": {"Default": {"name": "M\u001b[2Je"}}}})");
    WriteFile(chromium.filePath("Default/Bookmarks"),
              R"({"roots": {"bookmark_bar": {"type": "folder", "name": "Tool\u0007bar",
               "children": [{"type": "url", "name": "A\u001b[2J\tB\u0000C",
               "url": "https://a.example/\u0000x\u001b"}]}}, "version": 1})");

    const ProfileRoots roots{home.path(), dir.filePath(".config")};
    // Both profiles carry the same kinds of control characters, so the expected values are shared
    // except for the profile names.
    for (Browser browser : {Browser::Firefox, Browser::Chromium}) {
        SCOPED_TRACE(BrowserKey(browser).toStdString());
        const std::vector<BrowserProfile> profiles = FindProfiles(browser, roots);
        ASSERT_EQ(profiles.size(), 1u);
        // ESC and BEL are dropped one by one and the printable rest of the sequence stays: "ma",
        // ESC, "]0;pwned", BEL, "in" gives "ma]0;pwnedin".
        EXPECT_EQ(profiles[0].name, browser == Browser::Firefox ? "ma]0;pwnedin" : "M[2Je");
        bookmarks::BookmarkTree tree;
        const ProfileResult read = ReadProfile(browser, profiles[0].path, tree);
        ASSERT_TRUE(read) << read.Text().toStdString();
        ASSERT_EQ(tree.root.folders.size(), 1u);
        const bookmarks::Folder& toolbar = tree.root.folders[0];
        EXPECT_EQ(toolbar.title, "Toolbar");
        ASSERT_EQ(toolbar.links.size(), 1u);
        // The tab becomes a space while ESC and NUL vanish: "A", ESC, "[2J", tab, "B", NUL, "C"
        // gives "A[2J BC". A NUL must not end the text, or the "C" would be lost.
        EXPECT_EQ(toolbar.links[0].title, "A[2J BC");
        EXPECT_EQ(toolbar.links[0].url, "https://a.example/x");
    }
}
