// The backup the program makes by itself at a start: once a day, only of a changed
// catalogue, checked, the newest kept.
#include <QSettings>

#include "maintenance/DailyBackup.h"
#include "maintenance/RestoreDlg.h"
#include "model/Settings.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueDigest.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using Outcome = DailyBackupResult::Outcome;

// Gives each test a starter catalogue of its own with an open store. The day is handed to Backup()
// as an argument, so a test can step through days without touching the clock. The store is
// declared after the catalogue and is therefore destroyed before it.
class DailyBackupTest : public testing::Test {
protected:
    void SetUp() override {
        m_store = m_catalogue.OpenStore();
        ASSERT_TRUE(m_store->IsConnected());
    }
    // The default of 15 is also what DailyBackupKeep() falls back to without a usable setting.
    DailyBackupResult Backup(const QDate& day, int keep = 15) {
        return MakeDailyBackup(m_store.get(), m_catalogue.AppDir(), day, keep);
    }
    QString Folder() const { return BackupFolder(m_catalogue.AppDir()); }
    void AddChannel(const QString& name) {
        ASSERT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {name}));
    }

    TempCatalogue m_catalogue{StarterSql()};
    std::unique_ptr<CAdoDatabase> m_store;
    MessageRecorder m_messages;
    const QDate m_day{2026, 12, 18};
};

TEST_F(DailyBackupTest, FirstStartOfADayWritesOneCheckedBackupAndLaterStartsThatDayNone) {
    const DailyBackupResult first = Backup(m_day);
    EXPECT_EQ(first.outcome, Outcome::Written);
    EXPECT_EQ(first.path, m_catalogue.AppDir() + "backups/LinvexDB-2026-12-18.mdb");
    EXPECT_EQ(CheckCatalogueFile(first.path).Code(), CatalogueStatus::Ok);
    // Compares content, not bytes: the finished file must give the same digest as the open store
    // it was made from.
    EXPECT_EQ(CatalogueFileDigest(first.path), CatalogueDigest(m_store.get()));
    EXPECT_TRUE(DailyBackupReport(first).isEmpty());

    // The catalogue now differs from the backup, so DoneToday below shows that the day alone rules
    // out a second one.
    AddChannel("当天的改动");
    EXPECT_EQ(Backup(m_day).outcome, Outcome::DoneToday);
    EXPECT_EQ(DailyBackups(Folder()), QStringList{"LinvexDB-2026-12-18.mdb"});
    // Only what the folder held: no temporary file is left.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"LinvexDB-2026-12-18.mdb"});
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(DailyBackupTest, AnUnchangedCatalogueWritesNoneAndAChangedOneTheNext) {
    ASSERT_EQ(Backup(m_day).outcome, Outcome::Written);
    // The file changes (a write that leaves the rows as they were), the catalogue does not.
    m_catalogue.Exec("VACUUM");
    EXPECT_EQ(Backup(m_day.addDays(1)).outcome, Outcome::Unchanged);
    EXPECT_EQ(DailyBackups(Folder()).size(), 1);

    // One click more is a change.
    m_catalogue.Exec("UPDATE \"网址大全\" SET \"点击率\" = \"点击率\" + 1 WHERE rowid = 1");
    EXPECT_EQ(Backup(m_day.addDays(2)).outcome, Outcome::Written);
    // Nothing was written for the 19th, and the list comes newest first.
    EXPECT_EQ(DailyBackups(Folder()),
              (QStringList{"LinvexDB-2026-12-20.mdb", "LinvexDB-2026-12-18.mdb"}));
}

TEST_F(DailyBackupTest, TheNewestAreKeptAndOnlyDailyBackupsAreRemoved) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // Counts down so that the backups are made oldest first, from 12-03 (18 - 15) to 12-17 (18 -
    // 1). Each day needs a new channel, or its outcome would be Unchanged.
    for (int i = 15; i >= 1; --i) {
        AddChannel(QStringLiteral("频道%1").arg(i));
        ASSERT_EQ(Backup(m_day.addDays(-i)).outcome, Outcome::Written);
    }
    // These two share the prefix or the extension but carry no date, so they neither count towards
    // the 15 nor get removed.
    maint::WriteBytes(Folder() + "LinvexDB.mdb", "the user's own");
    maint::WriteBytes(Folder() + "LinvexDB-old.mdb", "the user's own");
    ASSERT_EQ(DailyBackups(Folder()).size(), 15);

    // The sixteenth backup pushes out the oldest, which leaves 12-04 to 12-18.
    AddChannel("第十六个");
    EXPECT_EQ(Backup(m_day).outcome, Outcome::Written);
    const QStringList kept = DailyBackups(Folder());
    EXPECT_EQ(kept.size(), 15);
    EXPECT_EQ(kept.first(), "LinvexDB-2026-12-18.mdb");
    EXPECT_EQ(kept.last(), "LinvexDB-2026-12-04.mdb");  // the one of 12-03 is gone
    EXPECT_TRUE(QFile::exists(Folder() + "LinvexDB.mdb"));
    EXPECT_TRUE(QFile::exists(Folder() + "LinvexDB-old.mdb"));

    // A smaller setting keeps fewer at the next start, a change or not.
    EXPECT_EQ(Backup(m_day.addDays(1), 3).outcome, Outcome::Unchanged);
    // Twelve files go although this start wrote none, so the clearing does not depend on a new
    // backup.
    EXPECT_EQ(DailyBackups(Folder()).size(), 3);
}

