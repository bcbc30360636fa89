// The store's contract on both engines, from one table of cases: the record operations,
// the catalogue's vocabulary, every step of the batch writer, click counting and the
// whole-catalogue work (the bulk reads, backup and restore) behave alike on a local file
// and on a PostgreSQL server.
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "model/Settings.h"
#include "store/Catalogue.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueBatch.h"
#include "store/CatalogueFile.h"
#include "store/CatalogueSnapshot.h"
#include "store/DataSource.h"
#include "store/EverySite.h"
#include "store/ServerEngine.h"
#include "store/StoreNames.h"
#include "store/StoreTransaction.h"
#include "tests/server/EngineFixture.h"
#include "tests/server/ServerCluster.h"

namespace {

// The tests below count on these rows. Sites get the row numbers 1 to 6 in the order written, the
// next channel is 9 and the next section 5. Two channels share a name, two sites share name and
// address under different channels, and there is a count at the integer limit, a NULL count and an
// address with an underscore and a backslash.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (5, '门户'), (2, '新闻'), (7, '重名'), (8, '重名');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '综合', '5'), (1, '搜索', '5'), (4, '要闻', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('5', '3', '中', 'http://b/', 7),
    ('5', '3', '高', 'HTTP://A/', 12),
    ('5', '3', '低', 'http://c_d/x\y', 3),
    ('2', '4', '高', 'HTTP://A/', 5),
    ('2', '4', '满', 'http://max/', 2147483647),
    ('2', '4', '空', 'http://null/', NULL);
)";

// The channel is the second key because two sites have the same name; without it their order would
// be open.
const char kSites[] =
    R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY "网站名称", "一级ID")";

// Every test gets a new fixture and so starts from the rows above, on the engine its parameter
// names.
class StoreEngines : public EngineStoreTest {
protected:
    StoreEngines() : EngineStoreTest(kCatalogue) {}
};

// Keeps the order and the duplicates of the list, so a comparison checks both.
QStringList Names(const QList<Catalogue::Site>& sites) {
    QStringList names;
    for (const Catalogue::Site& s : sites) names.append(s.name);
    return names;
}

}  // namespace

