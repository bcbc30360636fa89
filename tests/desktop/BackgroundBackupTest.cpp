// The daily backup of a large catalogue runs beside the window: the window answers while the
// copy is made and checked, a failure comes back to the status bar without a message box, a
// restore waits for the backup, and an exit in the middle of one leaves no backup behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <vector>

#include "maintenance/DailyBackup.h"
#include "platform/MenuKit.h"
#include "shell/MainFrame.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueDigest.h"
#include "store/CatalogueFile.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"

namespace {

constexpr int kSites = 200000;

// 200 channels of 10 sections, the sites spread over them, every name and address its own.
const char kLargeCatalogue[] = R"sql(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)
INSERT INTO "一级类" ("ID", "类名") SELECT i + 1, '频道' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
INSERT INTO "二级类" ("ID", "类名", "一级ID") SELECT 1000 + i, '栏目' || i, CAST(1 + i % 200 AS TEXT)
FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999)
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率")
SELECT CAST(1 + i % 200 AS TEXT), CAST(1000 + i % 2000 AS TEXT),
       '网站' || ((i * 7919) % 200000) || ' example', 'https://www' || i || '.example.org/',
       (i * 31) % 97 FROM n;
)sql";

// The large catalogue, made once for the whole suite.
QString LargeCatalogueFile() {
    static const TempCatalogue made(QString::fromUtf8(kLargeCatalogue));
    return made.Path();
}

// A window on a copy of the large catalogue, as the program shows it.
class BackgroundBackup : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_FALSE(LargeCatalogueFile().isEmpty()); }

    void SetUp() override {
        ASSERT_TRUE(QFile::remove(m_catalogue.Path()));
        ASSERT_TRUE(QFile::copy(LargeCatalogueFile(), m_catalogue.Path()));
        MenuKit::InstallHook();
        m_frame = std::make_unique<CMainFrame>(m_catalogue.AppDir());
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->resize(1000, 700);
        m_frame->show();
        ASSERT_TRUE(m_frame->m_pStore && m_frame->m_pStore->IsConnected());
    }
    void TearDown() override {
        m_job.reset();
        m_frame.reset();
        MenuKit::UninstallHook();
    }

    DailyBackupJob& Job() {
        m_job = std::make_unique<DailyBackupJob>(*m_frame->m_pStore, m_catalogue.AppDir(), m_day,
                                                 15, m_frame->m_wndStatusBar);
        QObject::connect(m_job.get(), &DailyBackupJob::finished,
                         [this](const DailyBackupResult& result) { m_results.push_back(result); });
        return *m_job;
    }
    // The copy is being made or checked under its temporary name.
    bool CopyUnderWay() const {
        const QStringList files = FilesInFolder();
        return !files.isEmpty() && files.first().endsWith(".tmp");
    }
    QString Folder() const { return BackupFolder(m_catalogue.AppDir()); }
    QString Target() const { return Folder() + "LinvexDB-2026-12-18.mdb"; }
    QStringList FilesInFolder() const { return QDir(Folder()).entryList(QDir::Files); }

    MessageRecorder m_messages;
    TempCatalogue m_catalogue;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<DailyBackupJob> m_job;
    std::vector<DailyBackupResult> m_results;
    const QDate m_day{2026, 12, 18};
};

TEST_F(BackgroundBackup, TheWindowAnswersWhileTheBackupRunsAndTheBackupIsThenChecked) {
    DailyBackupJob& job = Job();

    // A timer every 10 ms: the gaps between its firings while the backup runs.
    QElapsedTimer clock;
    qint64 last = 0, widest = 0;
    int fires = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!job.IsRunning()) return;
        const qint64 now = clock.elapsed();
        widest = qMax(widest, now - last);
        last = now;
        ++fires;
    });
    clock.start();
    tick.start();
    job.Start();
    ASSERT_TRUE(job.IsRunning());

    // A menu of the menu bar opens and closes meanwhile.
    QMenu* menu = m_frame->menuBar()->actions().value(0)->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(m_frame->mapToGlobal(QPoint(10, 10)));
    LINVEX_TRY_VERIFY(menu->isVisible());
    EXPECT_TRUE(job.IsRunning()) << "the backup ended before the menu could show it answering";
    menu->close();

    LINVEX_TRY_COMPARE_WITH_TIMEOUT(m_results.size(), 1u, 120000);
    tick.stop();
    EXPECT_GE(fires, 10);
    // On the window's thread the backup held it for all of its seconds; beside it, the window
    // answers well within one (the sanitizers' build and a busy machine included).
    EXPECT_LT(widest, 1000);

    ASSERT_EQ(m_results.size(), 1u);
    const DailyBackupResult& result = m_results.front();
    EXPECT_EQ(result.outcome, DailyBackupResult::Outcome::Written);
    EXPECT_EQ(result.path, Target());
    EXPECT_EQ(CheckCatalogueFile(Target()).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(CatalogueFileDigest(Target()), CatalogueDigest(m_frame->m_pStore));
    EXPECT_EQ(FilesInFolder(), QStringList{"LinvexDB-2026-12-18.mdb"});
    EXPECT_TRUE(m_frame->m_wndStatusBar->currentMessage().isEmpty());
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(BackgroundBackup, AFailureComesBackToTheStatusBarWithoutAMessageBox) {
    // A file where the backups folder should be.
    {
        QFile inTheWay(Folder().chopped(1));
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    DailyBackupJob& job = Job();
    job.Start();
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(m_results.size(), 1u, 60000);
    const QString line = m_frame->m_wndStatusBar->currentMessage();
    EXPECT_TRUE(line.contains("LinvexDB-2026-12-18.mdb")) << line.toStdString();
    EXPECT_EQ(line, DailyBackupReport(m_results.front()));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(BackgroundBackup, ARestoreWaitsForTheBackupOfTheCatalogueItReplaces) {
    const QByteArray before = CatalogueFileDigest(m_catalogue.Path());
    TempCatalogue small(StarterSql());
    DailyBackupJob& job = Job();
    job.Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return CopyUnderWay(); }, 60000));

    EXPECT_EQ(RestoreCatalogue(m_frame->m_pStore, m_catalogue.Path(), small.Path()).Code(),
              CatalogueStatus::Ok);
    // The backup was whole by then, of the catalogue as it was before the restore.
    EXPECT_EQ(CatalogueFileDigest(Target()), before);
    EXPECT_EQ(CatalogueDigest(m_frame->m_pStore), CatalogueFileDigest(small.Path()));
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(m_results.size(), 1u, 60000);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(BackgroundBackup, AnExitInTheMiddleOfTheBackupLeavesNoBackupBehind) {
    const QByteArray before = FileBytes(m_catalogue.Path());
    DailyBackupJob& job = Job();
    job.Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return CopyUnderWay(); }, 60000));

    QElapsedTimer clock;
    clock.start();
    m_job.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    // At most the temporary file, which the next start removes; never a backup.
    for (const QString& name : FilesInFolder())
        EXPECT_TRUE(name.startsWith("LinvexDB-2026-12-18.mdb.backup-") && name.endsWith(".tmp"))
            << name.toStdString();
    EXPECT_TRUE(m_results.empty());
    QTest::qWait(50);
    EXPECT_TRUE(m_frame->m_wndStatusBar->currentMessage().isEmpty());
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    EXPECT_EQ(m_messages.Count(), 0);

    // The window goes as at an exit, its store with it.
    m_frame.reset();
}

}  // namespace
