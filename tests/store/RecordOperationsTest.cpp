// The seven record operations on a real catalogue file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>

#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/StoreNames.h"
#include "store/StoreReporter.h"
#include "tests/support/Fixtures.h"

namespace {

// Three channels; section 1 holds three sites, section 2 one; "http://a/" is stored twice.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '新闻'), (3, '工具');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1'), (2, '搜索', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '中', 'http://b/', 7),
    ('1', '1', '高', 'http://a/', 12),
    ('1', '1', '低', 'http://c/', 3),
    ('1', '2', '别处', 'http://a/', 5);
)";

const char kSites[] =
    R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY rowid)";
const char kChannels[] = R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")";

// The channel is fixed to "1" and the section is bound as text, as the IDs are stored in the site
// table. With the default order section "1" gives 高 (12), 中 (7), 低 (3); an ascending order turns
// this round, which lets a test choose which row comes first.
Query SitesOfSection(const QString& section, SqlText order = "\"点击率\" DESC") {
    return Query(store::kSiteTable, "\"一级ID\" = ? AND \"二级ID\" = ?", order, {"1", section});
}

Query SiteByAddress(const QString& address) {
    return Query(store::kSiteTable, "\"网址\" = ?", "", {address});
}

// The members are built in the order declared: the file with its rows first, then the store that
// opens it, then the recorder. They are destroyed in reverse, so the store is gone before its
// file's owner. GoogleTest makes a new fixture for each test, so no test sees the rows another one
// changed.
class StoreRecords : public testing::Test {
protected:
    TempCatalogue m_catalogue{kCatalogue};
    std::unique_ptr<CAdoDatabase> m_store = m_catalogue.OpenStore();
    MessageRecorder m_messages;
};

}  // namespace