// GetRecords returns one flat list, row after row, with a value for each field asked for. NULL is
// no failure there, while GetFieldValue fails on it.
TEST_P(StoreEngines, ReadsKeepTheDesignedOrdersAndNullRules) {
    struct Case {
        const char* name;
        Query query;
        QStringList fields;
        QStringList expected;
    };
    // In the first case the field with no name yields an empty text in its place, so four channels
    // and three fields give twelve values.
    const std::vector<Case> cases = {
        {"channels without an order come in ID order",
         Query(store::kChannelTable),
         {"ID", "", "类名"},
         {"2", "", "新闻", "5", "", "门户", "7", "", "重名", "8", "", "重名"}},
        {"sections of a channel in ID order",
         Query(store::kSectionTable, "\"一级ID\" = ?", "", {"5"}),
         {"id", "类名"},
         {"1", "搜索", "3", "综合"}},
        {"most clicked first",
         Catalogue::SectionSites(5, 3),
         {"网站名称", "点击率"},
         {"高", "12", "中", "7", "低", "3"}},
        {"NULL reads as an empty text",
         Query(store::kSiteTable, "\"网址\" = ?", "", {"http://null/"}),
         {"网站名称", "点击率"},
         {"空", ""}},
        {"no rows", Catalogue::SectionSites(9, 9), {"网站名称"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values;
        EXPECT_TRUE(m_store->GetRecords(c.query, c.fields, values));
        EXPECT_EQ(values, c.expected);
    }
    // The variable starts with a text so that the check for an empty value further down proves
    // that the call cleared it.
    QString value = "x";
    // Finding no record is a plain false without a message, as the next check shows.
    EXPECT_FALSE(m_store->GetFieldValue(Catalogue::SectionSites(9, 9), "网址", value));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    // Here the record exists but its count is NULL: the result is false, the value is emptied and,
    // unlike for a missing record, a failure is reported.
    EXPECT_FALSE(m_store->GetFieldValue(
        Query(store::kSiteTable, "\"网址\" = ?", "", {"http://null/"}), "点击率", value));
    EXPECT_EQ(value, "");
    QStringList values;
    // One unknown column fails the whole read, although the other is there. The two messages
    // expected below come from this call and the NULL field before it.
    EXPECT_FALSE(m_store->GetRecords(Query(store::kChannelTable), {"ID", "没有"}, values));
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库读取|读取失败", "数据库读取|读取失败"}));
}

// Contains works as a pattern in which a percent sign stands for any run of characters, while
// Exact is plain equality. Both engines have to agree, though their own pattern operators differ
// on case and on the backslash.
TEST_P(StoreEngines, TheSearchMatchesAsciiLettersWithoutCaseAndKnowsNoEscape) {
    using F = Catalogue::SearchField;
    using M = Catalogue::SearchMatch;
    struct Case {
        F field;
        M match;
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {F::Address, M::Contains, "http://a", {"高", "高"}},
        {F::Address, M::Exact, "http://a/", {}},  // equality keeps case
        {F::Address, M::Contains, "c_d/x\\y", {"低"}},
        {F::Address, M::Contains, "\\y", {"低"}},  // a backslash is a character like any
        {F::Address, M::Contains, "c%x", {"低"}},
        {F::Name, M::Exact, "高", {"高", "高"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QList<Catalogue::Site> sites;
        ASSERT_TRUE(m_words.ReadSites(Catalogue::SiteSearch(c.field, c.match, c.text), sites));
        EXPECT_EQ(Names(sites), c.names);
    }
}

// The steps build on one another: the table compared at the end is the sum of all the writes that
// succeeded.
TEST_P(StoreEngines, WritesStoreWhatTheRecordOperationsStoreAndReportOnce) {
    qint64 channel = 0;
    ASSERT_TRUE(m_words.AddChannel("重名", channel));
    // The highest channel in the seed is 8.
    EXPECT_EQ(channel, 9);
    QString readBack;
    // Channels 7, 8 and 9 now have this name. GetFieldValue takes the first record, so the
    // descending order picks the newest.
    ASSERT_TRUE(m_store->GetFieldValue(
        Query(store::kChannelTable, "\"类名\" = ?", "\"ID\" DESC", {"重名"}), "ID", readBack));
    EXPECT_EQ(readBack, "9");
    // Blanks around a field name are dropped, and a field without a value of its own is stored
    // like an empty one. An added record keeps an empty text as two spaces.
    ASSERT_TRUE(m_store->AddRecord(store::kSectionTable, {" 类名\t", "一级ID"}, {""}));
    EXPECT_EQ(
        m_catalogue.Scalar(R"(SELECT "类名" || '|' || "一级ID" FROM "二级类" WHERE "ID" = 5)"),
        "  |  ");
    // Setting a field to an empty text stores one space, not the two of an added record.
    ASSERT_TRUE(m_store->SetFieldValue(Query(store::kChannelTable, "\"ID\" = 2"), "类名", ""));
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "类名" FROM "一级类" WHERE "ID" = 2)"), " ");
    // The key names channel and section, so only the site in section 4 changes; its twin in
    // section 3 is still "高" in the final rows.
    ASSERT_TRUE(m_words.ModifySite({"高", "HTTP://A/", "2", "4"}, "改", "http://z/"));
    // Empty channel and section texts in a key leave the place open: name and address alone find
    // the site.
    ASSERT_TRUE(m_words.DeleteSite({"中", "http://b/", "", ""}));
    EXPECT_FALSE(m_words.ModifySite({"中", "http://b/", "", ""}, "x", "y"));  // gone: no word
    EXPECT_TRUE(m_messages.Texts().isEmpty());

    // An unknown column makes both the insert and the delete fail, each with a single message of
    // its own kind.
    EXPECT_FALSE(m_store->AddRecord(store::kChannelTable, {"没有"}, {"x"}));
    EXPECT_FALSE(m_store->DeleteRecords(Query(store::kChannelTable, "\"没有\" = 1")));
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库插入|插入失败", "数据库删除|删除失败"}));
    // Takes away 7 and 8 from the seed and the 9 added above.
    EXPECT_TRUE(m_store->DeleteRecords(Query(store::kChannelTable, "\"ID\" > 6")));
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "ID" FROM "一级类" ORDER BY "ID")"),
              QStringList({"2", "5"}));
    // "中" is deleted and one "高" has become "改"; the other four rows are as seeded, the NULL count
    // included.
    EXPECT_EQ(m_catalogue.Rows(kSites),
              QStringList({"5|3|低|http://c_d/x\\y|3", "2|4|改|http://z/|5",
                           "2|4|满|http://max/|2147483647", "2|4|空|http://null/|<null>",
                           "5|3|高|HTTP://A/|12"}));
}

// The result and the number of rows say different things. A delete that matches nothing succeeds
// with 0, a set that matches nothing is false with 0, and a statement that fails is false with -1.
TEST_P(StoreEngines, EachWriteTellsHowManyRecordsItChanged) {
    // The cases run in order on one store: the second delete finds nothing because the first has
    // removed the three sites of section 3.
    const struct {
        const char* name;
        std::function<bool()> write;
        bool result;
        int changed;
    } cases[] = {
        {"delete three",
         [&] { return m_store->DeleteRecords(Query(store::kSiteTable, "\"二级ID\" = '3'")); }, true,
         3},
        {"delete none",
         [&] { return m_store->DeleteRecords(Query(store::kSiteTable, "\"二级ID\" = '3'")); }, true,
         0},
        {"set one",
         [&] {
             return m_store->SetFieldValue(Query(store::kChannelTable, "\"ID\" = 2"), "类名", "x");
         },
         true, 1},
        {"set none",
         [&] {
             return m_store->SetFieldValue(Query(store::kChannelTable, "\"ID\" = 99"), "类名", "x");
         },
         false, 0},
        {"add", [&] { return m_store->AddRecord(store::kChannelTable, {"类名"}, {"新"}); }, true,
         1},
        {"failed delete",
         [&] { return m_store->DeleteRecords(Query(store::kChannelTable, "\"没有\" = 1")); }, false,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), c.result);
        // The count belongs to the latest write, so it is read before the next case runs.
        EXPECT_EQ(m_store->LastChangedRows(), c.changed);
    }
    // Setting a field of no record is false but silent; only the faulty statement leaves a
    // message.
    EXPECT_EQ(m_messages.Texts(), QStringList{"数据库删除|删除失败"});

    // The vocabulary's word for a write that found its record gone, and not for a failure.
    EXPECT_FALSE(m_words.ChangedNothing());
    // This site is in section 4, so the deletes in the table have not touched it. Deleting it
    // twice shows the difference: both calls return true, and ChangedNothing alone tells that the
    // second found no site.
    EXPECT_TRUE(m_words.DeleteSite({"满", "http://max/", "2", "4"}));
    EXPECT_FALSE(m_words.ChangedNothing());
    EXPECT_TRUE(m_words.DeleteSite({"满", "http://max/", "2", "4"}));
    EXPECT_TRUE(m_words.ChangedNothing());
    // A rename of a missing section returns false, yet it too counts as changing nothing and not
    // as a failure.
    EXPECT_FALSE(m_words.RenameSection(99, "x"));
    EXPECT_TRUE(m_words.ChangedNothing());
}

