// The transaction guard and the batch writer on real catalogue files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "store/AdoDatabase.h"
#include "store/CatalogueBatch.h"
#include "store/StoreNames.h"
#include "store/StoreTransaction.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace {

// One row in each table, all with number 1, so the first row a test adds to a table gets the
// number 2.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '老站', 'http://old/', 4);
)";

// typeof() tells whether the click count is stored as a number or as text, which the value alone
// would not show: both would read as "40".
const char kSites[] =
    R"(SELECT rowid, "一级ID", "二级ID", "网站名称", "网址", "点击率", typeof("点击率") )"
    R"(FROM "网址大全" ORDER BY rowid)";

// Makes the store's own connection fail an insert of a site of this name, without
// touching the file: a temporary trigger lives in the connection's temp schema.
void FailSiteInsertsNamed(CAdoDatabase& store, const char* name) {
    // A trigger in the temp schema has to name the table with "main." to reach the one in the
    // file. The trigger belongs to this connection, so writes made through another one are not
    // hindered.
    const QByteArray sql = QByteArray(R"(CREATE TEMP TRIGGER "fault" BEFORE INSERT ON )"
                                      R"(main."网址大全" WHEN NEW."网站名称" = ')") +
                           name + "' BEGIN SELECT RAISE(ABORT, 'injected fault'); END";
    // ASSERT_EQ needs a function that returns nothing, and a failure leaves this helper only; the
    // calling test would run on.
    ASSERT_EQ(sqlite3_exec(store.Handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(store.Handle());
}

class StoreBatch : public testing::Test {
protected:
    TempCatalogue m_catalogue{kCatalogue};
    std::unique_ptr<CAdoDatabase> m_store = m_catalogue.OpenStore();
    MessageRecorder m_messages;
};

}  // namespace

TEST_F(StoreBatch, TenThousandSitesGoInOneTransactionAndReadBackInOrder) {
    constexpr int kCount = 10000;
    QSignalSpy changed(m_store->Notifier(), &CatalogueNotifier::changed);
    QList<qint64> ids;
    {
        // The inner scope ends the batch before the rows are read back through the same store.
        CatalogueBatch batch(*m_store);
        ASSERT_TRUE(batch.IsOpen());
        // The steps return the ID of the new row, which the next step needs as its parent: the
        // channel's for the section, both for the sites. Both are 2 because the catalogue already
        // holds number 1.
        const qint64 channel = batch.AddChannel("导入");
        const qint64 section = batch.AddSection(channel, "书签");
        EXPECT_EQ(channel, 2);
        EXPECT_EQ(section, 2);
        for (int i = 0; i < kCount; ++i)
            ids.append(batch.AddSite(channel, section, QStringLiteral("站%1").arg(i),
                                     QStringLiteral("http://s%1.example/").arg(i), i % 7));
        // Nothing is committed yet: another reader still sees the old catalogue.
        EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "1");
        EXPECT_TRUE(changed.isEmpty());
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    ASSERT_EQ(changed.size(), 1);  // once for the whole batch
    EXPECT_EQ(changed.at(0).at(0).value<CatalogueNotifier::Changes>(),
              CatalogueNotifier::Everything);

    // The IDs are the rows' own numbers, in the order added.
    ASSERT_EQ(ids.size(), kCount);
    // The old site has rowid 1, so the first one added gets 2 and the last 10001.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ids[i], i + 2);

    // Read back through the store as the site list reads a section.
    QStringList values;
    ASSERT_TRUE(m_store->GetRecords(
        Query(store::kSiteTable, "\"一级ID\" = ? AND \"二级ID\" = ?", "rowid", {"2", "2"}),
        {"网站名称", "网址", "点击率"}, values));
    ASSERT_EQ(values.size(), 3 * kCount);
    // Steps of 997 sample eleven sites from 0 to 9970. Site i begins at position 3 * i; for i =
    // 997 that is 2991, and its click count is 997 % 7 = 3.
    for (int i = 0; i < kCount; i += 997) {
        EXPECT_EQ(values[3 * i], QStringLiteral("站%1").arg(i));
        EXPECT_EQ(values[3 * i + 1], QStringLiteral("http://s%1.example/").arg(i));
        EXPECT_EQ(values[3 * i + 2], QString::number(i % 7));
    }
    // The section reads back under the name the tree gives it, with its channel's ID.
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")"),
              QStringList({"1|综合|1", "2|书签|2"}));
}

