/*
 * Tests the backup that a user starts by hand, against a temporary catalogue: the plain copy,
 * choices that do nothing, overwriting, failures, and a catalogue left with a hot journal. A test
 * first queues what the user will do, a folder for the browser and, where needed, an answer for
 * the message box, and then calls Backup(), which meets them as it runs. Afterwards it looks at
 * the recorded messages, the target and the catalogue itself, and often checks that no extra file
 * was left.
 */
#include <QDir>
#include <QTemporaryDir>

#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using namespace maint;

class BackupTest : public MaintenanceTest {
protected:
    void Backup() { BackupDatabase(&m_frame, m_catalogue.AppDir(), m_store.get()); }
    QString Target() const { return m_target.filePath(QStringLiteral("LinvexDB.mdb")); }

    TempCatalogue m_catalogue{StarterSql()};
    // Must stay below m_catalogue: members are initialised in this order and destroyed in reverse,
    // so the store closes before its catalogue goes.
    std::unique_ptr<CAdoDatabase> m_store = m_catalogue.OpenStore();
    QTemporaryDir m_target;
};

TEST_F(BackupTest, TakenWhileTheStoreIsOpenTheBackupIsACatalogueWithEverySite) {
    // Written through the open store just before the backup, so the copy must hold more than the
    // starter rows.
    ASSERT_TRUE(m_store->AddRecord(store::kSiteTable,
                                   {"一级ID", "二级ID", "网站名称", "网址", "点击率"},
                                   {"1", "1", "新加的", "http://new.example", "0"}));
    const QStringList sites = AllSites(m_catalogue.Path());
    // The folder as the browser gives it, and with a trailing separator.
    for (const QString& folder : {m_target.path(), m_target.path() + QLatin1Char('/')}) {
        // Queued before Backup() because the browser appears during that call. The checks in the
        // driver run while the window is up.
        PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
            EXPECT_EQ(window.Info().owner, &m_frame);
            EXPECT_EQ(window.Info().title, QStringLiteral("请选择路径:"));
            EXPECT_EQ(window.Info().flags, BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
            EXPECT_EQ(window.StatusText(), m_catalogue.Path());
            EXPECT_EQ(window.CurrentFolder(), m_catalogue.AppDir() + QStringLiteral("Database"));
            EXPECT_TRUE(window.Confirm(folder));
        });
        Backup();
        EXPECT_EQ(AllSites(Target()), sites);
        EXPECT_EQ(IntegrityOf(Target()), QStringLiteral("ok"));
        auto copy = StoreOn(Target(), QStringLiteral("MaintBackupCopy"));
        EXPECT_TRUE(copy->IsConnected());
        int count = 0;
        EXPECT_TRUE(copy->GetRecordCount(Query(store::kSiteTable), count));
        EXPECT_EQ(count, sites.size());
        // The copy is closed before the folder is searched for leftovers and before the next round
        // replaces the file.
        copy.reset();
        EXPECT_EQ(OtherFiles(m_target.path(), {"LinvexDB.mdb"}), QStringList());
        // The second round finds the first backup there and is told to overwrite it.
        m_messages.Answer(IDYES);
    }
    // Two backups give one message: the first finds an empty folder and asks nothing, and a
    // success is not announced.
    ASSERT_EQ(m_messages.Count(), 1);
    EXPECT_EQ(m_messages.Texts()[0], QStringLiteral("数据库备份|该目录下已存在数据库，是否覆盖?"));
    // The store goes on working on its own file.
    EXPECT_EQ(ChannelNames(m_store.get()).size(), 4);
}

TEST_F(BackupTest, RootFolderGetsNoSecondSeparator) {
    // "/" already ends in a separator, so the result must not become "//LinvexDB.mdb".
    EXPECT_EQ(BackupTargetPath(QStringLiteral("/")), QStringLiteral("/LinvexDB.mdb"));
    EXPECT_EQ(BackupTargetPath(QStringLiteral("/srv/backup/")),
              QStringLiteral("/srv/backup/LinvexDB.mdb"));
    EXPECT_EQ(BackupTargetPath(QStringLiteral("/srv/backup")),
              QStringLiteral("/srv/backup/LinvexDB.mdb"));
}

