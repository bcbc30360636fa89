// What a backup or a restore cut off by a kill leaves, and the files' permissions.
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "store/CatalogueBackup.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using namespace maint;

// About 20,000 sites: a catalogue big enough that a kill falls inside its copy.
QString ManySites() {
    // The recursive query counts from 1 to 20000. The 40 random bytes add 80 hex digits to each
    // address, which makes the file larger and gives every catalogue built from this its own
    // content. The last column cycles through 0 to 49.
    return QStringLiteral(
        "INSERT INTO \"一级类\" (\"类名\") VALUES ('频道');"
        "INSERT INTO \"二级类\" (\"类名\", \"一级ID\") VALUES ('栏目', '1');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO \"网址大全\" SELECT '1', '1', '网站' || i, 'http://site' || i || "
        "'.example/' || hex(randomblob(40)), i % 50 FROM n;");
}

// Hidden and system entries are included so that a leftover with such a name cannot go unnoticed;
// sorting gives the lists a fixed order to compare.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Only the nine permission bits are kept. A failed stat gives 0, which equals none of the modes
// expected below, so a missing file fails the test.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Starts a separate process for each round, since SIGKILL leaves it no chance to tidy up after
// itself, and then checks what lies in the folder before and after RemoveLeftovers.
TEST(Leftovers, AKillDuringABackupOrARestoreLeavesOnlyFilesThatAreRemovedLater) {
    TempCatalogue catalogue(ManySites());
    TempCatalogue saved(ManySites());
    QTemporaryDir target;
    const QString databaseFolder = QFileInfo(catalogue.Path()).absolutePath();
    const QString runner = QStringLiteral(LINVEX_TOOLS_DIR "/linvex_backup_runner");
    ASSERT_TRUE(QFileInfo(runner).isExecutable());
    for (const QString& kind : {QStringLiteral("backup"), QStringLiteral("restore")}) {
        const bool backup = kind == QLatin1String("backup");
        // The folder to watch is the one being written to: the target for a backup, the
        // catalogue's own for a restore.
        const QString folder = backup ? target.path() : databaseFolder;
        const QString other =
            backup ? target.filePath(QStringLiteral("LinvexDB.mdb")) : saved.Path();
        bool sawLeftover = false;
        // A single kill may come too early or too late. Twelve rounds with random waits of 5 to
        // 119 ms spread the kills over the work, and the check after the loop asks that at least
        // one left something behind.
        for (int round = 0; round < 12; ++round) {
            QProcess process;
            process.start(runner, {kind, catalogue.Path(), other});
            // The first output marks the start of the wait, so the time the process takes to
            // launch does not eat into it.
            ASSERT_TRUE(process.waitForReadyRead(10000)) << kind.toStdString();
            QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
            ::kill(pid_t(process.processId()), SIGKILL);
            // The process must be gone before the folder is listed, or the list could still
            // change.
            process.waitForFinished(10000);

            const QStringList left = Entries(folder);
            sawLeftover = sawLeftover || left.size() > 1;
            // The time lies one second ahead so that files written a moment ago count as old as
            // well.
            RemoveLeftovers(folder, QStringLiteral("LinvexDB.mdb"),
                            QDateTime::currentDateTimeUtc().addSecs(1));
            // The catalogue, or a finished backup; nothing else.
            for (const QString& name : Entries(folder))
                EXPECT_EQ(name, QStringLiteral("LinvexDB.mdb"))
                    << kind.toStdString() << " left " << left.join(' ').toStdString();
            // Checked in both kinds of round: a backup reads this file and a restore replaces it,
            // and neither may damage it when cut off.
            EXPECT_EQ(IntegrityOf(catalogue.Path()), QStringLiteral("ok"));
        }
        EXPECT_TRUE(sawLeftover) << kind.toStdString() << ": no kill fell inside the work";
    }
}