TEST_F(StoreBatch, AFailureAtTheLastRowLeavesTheFileByteIdenticalAndIsReportedOnce) {
    constexpr int kCount = 10000;
    // The fault is set up before the bytes are taken. It touches nothing in the file, so the
    // comparison at the end concerns the batch alone.
    FailSiteInsertsNamed(*m_store, "最后");
    const QByteArray before = FileBytes(m_catalogue.Path());
    QSignalSpy changed(m_store->Notifier(), &CatalogueNotifier::changed);
    {
        CatalogueBatch batch(*m_store);
        const qint64 channel = batch.AddChannel("导入");
        const qint64 section = batch.AddSection(channel, "书签");
        // 9999 sites go in first, so there is a lot to undo. A step that adds a row returns its
        // ID, which is above 0; 0 is the result of a failed one.
        for (int i = 0; i < kCount - 1; ++i)
            ASSERT_GT(batch.AddSite(channel, section, QStringLiteral("站%1").arg(i),
                                    QStringLiteral("http://s%1.example/").arg(i)),
                      0);
        // The refused insert ends the batch at once rather than waiting for Commit, which is why
        // IsOpen is already false on the next line.
        EXPECT_EQ(batch.AddSite(channel, section, "最后", "http://last.example/"), 0);
        EXPECT_FALSE(batch.IsOpen());
        // What follows a failed step does nothing and says nothing more.
        EXPECT_EQ(batch.AddChannel("之后"), 0);
        EXPECT_FALSE(batch.SetClicks(1, 9));
        EXPECT_FALSE(batch.Commit());
    }
    // Four more or less different calls failed or were refused after the good ones, yet the user
    // hears of the first failure alone.
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库插入|插入失败"}));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    // SQLite takes a journal left beside a file as a sign of an interrupted write and rolls it
    // back at the next opening, so a finished rollback must not leave one.
    EXPECT_FALSE(QFile::exists(m_catalogue.Path() + "-journal"));
    // The store goes on working normally.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"之后"}));
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "1");
}