TEST_F(BackupTest, CancelOrTheDatabaseFolderItselfDoNothing) {
    // Comparing the bytes shows that the catalogue file was not rewritten, even with equal content
    // in another layout.
    const QByteArray before = FileBytes(m_catalogue.Path());
    PushFolderBrowserDriver([](FolderBrowserWindow& window) { window.Cancel(); });
    Backup();
    Backup();  // no driver: the browser is cancelled at once
    // The program's own folder, spelt as in the program's path, with or without "/".
    ConfirmFolder(m_catalogue.AppDir() + QStringLiteral("Database"));
    Backup();
    ConfirmFolder(m_catalogue.AppDir() + QStringLiteral("Database/"));
    Backup();
    // Choosing the program's own database folder is passed over without a word. Other spellings of
    // it, such as "Database/./", bring an error message instead, as the test of failed backups
    // shows.
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    EXPECT_EQ(OtherFiles(m_catalogue.AppDir() + QStringLiteral("Database"), {"LinvexDB.mdb"}),
              QStringList());
}

// Runs each folder with No and then with Yes. The "database" cases need a file system that tells
// letter case apart, because otherwise the older backup would be written over the catalogue.
TEST_F(BackupTest, AnExistingBackupIsReplacedOnlyOnYes) {
    struct Case {
        const char* folder;  // under the program folder
        int answer;
    };
    // "database" differs from the program's "Database" only in letter case: another folder.
    for (const Case& c : {Case{"saved", IDNO}, Case{"saved", IDYES}, Case{"database", IDNO},
                          Case{"database", IDYES}}) {
        const QString folder = m_catalogue.AppDir() + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/LinvexDB.mdb");
        // Put back in each round, so the Yes round does not depend on what the No round left.
        WriteBytes(target, "an older backup");
        m_messages.Clear();
        m_messages.Answer(c.answer);
        ConfirmFolder(folder);
        Backup();
        // ASSERT rather than EXPECT, because the first message is read right after it.
        ASSERT_EQ(m_messages.Count(), 1) << c.folder;
        const MessageRecord& question = m_messages.Messages()[0];
        EXPECT_EQ(question.owner, &m_frame);
        EXPECT_EQ(question.title, QStringLiteral("数据库备份"));
        EXPECT_EQ(question.text, QStringLiteral("该目录下已存在数据库，是否覆盖?"));
        EXPECT_EQ(question.buttons, MB_YESNO);
        // No must leave the old bytes. After Yes the target must list the same sites as the
        // catalogue.
        if (c.answer == IDNO)
            EXPECT_EQ(FileBytes(target), QByteArray("an older backup")) << c.folder;
        else
            EXPECT_EQ(AllSites(target), AllSites(m_catalogue.Path())) << c.folder;
    }
}

TEST_F(BackupTest, AFailedBackupIsReportedAndLeavesTheTargetAsItWas) {
    const QString database = m_catalogue.AppDir() + QStringLiteral("Database");
    const QByteArray before = FileBytes(m_catalogue.Path());
    struct Case {
        const char* name;
        QString folder;
        bool storeOpen;
        const char* expected;  // in the message
    };
    // Makes a folder with the name of the backup file, so the file cannot be created there.
    ASSERT_TRUE(QDir().mkpath(m_target.filePath(QStringLiteral("taken/LinvexDB.mdb"))));
    const Case cases[] = {
        {"missing folder", m_target.filePath(QStringLiteral("no/such")), true, "无法写入"},
        {"a folder where the file goes", m_target.filePath(QStringLiteral("taken")), true,
         "无法写入"},
        {"the database under another spelling", database + QStringLiteral("/./"), true,
         "就是数据库文件本身"},
        {"the database under another spelling, store closed",
         database + QStringLiteral("/../Database"), false, "就是数据库文件本身"},
    };
    for (const Case& c : cases) {
        // Nothing opens the store again, so the case with a closed store has to stay last.
        if (!c.storeOpen) m_store->Close();
        m_messages.Clear();
        ConfirmFolder(c.folder);
        Backup();
        // Only the last message is judged, so a case may bring others before the failure.
        const QStringList texts = m_messages.Texts();
        ASSERT_FALSE(texts.isEmpty()) << c.name;
        EXPECT_TRUE(texts.last().startsWith(QStringLiteral("数据库备份|备份失败："))) << c.name;
        EXPECT_TRUE(texts.last().contains(QString::fromUtf8(c.expected)))
            << texts.last().toStdString();
        EXPECT_EQ(m_messages.Messages().last().buttons, MB_OK);
        EXPECT_EQ(FileBytes(m_catalogue.Path()), before) << c.name;
    }
    // The folder in the way must survive, and no partial file may remain beside it, in the target
    // or next to the database.
    EXPECT_TRUE(QFileInfo(m_target.filePath(QStringLiteral("taken/LinvexDB.mdb"))).isDir());
    EXPECT_EQ(OtherFiles(m_target.filePath(QStringLiteral("taken")), {}), QStringList());
    EXPECT_EQ(OtherFiles(m_target.path(), {}), QStringList());
    EXPECT_EQ(OtherFiles(database, {"LinvexDB.mdb"}), QStringList());
}

