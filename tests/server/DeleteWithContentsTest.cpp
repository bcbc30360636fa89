// Deleting many sites at once, and a channel or section with everything under it, on both
// engines: one transaction each, so that a failure halfway leaves every record in place.
#include <functional>

#include "store/Catalogue.h"
#include "tests/server/EngineFixture.h"

namespace {

// "门户" holds two sections and a site filed under a section it no longer has; "新闻" shares
// one site's name and address with "门户".
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (5, '门户'), (2, '新闻');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '综合', '5'), (1, '搜索', '5'), (4, '要闻', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('5', '3', '甲', 'http://a/', 7),
    ('5', '3', '乙', 'http://b/', 6),
    ('5', '1', '丙', 'http://c/', 5),
    ('5', '9', '失所', 'http://lost/', 4),
    ('2', '4', '甲', 'http://a/', 3),
    ('2', '4', '丁', 'http://d/', 2);
)";

// The first column tells channels, sections and sites apart in one list, as in "c|5|门户|" or
// "w|5|3|甲". The IDs are cast because the columns of a UNION must agree in type on the server, and
// the sites hold their IDs as text.
const char kEverything[] = R"(
SELECT 'c', CAST("ID" AS TEXT), "类名", '' FROM "一级类" UNION ALL
SELECT 's', CAST("ID" AS TEXT), "类名", "一级ID" FROM "二级类" UNION ALL
SELECT 'w', "一级ID", "二级ID", "网站名称" FROM "网址大全" ORDER BY 1, 2, 3, 4)";

class DeleteWithContents : public EngineStoreTest {
protected:
    DeleteWithContents() : EngineStoreTest(kCatalogue) {}

    QStringList Everything() const { return m_catalogue.Rows(kEverything); }
    // The expected rows are today's rows less the named ones, so it has to be called before the
    // deletion. A named row that is not there fails the test, and removeOne takes a single copy,
    // so duplicates stay visible.
    QStringList Without(const QStringList& gone) const {
        QStringList rows = Everything();
        for (const QString& row : gone) EXPECT_TRUE(rows.removeOne(row)) << row.toStdString();
        return rows;
    }
};

// Channel 5 has the sections 3 and 1 and four sites. Deleting section 3 takes 甲 and 乙; deleting
// the channel then takes section 1, 丙 and the site filed under the nonexistent section 9. The
// other 甲, in channel 2, must survive both.
TEST_P(DeleteWithContents, TakesEverythingUnderItAndNothingElse) {
    int sections = 0;
    int sites = 0;
    ASSERT_TRUE(m_words.CountChannelContents(5, sections, sites));
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(sites, 4);  // the site without its section goes with its channel

    const QStringList afterSection = Without({"s|3|综合|5", "w|5|3|甲", "w|5|3|乙"});
    ASSERT_TRUE(m_words.DeleteSectionWithContents(5, 3));
    EXPECT_EQ(Everything(), afterSection);

    const QStringList afterChannel = Without({"c|5|门户|", "s|1|搜索|5", "w|5|1|丙", "w|5|9|失所"});
    ASSERT_TRUE(m_words.DeleteChannelWithContents(5));
    EXPECT_EQ(Everything(), afterChannel);
    EXPECT_EQ(m_messages.Count(), 0);
}

// A false result alone does not say whether the write failed or found nothing. ChangedNothing
// tells the two apart, and no message may appear when there was nothing to delete.
TEST_P(DeleteWithContents, WhatIsGoneAlreadyChangesNothingWithoutAWord) {
    const QByteArray before = m_catalogue.Snapshot();
    EXPECT_FALSE(m_words.DeleteChannelWithContents(99));
    EXPECT_TRUE(m_words.ChangedNothing());
    // A section is looked for under its own channel.
    EXPECT_FALSE(m_words.DeleteSectionWithContents(2, 3));
    EXPECT_TRUE(m_words.ChangedNothing());
    EXPECT_EQ(m_catalogue.Snapshot(), before);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_P(DeleteWithContents, AFailureHalfwayLeavesEveryRecordInPlace) {
    // The order matters: the faults below strike at 丙, the second key, when 甲 has already been
    // written and has to be rolled back.
    const QList<Catalogue::SiteKey> keys = {{"甲", "http://a/", "5", "3"},
                                            {"丙", "http://c/", "5", "1"},
                                            {"丁", "http://d/", "2", "4"}};
    // Each case names the row at which the fault strikes, the write that runs into it, and the one
    // message expected, as title and text joined by a bar.
    const struct {
        const char* name;
        const char* kind;
        const char* table;
        const char* column;
        const char* value;
        std::function<bool(Catalogue&)> write;
        const char* message;
    } cases[] = {
        {"a channel's section after its sites", "DELETE", "二级类", "类名", "搜索",
         [](Catalogue& c) { return c.DeleteChannelWithContents(5); }, "数据库删除|删除失败"},
        {"a section's second site", "DELETE", "网址大全", "网站名称", "乙",
         [](Catalogue& c) { return c.DeleteSectionWithContents(5, 3); }, "数据库删除|删除失败"},
        {"the second of many sites deleted", "DELETE", "网址大全", "网站名称", "丙",
         [&](Catalogue& c) {
             int gone = 0;
             return c.DeleteSites(keys, gone);
         },
         "数据库删除|删除失败"},
        {"the second of many sites moved", "UPDATE", "网址大全", "网站名称", "丙",
         [&](Catalogue& c) { return c.MoveSites(keys, 2, 4); }, "数据库写入|写入失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a catalogue of its own, because an injected fault stays in place and
        // would strike in the next case too.
        EngineCatalogue catalogue(GetParam(), kCatalogue);
        std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
        Catalogue words(store.get());
        // Setting the fault before the snapshot does not disturb the comparison: on the file it is
        // a temporary trigger outside the catalogue's file, and on the server the snapshot holds
        // rows, not triggers.
        catalogue.FailAt(*store, c.kind, c.table, c.column, c.value);
        const QByteArray before = catalogue.Snapshot();
        // The recorder belongs to the fixture and is shared by all the cases, so each one starts
        // it empty.
        m_messages.Clear();
        EXPECT_FALSE(c.write(words));
        EXPECT_EQ(catalogue.Snapshot(), before);
        EXPECT_EQ(m_messages.Texts(), QStringList{c.message});
    }
}

TEST_P(DeleteWithContents, ManySitesGoTogetherAndAGoneOneIsCounted) {
    // With its IDs a key takes its own section's records only; the gone one is passed over.
    const QStringList after = Without({"w|5|3|甲", "w|2|4|丁"});
    // Starts at -1, so the 1 expected below can come only from DeleteSites.
    int gone = -1;
    // 甲 with the same address is in section 3 and in section 4; the key names section 3, so the
    // other record stays. The missing 无 does not turn the call into a failure or stop 丁, which
    // comes after it.
    ASSERT_TRUE(m_words.DeleteSites({{"甲", "http://a/", "5", "3"},
                                     {"无", "http://none/", "5", "3"},
                                     {"丁", "http://d/", "2", "4"}},
                                    gone));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(Everything(), after);
    EXPECT_EQ(m_messages.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, DeleteWithContents,
                         testing::Values(Place::File, Place::Server), EngineName);

}  // namespace