// Each case runs twice, once after another program has changed the place and once with the place
// intact. The second run proves that the same call does write, so the refusal in the first comes
// from the change alone.
TEST_P(StoreEngines, AddsAndMovesFileUnderAChannelAndSectionOnlyWhileTheyAreThere) {
    const struct {
        const char* name;
        // Run directly on the catalogue, past the store under test, so the store still has the old
        // place in mind.
        const char* behind;  // another program's change before the write
        std::function<bool(Catalogue&)> write;
        const char* written;  // counts the write's own rows: 1 when it was written
    } cases[] = {
        {"site into a deleted section", R"(DELETE FROM "二级类" WHERE "ID" = 3)",
         [](Catalogue& c) {
             // A successful add must also hand back the new row's number. The first run is
             // expected to fail, so the comparison there stops at the false result.
             qint64 id = 0;
             return c.AddSite(5, 3, "新", "http://new/", id) && id > 0;
         },
         R"(SELECT count(*) FROM "网址大全" WHERE "网址" = 'http://new/')"},
        {"site into a section now under another channel",
         R"(UPDATE "二级类" SET "一级ID" = '2' WHERE "ID" = 3)",
         [](Catalogue& c) {
             // In this case section 3 still exists, but under channel 2. The pair of channel and
             // section has to match, not just the section's number.
             qint64 id = 0;
             return c.AddSite(5, 3, "新", "http://new/", id);
         },
         R"(SELECT count(*) FROM "网址大全" WHERE "网址" = 'http://new/')"},
        {"site under a deleted channel", R"(DELETE FROM "一级类" WHERE "ID" = 5)",
         [](Catalogue& c) {
             // Section 3 is still there when its channel is deleted, so checking the section alone
             // would let this site in.
             qint64 id = 0;
             return c.AddSite(5, 3, "新", "http://new/", id);
         },
         R"(SELECT count(*) FROM "网址大全" WHERE "网址" = 'http://new/')"},
        {"section under a deleted channel", R"(DELETE FROM "一级类" WHERE "ID" = 2)",
         [](Catalogue& c) {
             qint64 id = 0;
             return c.AddSection(2, "新", id) && id > 0;
         },
         R"(SELECT count(*) FROM "二级类" WHERE "类名" = '新')"},
        {"sites moved into a deleted section", R"(DELETE FROM "二级类" WHERE "ID" = 4)",
         [](Catalogue& c) {
             // Both sites have to arrive: the query gives 1 for a count of two and 0 for anything
             // less, so half a move would fail the intact run.
             return c.MoveSites(
                 {{"中", "http://b/", "5", "3"}, {"低", "http://c_d/x\\y", "5", "3"}}, 2, 4);
         },
         R"(SELECT CASE WHEN count(*) = 2 THEN 1 ELSE 0 END FROM "网址大全" )"
         R"(WHERE "二级ID" = '4' AND "网站名称" IN ('中', '低'))"},
    };
    for (const auto& c : cases) {
        for (const bool stale : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stale ? ", changed behind the store" : ""));
            // A catalogue for each run, since both the outside change and the write alter the
            // rows.
            EngineCatalogue catalogue(GetParam(), kCatalogue);
            auto store = catalogue.OpenStore();
            Catalogue words(store.get());
            MessageRecorder messages;
            if (stale) catalogue.Exec(QString::fromUtf8(c.behind));
            // Taken after the outside change, so a difference later on can come only from the
            // write under test.
            const QByteArray before = catalogue.Snapshot();
            EXPECT_EQ(c.write(words), !stale);
            // A refusal is told apart from a failure by ChangedNothing, and no message is shown
            // for it.
            EXPECT_EQ(words.ChangedNothing(), stale);
            EXPECT_EQ(catalogue.Scalar(QString::fromUtf8(c.written)), stale ? "0" : "1");
            if (stale) {
                EXPECT_EQ(catalogue.Snapshot(), before);
            }
            EXPECT_TRUE(messages.Texts().isEmpty());
        }
    }
}