TEST_F(StoreRecords, GetRecordsGivesRowsTimesNamesTextsRowByRowInTheQuerysOrder) {
    // A row with NULL in the name and the click count, for the NULL case below. It sits in channel
    // 3 and section 9, which keeps it out of the cases that read section 1 or 99.
    m_catalogue.Exec(R"(INSERT INTO "网址大全" VALUES ('3', '9', NULL, 'http://n/', NULL);)");
    struct Case {
        const char* name;
        Query query;
        QStringList fields;
        QStringList expected;
    };
    // The expected list has rows times names entries. Three channels read with {"类名", "", "ID"}
    // give nine texts, and the empty name fills positions 1, 4 and 7 with empty texts, so a caller
    // can still step through the list three at a time.
    const std::vector<Case> cases = {
        {"three channels",
         Query(store::kChannelTable),
         {"ID", "类名"},
         {"1", "门户", "2", "新闻", "3", "工具"}},
        {"an empty name keeps the positions aligned",
         Query(store::kChannelTable),
         {"类名", "", "ID"},
         {"门户", "", "1", "新闻", "", "2", "工具", "", "3"}},
        {"names match without regard to case",
         Query(store::kChannelTable, "\"ID\" = 2"),
         {"id"},
         {"2"}},
        {"most clicked first",
         SitesOfSection("1"),
         {"网站名称", "点击率"},
         {"高", "12", "中", "7", "低", "3"}},
        {"NULL reads as an empty text",
         Query(store::kSiteTable, "\"一级ID\" = ?", "", {"3"}),
         {"网站名称", "网址", "点击率"},
         {"", "http://n/", ""}},
        {"no rows", SitesOfSection("99"), {"网站名称"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts filled to show that a read replaces its content. The "no rows" case
        // depends on it: the read succeeds and the old entry must be gone.
        QStringList values{"left over"};
        EXPECT_TRUE(m_store->GetRecords(c.query, c.fields, values));
        EXPECT_EQ(values, c.expected);
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(StoreRecords, ReadsAndWritesUseOnlyTheFirstRowInTheQuerysOrder) {
    QString value;
    EXPECT_TRUE(m_store->GetFieldValue(SitesOfSection("1"), "网站名称", value));
    EXPECT_EQ(value, "高");
    // The filter is the same as above and the order alone is turned round, so the first row is now
    // the one with 3 clicks instead of 12.
    EXPECT_TRUE(m_store->GetFieldValue(SitesOfSection("1", "\"点击率\" ASC"), "网站名称", value));
    EXPECT_EQ(value, "低");
    EXPECT_TRUE(m_store->GetFieldValue(SitesOfSection("1"), "点击率", value));
    EXPECT_EQ(value, "12");  // a whole number reads as its decimal digits

    // Three rows match but one is written: 高 goes from 12 to 13 and stays the first in descending
    // order. The ascending update that follows changes both named fields of 低, and 中 comes through
    // untouched.
    EXPECT_TRUE(m_store->SetFieldValue(SitesOfSection("1"), "点击率", "13"));
    EXPECT_TRUE(m_store->SetFieldValues(SitesOfSection("1", "\"点击率\" ASC"), {"网站名称", "网址"},
                                        {"最低", "http://d/"}));
    EXPECT_EQ(m_catalogue.Rows(kSites),
              (QStringList{"1|1|中|http://b/|7", "1|1|高|http://a/|13", "1|1|最低|http://d/|3",
                           "1|2|别处|http://a/|5"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(StoreRecords, NoRowWhereOneIsNeededFailsWithoutAMessageAndWritesNothing) {
    // The old text must be cleared by the failed read, so that a caller who ignores the result
    // does not go on with a stale value.
    QString value = "left over";
    EXPECT_FALSE(m_store->GetFieldValue(SiteByAddress("http://none/"), "网站名称", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(m_store->SetFieldValue(SiteByAddress("http://none/"), "网站名称", "x"));
    EXPECT_FALSE(
        m_store->SetFieldValues(SiteByAddress("http://none/"), {"网站名称", "网址"}, {"x", "y"}));
    // Where there is no row a wrong column name is never looked at.
    EXPECT_FALSE(m_store->GetFieldValue(SiteByAddress("http://none/"), "没有", value));
    EXPECT_FALSE(m_store->SetFieldValue(SiteByAddress("http://none/"), "没有", "x"));
    EXPECT_EQ(m_messages.Count(), 0);
    // Four rows, none of them named 'x', show that a write without a matching row neither inserts
    // one nor falls back to another row.
    EXPECT_EQ(m_catalogue.Rows(kSites).size(), 4);
    EXPECT_EQ(m_catalogue.Scalar("SELECT count(*) FROM \"网址大全\" WHERE \"网站名称\" = 'x'"),
              "0");
}

TEST_F(StoreRecords, CountAndDeleteCoverEverySelectedRow) {
    // -1 is no possible count, so a count that was not filled in would show.
    int count = -1;
    EXPECT_TRUE(m_store->GetRecordCount(SiteByAddress("http://a/"), count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(m_store->GetRecordCount(SiteByAddress("http://none/"), count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(m_store->GetRecordCount(Query(store::kSiteTable), count));
    EXPECT_EQ(count, 4);

    // Deleting nothing counts as success, unlike SetFieldValue, which returns false when no row
    // matches.
    EXPECT_TRUE(m_store->DeleteRecords(SiteByAddress("http://none/")));
    EXPECT_EQ(m_catalogue.Rows(kSites).size(), 4);
    // Both rows with this address go, though they lie in different sections; 中 and 低 remain.
    EXPECT_TRUE(m_store->DeleteRecords(SiteByAddress("http://a/")));
    EXPECT_EQ(m_catalogue.Rows(kSites), (QStringList{"1|1|中|http://b/|7", "1|1|低|http://c/|3"}));
    // A query without a condition selects the whole table. The channels are counted afterwards to
    // show that emptying the sites leaves the other table alone.
    EXPECT_TRUE(m_store->DeleteRecords(Query(store::kSiteTable)));
    EXPECT_TRUE(m_catalogue.Rows(kSites).isEmpty());
    EXPECT_EQ(m_catalogue.Rows(kChannels).size(), 3);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(StoreRecords, EmptyValuesAreStoredAsOneSpaceOnUpdateAndTwoOnInsert) {
    EXPECT_TRUE(m_store->SetFieldValue(SiteByAddress("http://b/"), "网站名称", ""));
    // An empty field name writes nothing for its value.
    EXPECT_TRUE(m_store->SetFieldValues(SiteByAddress("http://c/"), {"网站名称", "", "网址"},
                                        {"", "ignored", ""}));
    // Names are trimmed; a name that trims to nothing is skipped; missing values are "  ";
    // values beyond the names are ignored.
    EXPECT_TRUE(m_store->AddRecord(store::kSiteTable,
                                   {" \t网站名称\r\n", "网址", "  ", "点击率", "一级ID"},
                                   {"", "http://x/", "skipped", "0"}));
    // The one name gets the empty text, stored as two spaces, and "beyond" has no name to go with.
    // The new channel gets ID 4, after the three of the catalogue, and is read back by that ID
    // below.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {"类名"}, {"", "beyond"}));
    // The last row traces the first insert: the trimmed 网站名称 takes "" and becomes two spaces, 网址
    // takes its address, the blank name uses up "skipped", 点击率 takes "0", and 一级ID has no value
    // left and becomes two spaces. 二级ID was not named at all, so it stays NULL.
    EXPECT_EQ(m_catalogue.Rows(kSites),
              (QStringList{"1|1| |http://b/|7", "1|1|高|http://a/|12", "1|1| | |3",
                           "1|2|别处|http://a/|5", "  |<null>|  |http://x/|0"}));
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "类名" FROM "一级类" WHERE "ID" = 4)"), "  ");
    EXPECT_EQ(m_messages.Count(), 0);
}

// A name or address that starts with a byte-order mark (one or two) reads back as written,
// so the site can still be found, counted, renamed and deleted by the text the window shows.
TEST_F(StoreRecords, TextsStartingWithAByteOrderMarkRoundTripExactly) {
    // U+FEFF is three bytes in UTF-8, EF BB BF. A conversion that takes a leading mark for an
    // encoding sign drops it, and then the stored text no longer equals the one searched for.
    const QString bom(QChar(0xFEFF));
    for (const QString& address : {bom + "http://bom/", bom + bom + "http://bom2/"}) {
        const QString name = bom + QStringLiteral("名");
        ASSERT_TRUE(m_store->AddRecord(store::kSiteTable, {"一级ID", "二级ID", "网站名称", "网址"},
                                       {"3", "1", name, address}));
        QStringList values;
        const Query query = SiteByAddress(address);
        // The query is bound with the same text that was added, so finding the row tests the way
        // in, and comparing the values tests the way out.
        EXPECT_TRUE(m_store->GetRecords(query, {"网站名称", "网址"}, values));
        EXPECT_EQ(values, (QStringList{name, address}));
        int count = 0;
        EXPECT_TRUE(m_store->GetRecordCount(query, count));
        EXPECT_EQ(count, 1);
        QString read;
        EXPECT_TRUE(m_store->GetFieldValue(query, "网站名称", read));
        EXPECT_EQ(read, name);
        // The stored bytes are checked with hex() because a mark lost on both writing and reading
        // would go unnoticed in a round trip. EFBBBF is the mark, present once, and E694B9 is 改.
        EXPECT_TRUE(m_store->SetFieldValue(query, "网站名称", bom + "改"));
        EXPECT_EQ(
            m_catalogue.Scalar(R"(SELECT hex("网站名称") FROM "网址大全" WHERE "一级ID" = '3')"),
            "EFBBBFE694B9");
        // Deleting the row before the next round keeps a single site in channel 3, which the hex()
        // query relies on to pick the right one.
        EXPECT_TRUE(m_store->DeleteRecords(query));
        EXPECT_EQ(m_catalogue.Rows(kSites).size(), 4);
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(StoreRecords, ALongReadOfFewRepeatedAndManyDistinctShortTextsGivesEveryTextAsStored) {
    // More distinct short texts than a read decodes once, texts alike but for one byte or
    // their length, repeated IDs, an empty text and texts too long to be shared.
    std::string sql = R"(INSERT INTO "网址大全" VALUES )";
    for (int i = 0; i < 700; ++i) {
        if (i > 0) sql += ",";
        sql += "('" + std::to_string(i % 3) + "', '" + std::to_string(i % 7) + "', '" +
               (i % 50 == 0 ? std::string() : "名" + std::to_string(i)) + "', 'http://" +
               std::string(std::size_t(i % 20), 'w') + ".example/', " + std::to_string(i % 300) +
               ")";
    }
    m_catalogue.Exec(QString::fromStdString(sql + ";"));
    QStringList values;
    ASSERT_TRUE(m_store->GetRecords(Query(store::kSiteTable, "", "rowid"),
                                    {"一级ID", "二级ID", "网站名称", "网址", "点击率"}, values));
    QStringList rows;
    // The flat list is cut back into rows of five and joined as Rows() does, so the two lists can
    // be compared directly. This works because no NULL was inserted: GetRecords gives an empty
    // text for it, where Rows() shows "<null>".
    for (qsizetype i = 0; i + 5 <= values.size(); i += 5) rows.append(values.mid(i, 5).join('|'));
    EXPECT_EQ(rows, m_catalogue.Rows(kSites));
    EXPECT_EQ(rows.size(), 704);
}

TEST_F(StoreRecords, ClickCountsOrderNumerically) {
    // The counts are handed over as texts. Sorted as texts in descending order they would come out
    // as 9, 2, 100, 10; the expected 100, 10, 9, 2 needs them compared as numbers. Channel 2 and
    // section 5 are empty in the catalogue, so no other site mixes in.
    for (const char* clicks : {"9", "10", "2", "100"})
        ASSERT_TRUE(m_store->AddRecord(store::kSiteTable,
                                       {"一级ID", "二级ID", "网站名称", "点击率"},
                                       {"2", "5", QString("站%1").arg(clicks), clicks}));
    const Query query(store::kSiteTable, "\"二级ID\" = ?", "\"点击率\" DESC", {"5"});
    QStringList values;
    ASSERT_TRUE(m_store->GetRecords(query, {"点击率"}, values));
    EXPECT_EQ(values, (QStringList{"100", "10", "9", "2"}));

    // Raising 9 to 11 moves it above 10.
    ASSERT_TRUE(m_store->SetFieldValue(Query(store::kSiteTable, "\"网站名称\" = ?", "", {"站9"}),
                                       "点击率", "11"));
    ASSERT_TRUE(m_store->GetRecords(query, {"网站名称"}, values));
    EXPECT_EQ(values, (QStringList{"站100", "站9", "站10", "站2"}));
}

TEST_F(StoreRecords, NewIdsGrowAndAreNeverGivenAgain) {
    // The read-back after an add: the highest ID carrying the name is the new row.
    const Query byName(store::kChannelTable, "\"类名\" = ?", "\"ID\" DESC", {"新闻"});
    // The name 新闻 already belongs to channel 2, so a search by name finds two rows. Descending ID
    // puts the new one first, and GetFieldValue reads the first.
    ASSERT_TRUE(m_store->AddRecord(store::kChannelTable, {"类名"}, {"新闻"}));
    QString id;
    ASSERT_TRUE(m_store->GetFieldValue(byName, "ID", id));
    EXPECT_EQ(id, "4");

    // The row deleted is the one with the highest ID. Numbering by the highest ID present plus one
    // would give 4 again; the next channel must get 5, so that sites still carrying the old ID do
    // not end up under a new channel.
    ASSERT_TRUE(m_store->DeleteRecords(Query::WithId(store::kChannelTable, "\"ID\" = %d", 4)));
    ASSERT_TRUE(m_store->AddRecord(store::kChannelTable, {"类名"}, {"新闻"}));
    ASSERT_TRUE(m_store->GetFieldValue(byName, "ID", id));
    EXPECT_EQ(id, "5");
    EXPECT_EQ(m_catalogue.Rows(kChannels), (QStringList{"1|门户", "2|新闻", "3|工具", "5|新闻"}));
}

TEST_F(StoreRecords, GetRecordsKeepsWhatWasReadBeforeAMissingColumn) {
    QStringList values;
    // The read stops at the second field of the first row: 高 is already in the list and stays
    // there, while 网址 and the other two rows are not reached. A caller must not take the list of a
    // failed read for whole rows.
    EXPECT_FALSE(m_store->GetRecords(SitesOfSection("1"), {"网站名称", "没有", "网址"}, values));
    EXPECT_EQ(values, QStringList{"高"});
    EXPECT_EQ(m_messages.Texts(), QStringList{"数据库读取|读取失败"});

    // Without a row the column is never read.
    m_messages.Clear();
    // The same missing column does no harm when no row matches. The call succeeds and also clears
    // the 高 left by the failed read.
    EXPECT_TRUE(m_store->GetRecords(SitesOfSection("99"), {"网站名称", "没有"}, values));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(m_messages.Count(), 0);
}

// Every data-access failure: the operation's message, once, shown after its statement is
// finished (another store call made meanwhile works), nothing of the failed change stored,
// and the next operation works.
TEST(StoreFailures, EachFailureIsReportedOnceAfterTheStatementIsFinished) {
    // Stands in for a column size limit, and for a row that cannot be deleted.
    const QString guards = R"(
CREATE TRIGGER "名称过长_改" BEFORE UPDATE ON "网址大全" WHEN length(NEW."网站名称") > 40
    BEGIN SELECT RAISE(ABORT, 'too long'); END;
CREATE TRIGGER "名称过长_增" BEFORE INSERT ON "网址大全" WHEN length(NEW."网站名称") > 40
    BEGIN SELECT RAISE(ABORT, 'too long'); END;
CREATE TRIGGER "不许删" BEFORE DELETE ON "网址大全" WHEN OLD."网址" = 'http://c/'
    BEGIN SELECT RAISE(ABORT, 'kept'); END;
)";
    // One character over the limit of 40 in the triggers. SQLite's length() counts characters of a
    // text, not bytes, so the three bytes each of these takes in UTF-8 do not matter.
    const QString tooLong(41, QChar(u'长'));
    // run returns true when the operation went wrong by succeeding. The GetFieldValue cases also
    // return true when the value was not left empty, so the one EXPECT_FALSE in the loop checks
    // both.
    struct Case {
        const char* name;
        const char* setup;
        std::function<bool(CAdoDatabase&)> run;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"GetFieldValue of a missing column", "",
         [](CAdoDatabase& s) {
             QString v;
             return s.GetFieldValue(SiteByAddress("http://b/"), "没有", v) || !v.isEmpty();
         },
         "数据库读取|读取失败"},
        {"GetFieldValue of a NULL click count",
         R"(UPDATE "网址大全" SET "点击率" = NULL WHERE "网址" = 'http://b/';)",
         [](CAdoDatabase& s) {
             // A NULL counts as a failed read here, whereas GetRecords gives an empty text for it.
             QString v;
             return s.GetFieldValue(SiteByAddress("http://b/"), "点击率", v) || !v.isEmpty();
         },
         "数据库读取|读取失败"},
        {"GetRecords of a missing table", "",
         [](CAdoDatabase& s) {
             QStringList v;
             return s.GetRecords(Query("没有的表"), {"ID"}, v);
         },
         "数据库读取|读取失败"},
        {"GetRecordCount with a missing column", "",
         [](CAdoDatabase& s) {
             int n = 0;
             return s.GetRecordCount(Query(store::kSiteTable, "\"没有\" = ?", "", {"1"}), n);
         },
         "数据库读取|读取失败"},
        {"SetFieldValue of a missing column", "",
         [](CAdoDatabase& s) { return s.SetFieldValue(SiteByAddress("http://b/"), "没有", "x"); },
         "数据库写入|写入失败"},
        {"SetFieldValue with an empty field name", "",
         [](CAdoDatabase& s) { return s.SetFieldValue(SiteByAddress("http://b/"), "", "x"); },
         "数据库写入|写入失败"},
        {"SetFieldValue of a text too long", "",
         [&](CAdoDatabase& s) {
             return s.SetFieldValue(SiteByAddress("http://b/"), "网站名称", tooLong);
         },
         "数据库写入|写入失败"},
        {"SetFieldValues with a text too long after a good one", "",
         [&](CAdoDatabase& s) {
             return s.SetFieldValues(SiteByAddress("http://b/"), {"网址", "网站名称"},
                                     {"http://changed/", tooLong});
         },
         "数据库写入|写入失败"},
        {"AddRecord of a text too long", "",
         [&](CAdoDatabase& s) {
             return s.AddRecord(store::kSiteTable, {"网址", "网站名称"}, {"http://n/", tooLong});
         },
         "数据库插入|插入失败"},
        {"AddRecord of a missing column", "",
         [](CAdoDatabase& s) {
             return s.AddRecord(store::kSiteTable, {"网址", "没有"}, {"http://n/", "x"});
         },
         "数据库插入|插入失败"},
        {"AddRecord to a missing table", "",
         [](CAdoDatabase& s) { return s.AddRecord("没有的表", {"类名"}, {"x"}); },
         "数据库插入|插入失败"},
        {"DeleteRecords of rows one of which cannot go", "",
         [](CAdoDatabase& s) { return s.DeleteRecords(Query(store::kSiteTable)); },
         "数据库删除|删除失败"},
        {"DeleteRecords on a missing table", "",
         [](CAdoDatabase& s) { return s.DeleteRecords(Query("没有的表")); }, "数据库删除|删除失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own, made by one script: the rows, then the triggers, then
        // the case's setup. A change that slipped through in one case cannot affect the next.
        TempCatalogue catalogue(QString(kCatalogue) + guards + c.setup);
        auto store = catalogue.OpenStore();
        // Taken after the setup has run, so the NULL click count of that case belongs to the
        // expected state.
        const QStringList sites = catalogue.Rows(kSites);
        MessageRecorder messages;
        // Both flags start at the value that fails the test, so a reporter that was not called
        // cannot pass unnoticed.
        bool statementOpen = true;
        bool nestedWorked = false;
        SetStoreReporter([&](const QString& title, const QString& text) {
            // Given a null statement, sqlite3_next_stmt returns the first statement still prepared
            // on the connection, or null when there is none. It has to be asked before the nested
            // calls, which prepare statements of their own.
            statementOpen = sqlite3_next_stmt(store->Handle(), nullptr) != nullptr;
            int count = 0;
            // The count must already equal the old number of sites, so the failed change is undone
            // before the message appears. The channel added next is looked for after the failure
            // to show that it was stored for good.
            nestedWorked = store->GetRecordCount(Query(store::kSiteTable), count) &&
                           count == int(sites.size()) &&
                           store->AddRecord(store::kChannelTable, {"类名"}, {"提示时加的"});
            // The message goes on to the message box, where the recorder picks it up; without this
            // call messages.Texts() would stay empty.
            AfxMessageBox(nullptr, text, title, MB_OK);
        });

        EXPECT_FALSE(c.run(*store));
        EXPECT_EQ(messages.Texts(), QStringList{c.expected});
        EXPECT_FALSE(statementOpen);
        EXPECT_TRUE(nestedWorked);
        EXPECT_EQ(catalogue.Rows(kSites), sites);
        EXPECT_EQ(catalogue.Scalar(R"(SELECT count(*) FROM "一级类" WHERE "类名" = '提示时加的')"),
                  "1");

        EXPECT_TRUE(store->IsConnected());
        // The text is short and the address exists, so the triggers stay quiet. Together with the
        // insert below it shows the connection usable after the failure, with one more site and
        // still a single message.
        EXPECT_TRUE(store->SetFieldValue(SiteByAddress("http://b/"), "网站名称", "之后"));
        EXPECT_TRUE(store->AddRecord(store::kSiteTable, {"网址"}, {"http://after/"}));
        EXPECT_EQ(messages.Count(), 1);
        EXPECT_EQ(catalogue.Rows(kSites).size(), sites.size() + 1);
    }
}

// Other operations reconnect a dropped connection by themselves. The handle that is still null
// afterwards proves that the empty table name was refused before that step.
TEST_F(StoreRecords, AddRecordWithoutATableNameFailsSilentlyBeforeReconnecting) {
    m_store->DropConnection();
    EXPECT_FALSE(m_store->AddRecord("", {"类名"}, {"x"}));
    EXPECT_EQ(m_store->Handle(), nullptr);
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(m_catalogue.Rows(kChannels).size(), 3);
}

// Leading white space is skipped, one sign may follow, and digits count up to the first other
// character, so "7abc" gives 7 and "- 5" gives 0 because a space follows the sign. Numbers beyond
// the range of int stop at INT_MAX or INT_MIN instead of wrapping round.
TEST(StoreTextToInt, ReadsNumbersAsTheCLibraryDoes) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"12", 12},
        {"  \t\n42", 42},
        {"7abc", 7},
        {"abc", 0},
        {" ", 0},
        {"-5", -5},
        {"+8", 8},
        {"- 5", 0},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"１２", 0},  // full-width digits are no digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.expected) << c.text;
}