TEST_F(DailyBackupTest, KeepZeroWritesNoneAndRemovesNone) {
    EXPECT_EQ(Backup(m_day, 0).outcome, Outcome::Off);
    // Not even the folder is made when backups are off.
    EXPECT_FALSE(QFileInfo::exists(Folder()));

    QSettings settings = settings::Open();
    // A stored 0 is a valid choice and must not be taken for a missing value; text that is no
    // number and a removed key both give 15.
    settings.setValue(settings::kBackupKeepKey, 0);
    EXPECT_EQ(DailyBackupKeep(), 0);
    settings.setValue(settings::kBackupKeepKey, "viele");
    EXPECT_EQ(DailyBackupKeep(), 15);
    settings.remove(settings::kBackupKeepKey);
    EXPECT_EQ(DailyBackupKeep(), 15);
}

TEST_F(DailyBackupTest, AFailureIsReportedInOneLineAndLeavesTheCatalogue) {
    // A file where the folder should be.
    maint::WriteBytes(m_catalogue.AppDir() + "backups", "in the way");
    // Taken before the attempt, so that the comparison at the end shows a failed backup wrote
    // nothing to the catalogue.
    const QByteArray before = maint::FileBytes(m_catalogue.Path());
    const DailyBackupResult result = Backup(m_day);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    const QString report = DailyBackupReport(result);
    // The line names the file that could not be written; for a written backup the report is empty.
    EXPECT_TRUE(report.contains("LinvexDB-2026-12-18.mdb")) << report.toStdString();
    EXPECT_FALSE(report.contains('\n'));
    EXPECT_EQ(maint::FileBytes(m_catalogue.Path()), before);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(DailyBackupTest, TheRestoreFileDialogListsTheBackupsAndStartsThereWhenItHoldsAny) {
    // The round without a backup has to come first, as both share one folder and the second leaves
    // a file in it.
    for (bool withBackup : {false, true}) {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        if (withBackup) {
            ASSERT_EQ(Backup(m_day).outcome, Outcome::Written);
        }
        CRestoreDlg dialog;
        dialog.m_strBackupFolder = Folder();
        // DoModal() blocks until the dialog ends, so its driver is queued beforehand. The file
        // dialog's driver is queued inside it for the same reason, before the browse button is
        // pressed.
        PushModalDriver([&](CDialog& shown) {
            PushFileDialogDriver([&](CFileDialog& files) {
                // The folder is offered as a place in both rounds; only the start folder depends
                // on a backup being there.
                EXPECT_EQ(files.Places(), QStringList{Folder()});
                EXPECT_EQ(files.StartFolder(), withBackup ? Folder() : QString());
                files.Cancel();
            });
            shown.PressButton(IDC_RESTORE_BROWSE);
            shown.PressButton(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // A driver still waiting would mean that the file dialog never opened and the checks
        // inside it never ran.
        EXPECT_EQ(PendingFileDialogDrivers(), 0);
    }
}

}  // namespace