TEST_F(BackupTest, ANonCatalogueOrMissingDatabaseIsReportedAndKeepsTheOldBackup) {
    const QString existing = "an older backup";
    WriteBytes(Target(), existing.toUtf8());
    struct Case {
        const char* name;
        QByteArray content;  // of the database file; empty: no file
        const char* expected;
    };
    for (const Case& c : {Case{"no database file", QByteArray(), "无法读取数据库文件"},
                          Case{"a text file", QByteArray("not a database\n"), "未通过检查"}}) {
        // The store lets go of its file before the file is removed or replaced underneath it.
        m_store->Close();
        QFile::remove(m_catalogue.Path());
        // The old file is already removed, so empty content leaves the catalogue missing.
        if (!c.content.isEmpty()) WriteBytes(m_catalogue.Path(), c.content);
        m_messages.Clear();
        // The target exists in both cases, so the overwrite question comes first and the failure
        // second. Even after Yes the old backup must stay, because the source turns out to be
        // unusable.
        m_messages.Answer(IDYES);
        ConfirmFolder(m_target.path());
        Backup();
        ASSERT_EQ(m_messages.Count(), 2) << c.name;
        EXPECT_TRUE(m_messages.Texts()[1].contains(QString::fromUtf8(c.expected)))
            << m_messages.Texts()[1].toStdString();
        EXPECT_EQ(FileBytes(Target()), existing.toUtf8()) << c.name;
        EXPECT_EQ(OtherFiles(m_target.path(), {"LinvexDB.mdb"}), QStringList()) << c.name;
    }
}

// The parameter tells whether the store stays open during the backup.
class BackupAfterCrashTest : public BackupTest, public testing::WithParamInterface<bool> {};

TEST_P(BackupAfterCrashTest, IsTheLastCommittedCatalogue) {
    // Both lists are read before the journal is left behind. A later reader would roll the change
    // back itself, and Backup() would no longer meet it.
    const QStringList sites = AllSites(m_catalogue.Path());
    const QStringList channels = ChannelNames(m_store.get());
    LeaveHotJournal(m_catalogue.Path());
    if (!GetParam()) m_store->Close();

    ConfirmFolder(m_target.path());
    Backup();
    // The target folder is empty, so there is no overwrite question, and the recovery is not
    // reported either.
    EXPECT_EQ(m_messages.Count(), 0) << m_messages.Texts().join("\n").toStdString();
    EXPECT_EQ(IntegrityOf(Target()), QStringLiteral("ok"));
    EXPECT_EQ(AllSites(Target()), sites);
    EXPECT_EQ(RowsOf(Target(), "SELECT \"类名\" FROM \"一级类\" ORDER BY rowid"), channels);
    // The half-done change was rolled back on the catalogue too, as any reader does.
    EXPECT_FALSE(HasHotJournal(m_catalogue.Path()));
    // This read could itself roll a journal back, so it has to come after the check that none is
    // left.
    EXPECT_EQ(AllSites(m_catalogue.Path()), sites);
}

// Runs the test twice: false closes the store before the backup, true leaves it open.
INSTANTIATE_TEST_SUITE_P(StoreOpenOrClosed, BackupAfterCrashTest, testing::Bool());

}  // namespace