// An address shared by several sites gives no way to tell which was opened, so none of them is
// counted.
TEST_P(StoreEngines, AClickCountsOnlyForAnAddressOfOneSite) {
    struct Case {
        const char* address;
        bool counted;
        const char* clicks;
        QStringList messages;
    };
    const Case cases[] = {
        {"http://b/", true, "8", {}},
        {"HTTP://A/", false, "12", {}},
        {"http://none/", false, "", {}},
        {"http://max/", true, "2147483647", {}},
        {"http://null/", false, "<null>", {"数据库读取|读取失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Without this the message of one case would be expected again in the next.
        m_messages.Clear();
        EXPECT_EQ(m_words.CountClick(c.address), c.counted);
        // The highest count comes first, and value(0) gives an empty text when no site has the
        // address.
        EXPECT_EQ(m_catalogue
                      .Rows(QStringLiteral(R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = '%1' )"
                                           R"(ORDER BY "点击率" DESC)")
                                .arg(c.address))
                      .value(0),
                  c.clicks);
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// First a batch that fails at its last insert, then one that commits, then a bare transaction left
// without a commit. The site count at the end covers all three.
TEST_P(StoreEngines, ABatchCommitsAllOrNothing) {
    const QByteArray before = m_catalogue.Snapshot();
    // The fault strikes only this name, so the 500 inserts before it succeed and there is
    // something to take back.
    m_catalogue.FailSiteInsertsNamed(*m_store, "最后");
    {
        CatalogueBatch batch(*m_store);
        const qint64 channel = batch.AddChannel("导入");
        const qint64 section = batch.AddSection(channel, "书签");
        EXPECT_EQ(channel, 9);
        for (int i = 0; i < 500; ++i)
            ASSERT_GT(batch.AddSite(channel, section, QString::number(i), "http://s/"), 0);
        // A failed add returns 0 instead of a row number and spoils the batch: the commit after it
        // is refused, and only the insert is reported.
        EXPECT_EQ(batch.AddSite(channel, section, "最后", "http://last/"), 0);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库插入|插入失败"}));
    // The channel, the section and the 500 sites are all gone, not only the site that failed.
    EXPECT_EQ(m_catalogue.Snapshot(), before);

    // Created after the failed batch, so it hears only the second one.
    QSignalSpy changed(m_store->Notifier(), &CatalogueNotifier::changed);
    qint64 site = 0;
    qint64 channel = 0;
    {
        CatalogueBatch batch(*m_store);
        // Numbers handed out by the batch can be used in its later steps before anything is
        // committed, as the site's number is here.
        channel = batch.AddChannel("导入");
        site = batch.AddSite(channel, 1, "新", "http://new/", 3);
        EXPECT_TRUE(batch.SetClicks(site, 30));
        EXPECT_TRUE(batch.MoveSite(site, channel, 4));
        // A site that is not there makes this step false but does not spoil the batch, which still
        // commits.
        EXPECT_FALSE(batch.SetClicks(site + 1000, 1));
        ASSERT_TRUE(batch.Commit());
    }
    // Four steps took effect, but listeners hear once, when the batch commits.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(
        m_catalogue.Scalar(
            R"(SELECT "一级ID" || '|' || "二级ID" || '|' || "点击率" FROM "网址大全" WHERE "网址" = 'http://new/')"),
        QString::number(channel) + "|4|30");
    {
        // Leaving the block without a commit undoes the delete. The six sites of the seed and the
        // one from the batch remain, which makes 7.
        StoreTransaction transaction(*m_store);
        EXPECT_TRUE(m_store->DeleteRecords(Query(store::kSiteTable)));
    }
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "7");
}

// A step on a missing site returns false and writes nothing, but the batch stays usable and
// commits.
TEST_P(StoreEngines, EveryBatchStepChangesItsSiteAndOnlyThat) {
    // Site 1 is "中" (http://b/), site 6 "空"; 99 is no site.
    const struct {
        // Each row holds a step, its result, and a query with the value it must give after the
        // commit.
        const char* name;
        std::function<bool(CatalogueBatch&)> step;
        bool result;
        const char* check;
        const char* expected;
    } cases[] = {
        {"clicks", [](CatalogueBatch& b) { return b.SetClicks(1, 40); }, true,
         R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = 'http://b/')", "40"},
        {"move", [](CatalogueBatch& b) { return b.MoveSite(1, 2, 4); }, true,
         R"(SELECT "一级ID" || '|' || "二级ID" FROM "网址大全" WHERE "网址" = 'http://b/')", "2|4"},
        {"new address, name and clicks kept",
         [](CatalogueBatch& b) { return b.SetAddress(1, "http://moved/"); }, true,
         R"(SELECT "网站名称" || '|' || "点击率" FROM "网址大全" WHERE "网址" = 'http://moved/')",
         "中|7"},
        {"empty address stored as an added one",
         [](CatalogueBatch& b) { return b.SetAddress(6, ""); }, true,
         R"(SELECT '[' || "网址" || ']' FROM "网址大全" WHERE "网站名称" = '空')", "[  ]"},
        {"delete, passing over a missing site",
         [](CatalogueBatch& b) {
             // 99 is passed over and the two others go: 6 - 2 = 4 sites. The result is true in
             // spite of the missing one.
             return b.DeleteSites({99, 1, 6});
         },
         true, R"(SELECT count(*) FROM "网址大全")", "4"},
        {"clicks of no site", [](CatalogueBatch& b) { return b.SetClicks(99, 1); }, false,
         R"(SELECT count(*) FROM "网址大全" WHERE "点击率" = 1)", "0"},
        {"move of no site", [](CatalogueBatch& b) { return b.MoveSite(99, 2, 4); }, false,
         R"(SELECT count(*) FROM "网址大全" WHERE "二级ID" = '4')", "3"},
        {"address of no site", [](CatalogueBatch& b) { return b.SetAddress(99, "http://x/"); },
         false, R"(SELECT count(*) FROM "网址大全" WHERE "网址" = 'http://x/')", "0"},
    };
    // Every step gets its own catalogue, so row 1 is always the unchanged "中" and the expected
    // values do not depend on the order of the cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCatalogue catalogue(GetParam(), kCatalogue);
        auto store = catalogue.OpenStore();
        MessageRecorder messages;
        // Watches the store from before the batch, so a notice sent too early would be counted as
        // well.
        QSignalSpy changed(store->Notifier(), &CatalogueNotifier::changed);
        const QByteArray before = catalogue.Snapshot();
        {
            CatalogueBatch batch(*store);
            EXPECT_EQ(c.step(batch), c.result);
            EXPECT_EQ(catalogue.Snapshot(), before);  // nothing before the commit
            // The commit succeeds even when the step found no site.
            ASSERT_TRUE(batch.Commit());
        }
        EXPECT_EQ(catalogue.Scalar(QString::fromUtf8(c.check)), c.expected);
        // A batch that changed nothing sends no notice, so views are not made to read again for
        // it.
        EXPECT_EQ(changed.size(), c.result ? 1 : 0);
        if (!c.result) {
            EXPECT_EQ(catalogue.Snapshot(), before);
        }
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

// A missing site leaves a batch open; a statement the database refuses ends it. Every later step
// is then false without another message.
TEST_P(StoreEngines, AFailedBatchStepIsReportedOnceAndLeavesNothing) {
    const QByteArray before = m_catalogue.Snapshot();
    m_catalogue.Exec(GetParam() == Place::File
                         ? R"(CREATE TRIGGER "fault" BEFORE UPDATE ON "网址大全" )"
                           R"(WHEN NEW."网址" = 'http://bad/' BEGIN SELECT RAISE(ABORT, 'x'); END)"
                         : R"(CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN IF NEW."网址" = 'http://bad/' THEN RAISE EXCEPTION 'x'; END IF; RETURN NEW; END $$;
            CREATE TRIGGER fault BEFORE UPDATE ON "网址大全" FOR EACH ROW EXECUTE FUNCTION fault();)");
    // Taken before the batch, so that a file can be compared with its state including the trigger.
    const QByteArray withTrigger = m_catalogue.Snapshot();
    {
        CatalogueBatch batch(*m_store);
        // A step that worked, there to be undone: site 1 has to be back in section 3 at the end.
        EXPECT_TRUE(batch.MoveSite(1, 2, 4));
        EXPECT_FALSE(batch.SetAddress(2, "http://bad/"));
        // The batch has closed by itself, before anybody asks for the commit.
        EXPECT_FALSE(batch.IsOpen());
        // Site 3 exists, so the false result comes from the closed batch and not from a missing
        // site.
        EXPECT_FALSE(batch.DeleteSites({3}));
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库写入|写入失败"}));
    // The file is compared with the snapshot that has the trigger, the server with the one taken
    // before the trigger was made.
    EXPECT_EQ(m_catalogue.Snapshot(), GetParam() == Place::File ? withTrigger : before);
}

// The bulk reads go round GetRecords and have their own rules for order and NULL, so they are
// checked against the same seed.
TEST_P(StoreEngines, TheWholeCatalogueReadsSeeEveryRowInTheDesignedOrders) {
    QStringList every;
    // Rows come in row number order. The NULL count of site 6 arrives as 0, where GetRecords gives
    // an empty text.
    ASSERT_TRUE(ReadEverySite(*m_store, [&](const SiteRowView& r) {
        every.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(r.rowId)
                         .arg(QString::fromUtf8(r.channelId), QString::fromUtf8(r.sectionId),
                              QString::fromUtf8(r.name), QString::fromUtf8(r.address))
                         .arg(r.clicks));
    }));
    EXPECT_EQ(every, QStringList({"1|5|3|中|http://b/|7", "2|5|3|高|HTTP://A/|12",
                                  "3|5|3|低|http://c_d/x\\y|3", "4|2|4|高|HTTP://A/|5",
                                  "5|2|4|满|http://max/|2147483647", "6|2|4|空|http://null/|0"}));
    // One list gathers from both calls, so it would show "none" if the second called back.
    QStringList one;
    EXPECT_TRUE(ReadSite(*m_store, 4, [&](const SiteRowView& r) {
        one.append(QString::fromUtf8(r.name) + "|" + QString::number(r.clicks));
    }));
    // A missing row is no failure: the read returns true and the callback does not run.
    EXPECT_TRUE(ReadSite(*m_store, 99, [&](const SiteRowView&) { one.append("none"); }));
    EXPECT_EQ(one, QStringList{"高|5"});

    std::vector<CatalogueSnapshot::Channel> channels;
    // Channels come in ID order with their sections inside, also in ID order. Channels 7 and 8
    // have no section and are still listed.
    ASSERT_TRUE(CatalogueSnapshot::ReadCategories(*m_store, channels));
    QStringList tree;
    for (const auto& channel : channels) {
        QString line = QString::number(channel.id) + " " + channel.name + ":";
        for (const auto& section : channel.sections)
            line += " " + QString::number(section.id) + " " + section.name;
        tree.append(line);
    }
    EXPECT_EQ(tree, QStringList({"2 新闻: 4 要闻", "5 门户: 1 搜索 3 综合", "7 重名:", "8 重名:"}));

    // Writes a site in the format used for the list above, so the two ways of reading everything
    // can be compared directly.
    const auto texts = [](const std::vector<CatalogueSnapshot::Site>& sites) {
        QStringList lines;
        for (const auto& s : sites)
            lines.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                             .arg(s.id)
                             .arg(s.channelId, s.sectionId, s.name, s.address)
                             .arg(s.clicks));
        return lines;
    };
    std::vector<CatalogueSnapshot::Site> sites;
    // A section is read with the most clicked first: 12, 7 and 3 clicks give the rows 2, 1 and 3.
    ASSERT_TRUE(CatalogueSnapshot::ReadSectionSites(*m_store, 5, 3, sites));
    EXPECT_EQ(texts(sites), QStringList({"2|5|3|高|HTTP://A/|12", "1|5|3|中|http://b/|7",
                                         "3|5|3|低|http://c_d/x\\y|3"}));
    // The vector still holds the three sites of the section. The exact comparison shows that the
    // read replaces them and does not append.
    ASSERT_TRUE(CatalogueSnapshot::ReadAllSites(*m_store, sites));
    EXPECT_EQ(texts(sites), every);
    EXPECT_TRUE(m_messages.Texts().isEmpty());

    // On a closed store the bulk reads return false without a message, since a closed store is no
    // fault of the database.
    m_store->Close();
    EXPECT_FALSE(ReadEverySite(*m_store, [](const SiteRowView&) {}));
    EXPECT_FALSE(CatalogueSnapshot::ReadCategories(*m_store, channels));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

// Backup, two changes, restore: the rows must be those of the backup again, and the same store
// must go on working afterwards.
TEST_P(StoreEngines, ABackupRestoredBringsTheCatalogueBackAndTheStoreGoesOn) {
    const char* const kTables[] = {
        R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")",
        R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")",
        R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY 4, 3)",
    };
    // Takes either kind of catalogue, the engine's or a temporary file, because both offer Rows.
    const auto rows = [&](const auto& catalogue) {
        QStringList all;
        for (const char* sql : kTables) all += catalogue.Rows(QString::fromUtf8(sql));
        return all;
    };
    const QStringList before = rows(m_catalogue);
    // The path in the catalogue's program folder is passed on both engines; the backup and the
    // restore get the store as well.
    const QString databasePath = CataloguePath(m_catalogue.AppDir());
    QTemporaryDir folder;
    const QString backup = folder.filePath("备份.mdb");
    ASSERT_EQ(BackupCatalogue(m_store.get(), databasePath, backup).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(CheckCatalogueFile(backup).Code(), CatalogueStatus::Ok);
    // The backup is read from a copy, put where a temporary catalogue's file was, so the backup
    // itself stays untouched for the restore.
    TempCatalogue copy;
    QFile::remove(copy.Path());
    ASSERT_TRUE(QFile::copy(backup, copy.Path()));
    EXPECT_EQ(rows(copy), before);

    Catalogue words(m_store.get());
    // One row removed and one added, so the restore has to bring back the first and drop the
    // second.
    ASSERT_TRUE(words.DeleteSite({"中", "http://b/", "5", "3"}));
    qint64 id = 0;
    ASSERT_TRUE(words.AddChannel("后来", id));
    ASSERT_EQ(RestoreCatalogue(m_store.get(), databasePath, backup).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(rows(m_catalogue), before);
    // The restore may leave the store closed or connected; it is opened only if it is not
    // connected.
    ASSERT_TRUE(m_store->IsConnected() || m_store->Open());
    // IDs go on after the highest of the restored catalogue.
    ASSERT_TRUE(words.AddChannel("再后来", id));
    // The highest restored channel is 8. Number 9 went to the channel added after the backup and
    // is free again now that the restore has removed it.
    EXPECT_EQ(id, 9);
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

// A lost connection and a closed store are different states. The first is mended by the next
// operation without the caller noticing, the second lasts until the store is opened.
TEST_P(StoreEngines, ADroppedConnectionIsReopenedAndAClosedStoreIsSilent) {
    m_store->DropConnection();
    int count = 0;
    EXPECT_TRUE(m_words.CountSectionSites(5, 3, count));
    EXPECT_EQ(count, 3);
    // From here on reads and writes return false and stay silent; none of them opens the store
    // again.
    m_store->Close();
    QList<Catalogue::Category> channels;
    EXPECT_FALSE(m_words.ReadChannels(channels));
    EXPECT_FALSE(m_words.CountClick("http://b/"));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

// Both stores are open on one catalogue, so each counts as another program to the other.
TEST_P(StoreEngines, AnotherProgramsChangeIsNoticedOwnOnesAreNot) {
    auto other = m_catalogue.OpenStore();
    EXPECT_FALSE(m_store->ChangedElsewhere());
    // Its own write must not look like news, or a program would read everything again after each
    // change it makes.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {"类名"}, {"自己"}));
    EXPECT_FALSE(m_store->ChangedElsewhere());
    EXPECT_TRUE(other->AddRecord(store::kChannelTable, {"类名"}, {"别人"}));
    // A server's notice travels on its own: it arrives within moments, not at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_store->ChangedElsewhere(); }, 2000));
    // Asking takes the news away: the call that returned true has used it up, so the same change
    // is not told twice.
    EXPECT_FALSE(m_store->ChangedElsewhere());
}

// Runs every StoreEngines test once on a file and once on a server. The ServerStore tests below
// need a server that can be stopped or asked for its schema, so they stand outside.
INSTANTIATE_TEST_SUITE_P(BothEngines, StoreEngines, testing::Values(Place::File, Place::Server),
                         EngineName);

// Here the server itself ends the connection and the store learns of it only by using it. That
// first read fails with a message, and the next one connects again.
TEST(ServerStore, ARestartedServerFailsTheOperationInFlightAndTheNextReconnects) {
    EngineCatalogue catalogue(Place::Server, kCatalogue);
    auto store = catalogue.OpenStore();
    MessageRecorder messages;
    ASSERT_TRUE(ServerCluster::Get()->Restart());
    QStringList values;
    EXPECT_FALSE(store->GetRecords(Query(store::kChannelTable), {"类名"}, values));
    EXPECT_EQ(messages.Texts(), QStringList({"数据库读取|读取失败"}));
    EXPECT_TRUE(store->GetRecords(Query(store::kChannelTable), {"类名"}, values));
    // One field from four channels.
    EXPECT_EQ(values.size(), 4);
}

// The server stops while the batch's transaction is open, so the fifty sites already accepted were
// never committed and are lost with it.
TEST(ServerStore, AServerKilledDuringABatchLeavesNothingHalfWrittenAndTheNextWriteReconnects) {
    EngineCatalogue catalogue(Place::Server, kCatalogue);
    auto store = catalogue.OpenStore();
    const QByteArray before = catalogue.Snapshot();
    MessageRecorder messages;
    {
        CatalogueBatch batch(*store);
        for (int i = 0; i < 50; ++i)
            ASSERT_GT(batch.AddSite(5, 3, QString::number(i), "http://k/"), 0);
        ServerCluster::Get()->Stop();
        // The first step after the stop fails and gives the only message; the commit that follows
        // is false and silent.
        EXPECT_EQ(batch.AddSite(5, 3, "after", "http://k/"), 0);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(messages.Texts(), QStringList({"数据库插入|插入失败"}));
    // The snapshot needs a running server, so it can be taken only after the start.
    ASSERT_TRUE(ServerCluster::Get()->Start());
    EXPECT_EQ(catalogue.Snapshot(), before);
    // Succeeds at the first try on the same store, because the failed insert has already met the
    // lost connection. The count goes from 7 to 8.
    EXPECT_TRUE(Catalogue(store.get()).CountClick("http://b/"));
    EXPECT_EQ(catalogue.Scalar(R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = 'http://b/')"),
              "8");
}

// Two rules that protect what is already there: a database with tables is not turned into a
// catalogue, and a data source set up for a server keeps its settings.
TEST(ServerStore, InitRefusesADatabaseThatHoldsTablesAndStartUpNeverWritesTheSource) {
    ServerCluster* cluster = ServerCluster::Get();
    ASSERT_NE(cluster, nullptr);
    const QString database = cluster->NewDatabase();
    // The table has nothing to do with a catalogue; its mere presence is enough for the refusal.
    ASSERT_TRUE(cluster->Exec(database, "CREATE TABLE notes (x text)"));
    const ServerSource source{cluster->SocketFolder(), QString(), database, cluster->User(),
                              QString()};
    const Result<ServerInit> made = InitServerCatalogue(source, QString());
    EXPECT_EQ(made.Code(), ServerInit::HoldsTables);
    EXPECT_EQ(made.Text(), QStringLiteral("数据库中已经有表"));

    // Making a server catalogue also registers its data source in the settings, which gives the
    // second half something to preserve.
    EngineCatalogue catalogue(Place::Server, "");
    QSettings s = settings::Open();
    s.beginGroup("DataSources/" + catalogue.DataSource());
    const QStringList keys = s.allKeys();
    QStringList before;
    // Key and value together, so that a changed value shows as well as an added or missing key.
    for (const QString& key : keys) before.append(key + "=" + s.value(key).toString());
    s.endGroup();
    // The call names the existing source with a file path and other details. It returns true, yet
    // the comparison below finds every setting as it was.
    EXPECT_TRUE(RegisterDataSource("/elsewhere/LinvexDB.mdb",
                                   {catalogue.DataSource(), "KORVANT", "secret"}));
    QSettings again = settings::Open();
    again.beginGroup("DataSources/" + catalogue.DataSource());
    QStringList after;
    for (const QString& key : again.allKeys())
        after.append(key + "=" + again.value(key).toString());
    EXPECT_EQ(after, before);
}

// The server's tables are made from the catalogue's one schema: its columns and indexes, an
// identity for "ID", and the sites' own row number that a file's rows have unasked.
TEST(ServerStore, TheServersTablesAreTheCataloguesColumnsWithTheRowsOwnNumbers) {
    // The seed is empty, so only the tables themselves are looked at. BY DEFAULT lets a row bring
    // its own "ID", which the seeds of these tests rely on; ALWAYS leaves the numbering of "rowid"
    // to the server.
    EngineCatalogue catalogue(Place::Server, "");
    EXPECT_EQ(catalogue.Rows(R"(SELECT table_name, column_name, data_type, is_identity,
                                       coalesce(identity_generation, '')
                                FROM information_schema.columns
                                WHERE table_schema = current_schema()
                                ORDER BY table_name, ordinal_position)"),
              QStringList({"一级类|ID|integer|YES|BY DEFAULT", "一级类|类名|text|NO|",
                           "二级类|ID|integer|YES|BY DEFAULT", "二级类|类名|text|NO|",
                           "二级类|一级ID|text|NO|", "网址大全|rowid|bigint|YES|ALWAYS",
                           "网址大全|一级ID|text|NO|", "网址大全|二级ID|text|NO|",
                           "网址大全|网站名称|text|NO|", "网址大全|网址|text|NO|",
                           "网址大全|点击率|integer|NO|"}));
    // The expression cuts each definition down to what follows USING, the kind of index and its
    // columns, so schema and table names play no part in the comparison.
    EXPECT_EQ(
        catalogue.Rows(R"(SELECT indexname, regexp_replace(indexdef, '^.* USING ', '')
                                FROM pg_indexes WHERE schemaname = current_schema()
                                ORDER BY indexname)"),
        QStringList({R"(一级类_pkey|btree ("ID"))", R"(一级类_类名|btree ("类名", "ID"))",
                     R"(二级类_pkey|btree ("ID"))", R"(二级类_一级ID|btree ("一级ID"))",
                     R"(二级类_类名|btree ("类名", "ID"))", R"(网址大全_pkey|btree (rowid))",
                     R"(网址大全_分类|btree ("一级ID", "二级ID", "点击率"))",
                     R"(网址大全_名称|btree ("网站名称", "网址"))",
                     R"(网址大全_点击率|btree ("点击率"))", R"(网址大全_网址|btree ("网址"))"}));
}