TEST_F(StoreBatch, SiteStepsChangeClicksMoveReaddressAndDeleteByTheSitesID) {
    qint64 added = 0;
    {
        CatalogueBatch batch(*m_store);
        // Empty texts become two spaces, as the second row of the expected list shows. The ID
        // returned is the rowid, 2.
        added = batch.AddSite(1, 1, "", "", 0);  // empty texts stored as AddRecord stores them
        EXPECT_TRUE(batch.SetClicks(1, 40));
        EXPECT_TRUE(batch.MoveSite(1, 7, 8));
        // The single quotes must come back as they are, so the address cannot be taken for part of
        // the SQL text.
        EXPECT_TRUE(batch.SetAddress(1, "https://new/'x'"));
        EXPECT_FALSE(batch.SetClicks(999, 1));  // no such site: nothing, and no message
        EXPECT_FALSE(batch.MoveSite(999, 1, 1));
        EXPECT_FALSE(batch.SetAddress(999, "https://nowhere/"));
        // Finding no site is an ordinary false and leaves the batch open, unlike a failed
        // statement, which ends it. The steps made before and after it are still committed.
        EXPECT_TRUE(batch.IsOpen());
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(added, 2);
    EXPECT_EQ(m_catalogue.Rows(kSites),
              QStringList({"1|7|8|老站|https://new/'x'|40|integer", "2|1|1|  |  |0|integer"}));
    {
        CatalogueBatch batch(*m_store);
        // Deleting differs from the other steps: 999 does not exist, yet the result is true and
        // site 2 is removed.
        EXPECT_TRUE(batch.DeleteSites({2, 999}));
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(m_catalogue.Rows(kSites), QStringList({"1|7|8|老站|https://new/'x'|40|integer"}));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(StoreBatch, ABatchLeftWithoutCommitWritesNothing) {
    const QByteArray before = FileBytes(m_catalogue.Path());
    {
        CatalogueBatch batch(*m_store);
        // Both steps run inside the batch and are dropped when it goes out of scope without
        // Commit. The bytes are compared after the closing brace because the rollback happens
        // there.
        batch.AddChannel("放弃");
        batch.DeleteSites({1});
    }
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(StoreBatch, ANotConnectedStoreRefusesABatchWithoutAWord) {
    m_store->Close();
    CatalogueBatch batch(*m_store);
    // A refused batch can still be called: its steps return 0 or false and no message appears, so
    // a caller may check once at Commit.
    EXPECT_FALSE(batch.IsOpen());
    EXPECT_EQ(batch.AddChannel("无"), 0);
    EXPECT_FALSE(batch.Commit());
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(StoreBatch, TheGuardRollsBackRecordOperationsUnlessCommitted) {
    QSignalSpy changed(m_store->Notifier(), &CatalogueNotifier::changed);
    {
        // The guard makes the ordinary record operations part of one transaction, though they are
        // called on the store and not on the guard. Leaving the scope without Commit undoes both
        // the added channel and the deleted site.
        StoreTransaction transaction(*m_store);
        ASSERT_TRUE(transaction.IsActive());
        EXPECT_TRUE(m_store->InTransaction());
        EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"临时"}));
        EXPECT_TRUE(m_store->DeleteRecords(Query(store::kSiteTable)));
    }
    EXPECT_FALSE(m_store->InTransaction());
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类")"), QStringList({"门户"}));
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "1");
    // Listeners are told of changes at the commit, so a rollback leaves them with nothing to
    // reload.
    EXPECT_TRUE(changed.isEmpty());

    {
        StoreTransaction transaction(*m_store);
        EXPECT_TRUE(
            m_store->SetFieldValue(Query(store::kChannelTable), store::kFieldClassName, "改名"));
        ASSERT_TRUE(transaction.Commit());
        EXPECT_FALSE(transaction.IsActive());
    }
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类")"), QStringList({"改名"}));
    ASSERT_EQ(changed.size(), 1);
    // The guard reports just the kind of table that was written, here the channels, while the
    // batch above reported everything.
    EXPECT_EQ(changed.at(0).at(0).value<CatalogueNotifier::Changes>(), CatalogueNotifier::Channels);
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(StoreBatch, AFailedOperationInsideTheGuardRollsBackEverythingAndIsReportedOnce) {
    StoreTransaction transaction(*m_store);
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"先"}));
    // The unknown column fails the insert, and that failure ends the whole transaction: 先, added
    // successfully a line earlier, is gone too. The Commit that follows returns false and adds no
    // second message.
    EXPECT_FALSE(m_store->AddRecord(store::kChannelTable, {"没有这一列"}, {"x"}));
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库插入|插入失败"}));
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类")"), QStringList({"门户"}));
    // Outside a transaction again: the next operation is complete in itself.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"后"}));
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类" ORDER BY "ID")"),
              QStringList({"门户", "后"}));
}

TEST_F(StoreBatch, ANestedGuardIsReportedAndLeavesTheOuterOneAlone) {
    StoreTransaction outer(*m_store);
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"外"}));
    {
        // The store takes one transaction at a time, so the inner guard and the batch are both
        // refused, with one message each. Their Commit and their end must not touch the outer
        // transaction, or 外 would be stored too early or lost.
        StoreTransaction inner(*m_store);
        EXPECT_FALSE(inner.IsActive());
        EXPECT_FALSE(inner.Commit());
        CatalogueBatch batch(*m_store);  // a batch holds a transaction of its own
        EXPECT_FALSE(batch.IsOpen());
    }
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库写入|写入失败", "数据库写入|写入失败"}));
    EXPECT_TRUE(outer.IsActive());
    ASSERT_TRUE(outer.Commit());
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类" ORDER BY "ID")"),
              QStringList({"门户", "外"}));
}

TEST_F(StoreBatch, AConnectionLostInsideTheGuardEndsItWithAFailureNotAHalfCommit) {
    StoreTransaction transaction(*m_store);
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"一"}));
    // SQLite rolls back an open transaction when its connection closes, so 一 is lost here. The
    // guard must notice, because the store will soon have a new connection on which that
    // transaction does not exist.
    m_store->DropConnection();
    EXPECT_FALSE(transaction.IsActive());
    // The next operation reconnects and works on its own.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"二"}));
    // 二 was stored on its own by the new connection. Commit has to return false, or the caller
    // would believe that 一 had been saved.
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "类名" FROM "一级类" ORDER BY "ID")"),
              QStringList({"门户", "二"}));
}