TEST(Leftovers, OpeningTheCatalogueRemovesOnlyOldFilesOfTheProgramsOwnNaming) {
    TempCatalogue catalogue(QString{});
    const QString folder = QFileInfo(catalogue.Path()).absolutePath() + QLatin1Char('/');
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    auto make = [&](const QString& name, bool old) {
        WriteBytes(folder + name, "x");
        QFile file(folder + name);
        if (old) {
            // setFileTime() works only on an open file. The time is set after the bytes are
            // written, because writing would move it back to now.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
    };
    // A leftover is the catalogue's name, "restore-" or "backup-", six characters and ".tmp", with
    // or without the ending of an SQLite side file.
    const QStringList gone = {"LinvexDB.mdb.restore-a1B2c3.tmp",
                              "LinvexDB.mdb.restore-a1B2c3.tmp-wal",
                              "LinvexDB.mdb.backup-Zz9yY8.tmp-journal"};
    // These are just as old, so only their names save them: one has no such middle part, one has
    // three characters where six belong, one belongs to another catalogue.
    const QStringList kept = {"LinvexDB.mdb.bak", "LinvexDB.mdb.restore-old.tmp",
                              "Other.mdb.restore-a1B2c3.tmp"};
    for (const QString& name : gone + kept) make(name, true);
    // The name fits the pattern, so here the age alone saves the file.
    make(QStringLiteral("LinvexDB.mdb.restore-n0w000.tmp"), false);  // another instance's, now

    // Nothing here calls RemoveLeftovers directly; opening the store has to do the clearing.
    auto store = catalogue.OpenStore();
    ASSERT_TRUE(store->IsConnected());
    for (const QString& name : gone)
        EXPECT_FALSE(QFileInfo::exists(folder + name)) << name.toStdString();
    for (const QString& name : kept + QStringList{"LinvexDB.mdb.restore-n0w000.tmp"})
        EXPECT_TRUE(QFileInfo::exists(folder + name)) << name.toStdString();
}

TEST(Leftovers, ARestoredWalCatalogueLeavesNoSideFiles) {
    for (const bool open : {true, false}) {
        TempCatalogue catalogue(StarterSql());
        auto store = catalogue.OpenStore();
        if (!open) store->Close();
        TempCatalogue saved(QString{});
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(saved.Path().toUtf8().constData(), &db), SQLITE_OK);
            // SQLite records WAL mode in the database file itself, so it outlasts this connection
            // and would come along with a restore.
            sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        ASSERT_EQ(RowsOf(saved.Path(), "PRAGMA journal_mode"), QStringList{"wal"});
        ASSERT_EQ(RestoreCatalogue(store.get(), catalogue.Path(), saved.Path()).Code(),
                  CatalogueStatus::Ok);
        // An exact list, so a "-wal" or "-shm" file beside the catalogue fails the test, whether
        // the store was open or closed during the restore.
        EXPECT_EQ(Entries(QFileInfo(catalogue.Path()).absolutePath()), QStringList{"LinvexDB.mdb"})
            << (open ? "store open" : "store closed");
    }
}

// A backup is a file like the one it replaces, and so is a catalogue put in place by a
// restore; a backup that replaces nothing is the user's alone.
TEST(FilePermissions, BackupsAndRestoredCataloguesKeepTheModeOfWhatTheyReplace) {
    TempCatalogue catalogue(StarterSql());
    QTemporaryDir target;
    const QString backup = target.filePath(QStringLiteral("LinvexDB.mdb"));
    ASSERT_EQ(BackupCatalogue(nullptr, catalogue.Path(), backup).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(ModeOf(backup), mode_t(0600));
    // 0640 differs from the 0600 of a new backup, so finding it again after the second backup
    // shows that the mode came from the replaced file.
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0640), 0);
    ASSERT_EQ(BackupCatalogue(nullptr, catalogue.Path(), backup).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(ModeOf(backup), mode_t(0640));

    // The catalogue gets 0664 while the backup has 0640, which tells apart keeping the replaced
    // file's mode and taking over the source's.
    ASSERT_EQ(::chmod(QFile::encodeName(catalogue.Path()).constData(), 0664), 0);
    ASSERT_EQ(RestoreCatalogue(nullptr, catalogue.Path(), backup).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(ModeOf(catalogue.Path()), mode_t(0664));
}

}  // namespace