TEST_F(StoreBatch, WritesOutsideATransactionAreToldOneByOne) {
    QSignalSpy changed(m_store->Notifier(), &CatalogueNotifier::changed);
    EXPECT_TRUE(m_store->AddRecord(store::kSectionTable, {store::kFieldClassName}, {"新"}));
    EXPECT_EQ(m_store->LastInsertId(), 2);
    EXPECT_TRUE(m_store->SetFieldValue(Query(store::kSiteTable), store::kFieldClicks, "5"));
    // Success without a row deleted is no change, so no signal is sent, and neither is one for the
    // failed update below. Four calls therefore give two signals: one for the sections, one for
    // the sites.
    EXPECT_TRUE(m_store->DeleteRecords(Query(store::kChannelTable, "\"ID\" = 99")));  // none
    EXPECT_FALSE(m_store->SetFieldValue(Query(store::kChannelTable, "\"ID\" = 99"),
                                        store::kFieldClassName, "无"));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<CatalogueNotifier::Changes>(), CatalogueNotifier::Sections);
    EXPECT_EQ(changed.at(1).at(0).value<CatalogueNotifier::Changes>(), CatalogueNotifier::Sites);
}

TEST_F(StoreBatch, ChangesByAnotherProgramAreNoticedButNotOwnOnes) {
    EXPECT_FALSE(m_store->ChangedElsewhere());  // takes note
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {store::kFieldClassName}, {"自己"}));
    EXPECT_FALSE(m_store->ChangedElsewhere());
    m_catalogue.Exec(R"(INSERT INTO "一级类" ("类名") VALUES ('别人'))");
    EXPECT_TRUE(m_store->ChangedElsewhere());
    // Asking also takes note of the present state, so one change from outside is told once.
    EXPECT_FALSE(m_store->ChangedElsewhere());
}

namespace {

// SQLite gives the cache size as a negative number when it is set in KiB and as a positive one
// when it is set in pages. A result of 0 here means that the value could not be read.
qint64 CacheSize(CAdoDatabase& store) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(store.Handle(), "PRAGMA cache_size", -1, &stmt, nullptr);
    const qint64 size = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    // A statement left open would stay on the store's connection; finalizing a null one does
    // nothing.
    sqlite3_finalize(stmt);
    return size;
}

}  // namespace

// The page cache fits the catalogue (SQLite's 2 MB at the least), and a batch has a larger one
// until it ends, after which the cache fits the catalogue the batch made.
TEST_F(StoreBatch, ThePageCacheFitsTheCatalogueAndABatchHasALargerOne) {
    EXPECT_EQ(CacheSize(*m_store), -2048);
    {
        CatalogueBatch batch(*m_store);
        const qint64 channel = batch.AddChannel("导入");
        const qint64 section = batch.AddSection(channel, "书签");
        // 64 * 1024 KiB, so 64 MB while the batch is open.
        EXPECT_EQ(CacheSize(*m_store), -64 * 1024);
        // 200 characters of three UTF-8 bytes each make 600 bytes a site, so 20000 sites bring
        // about 12 MB. That is well above the smallest cache, so its size must now follow the
        // file.
        const QString padding(200, QChar(u'网'));
        for (int i = 0; i < 20000; ++i)
            batch.AddSite(channel, section, padding, QString("http://s%1.example/").arg(i));
        ASSERT_TRUE(batch.Commit());
    }
    const qint64 fileKiB = QFileInfo(m_catalogue.Path()).size() / 1024;
    ASSERT_GT(fileKiB, 4096);
    // The file's size in KiB plus a quarter, in whole numbers: a file of 12000 KiB would give
    // -15000.
    EXPECT_EQ(CacheSize(*m_store), -(fileKiB + fileKiB / 4));
    {
        CatalogueBatch batch(*m_store);
        batch.AddChannel("放弃");
        batch.Rollback();
    }
    // The rollback left the file as it was, so the cache has to come down from 64 MB to the same
    // size as before.
    EXPECT_EQ(CacheSize(*m_store), -(fileKiB + fileKiB / 4));
}
