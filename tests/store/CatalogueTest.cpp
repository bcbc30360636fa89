// The catalogue's vocabulary over a real catalogue file: the selections the window makes
// and the changes it asks for, with the record operations' results and messages.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "store/CatalogueNotifier.h"
#include "store/StoreNames.h"
#include "tests/support/Fixtures.h"

namespace {

// Two channels are called "重名"; records are written out of the order of their IDs.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (5, '门户'), (2, '新闻'), (7, '重名'), (8, '重名');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '综合', '5'), (1, '搜索', '5'), (4, '要闻', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('5', '3', '中', 'http://b/', 7),
    ('5', '3', '高', 'http://a/', 12),
    ('5', '3', '低', 'http://c_d/', 3),
    ('2', '4', '高', 'http://a/', 5),
    ('2', '4', '满', 'http://max/', 2147483647),
    ('2', '4', '空', 'http://null/', NULL);
)";

// The rowid order is the order of insertion, so tests can pick a record by index: [0] is 中, [1] is
// 高 of section 3, [3] is 高 of section 4, and last() is the newest.
const char kSites[] =
    R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY rowid)";

// The ID goes into the text because two channels share the name 重名 and could not be told apart
// without it.
QStringList Names(const QList<Catalogue::Category>& categories) {
    QStringList names;
    for (const Catalogue::Category& c : categories)
        names.append(QString::number(c.id) + ":" + c.name);
    return names;
}

QStringList Names(const QList<Catalogue::Site>& sites) {
    QStringList names;
    for (const Catalogue::Site& s : sites)
        names.append(s.name + "|" + s.address + "|" + s.channelId + "|" + s.sectionId);
    return names;
}

// The order of the members matters: the store opens the file and the catalogue holds a plain
// pointer to the store, so each must be built after, and destroyed before, what it uses. The
// recorder comes last and therefore sees only what happens once the store is open.
class CatalogueWords : public testing::Test {
protected:
    TempCatalogue m_file{kCatalogue};
    std::unique_ptr<CAdoDatabase> m_store = m_file.OpenStore();
    Catalogue m_catalogue{m_store.get()};
    MessageRecorder m_messages;
};

}  // namespace

// Categories come by ascending ID although they were inserted as 5, 2, 7, 8. Sites come by falling
// click count: 12, 7, 3.
TEST_F(CatalogueWords, ReadsChannelsSectionsAndSitesInTheWindowsOrder) {
    QList<Catalogue::Category> categories;
    ASSERT_TRUE(m_catalogue.ReadChannels(categories));
    EXPECT_EQ(Names(categories), QStringList({"2:新闻", "5:门户", "7:重名", "8:重名"}));
    ASSERT_TRUE(m_catalogue.ReadSections(5, categories));
    EXPECT_EQ(Names(categories), QStringList({"1:搜索", "3:综合"}));

    QList<Catalogue::Site> sites;
    ASSERT_TRUE(m_catalogue.ReadSites(Catalogue::SectionSites(5, 3), sites));
    EXPECT_EQ(Names(sites),
              QStringList({"高|http://a/|5|3", "中|http://b/|5|3", "低|http://c_d/|5|3"}));
    // Starts at -1 so that a count left unwritten cannot pass. The 3 includes the record whose
    // click count is NULL.
    int count = -1;
    ASSERT_TRUE(m_catalogue.CountSectionSites(2, 4, count));
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(m_catalogue.CountChannelsNamed("重名", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(CatalogueWords, TheSearchMatchesNameOrAddressExactlyOrContainedMostClickedFirst) {
    using F = Catalogue::SearchField;
    using M = Catalogue::SearchMatch;
    struct Case {
        F field;
        M match;
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {F::Name, M::Exact, "高", {"高", "高"}},
        {F::Name, M::Exact, "高 ", {}},
        {F::Address, M::Exact, "http://a/", {"高", "高"}},
        {F::Address, M::Contains, "c_d", {"低"}},
        // The typed text keeps its wildcards: "_" stands for any one character.
        {F::Address, M::Contains, "c_", {"低"}},
        {F::Address, M::Contains, "http://_/", {"高", "中", "高"}},
        {F::Name, M::Contains, "%", {"满", "高", "中", "高", "低", "空"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QList<Catalogue::Site> sites;
        ASSERT_TRUE(m_catalogue.ReadSites(Catalogue::SiteSearch(c.field, c.match, c.text), sites));
        QStringList names;
        for (const Catalogue::Site& s : sites) names.append(s.name);
        EXPECT_EQ(names, c.names);
    }
}

// The new IDs follow from the highest ever given: channel 8 was deleted but still counts, so 9
// comes next; sections reach 4, so 5; six sites exist, so 7.
TEST_F(CatalogueWords, AddsGiveTheIdThatTheReadBackByNameFinds) {
    m_file.Exec(R"(DELETE FROM "一级类" WHERE "ID" = 8)");  // the highest ID is never reused
    qint64 channel = 0, section = 0, site = 0;
    ASSERT_TRUE(m_catalogue.AddChannel("重名", channel));
    ASSERT_TRUE(m_catalogue.AddSection(int(channel), "", section));
    ASSERT_TRUE(m_catalogue.AddSite(int(channel), int(section), "新站", "http://new/", site));
    EXPECT_EQ(channel, 9);
    EXPECT_EQ(section, 5);
    EXPECT_EQ(site, 7);
    QString readBack;
    // Channels 7 and 9 are both called 重名 now. Sorting by descending ID makes the read take the
    // newest, which must agree with the ID that AddChannel returned.
    ASSERT_TRUE(
        m_store->GetFieldValue(Query(store::kChannelTable, "\"类名\" = ?", "\"ID\" DESC", {"重名"}),
                               store::kFieldId, readBack));
    EXPECT_EQ(readBack, "9");
    // The empty section name reads back as two spaces here, whereas ModifySite with an empty name,
    // tested further down, leaves one.
    EXPECT_EQ(m_file.Scalar(R"(SELECT "一级ID" || '|' || "类名" FROM "二级类" WHERE "ID" = 5)"),
              "9|  ");  // an empty name is stored as AddRecord stores it
    // A new site starts with 0 clicks.
    EXPECT_EQ(m_file.Rows(kSites).last(), "9|5|新站|http://new/|0");
}

// The order of the steps carries the test. Once channel 8 is renamed, name and ID no longer match
// together, so the same call fails. Only channel 7 is then still called 重名, so the deletion by
// name spares 8; done first, it would have had both to choose from.
TEST_F(CatalogueWords, ChannelsAreFoundByNameAndTheItemsIdSectionsById) {
    ASSERT_TRUE(m_catalogue.RenameChannel("重名", 8, "改名"));
    EXPECT_FALSE(m_catalogue.RenameChannel("重名", 8, "再改"));  // no such record: no message
    ASSERT_TRUE(m_catalogue.DeleteChannel("重名", 0));           // without an ID: by name
    ASSERT_TRUE(m_catalogue.RenameSection(1, "搜"));
    ASSERT_TRUE(m_catalogue.DeleteSection(3));
    EXPECT_EQ(m_file.Rows(R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")"),
              QStringList({"2|新闻", "5|门户", "8|改名"}));
    EXPECT_EQ(m_file.Rows(R"(SELECT "ID", "类名" FROM "二级类" ORDER BY "ID")"),
              QStringList({"1|搜", "4|要闻"}));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

// A key holds name, address, channel ID and section ID. With the IDs "2" and "4" only row 3
// changes, although row 1 has the same name and address.
TEST_F(CatalogueWords, ASiteKeyWithIdsStaysInItsSectionOneWithoutReachesEveryCopy) {
    ASSERT_TRUE(m_catalogue.ModifySite({"高", "http://a/", "2", "4"}, "改", "http://z/"));
    EXPECT_EQ(m_file.Rows(kSites)[3], "2|4|改|http://z/|5");
    EXPECT_EQ(m_file.Rows(kSites)[1], "5|3|高|http://a/|12");
    // With both IDs empty, name and address alone select the record.
    ASSERT_TRUE(m_catalogue.ModifySite({"中", "http://b/", "", ""}, "", "http://b2/"));
    EXPECT_EQ(m_file.Rows(kSites)[0], "5|3| |http://b2/|7");
    m_file.Exec(R"(INSERT INTO "网址大全" VALUES ('9', '9', '高', 'http://a/', 1))");
    ASSERT_TRUE(m_catalogue.DeleteSite({"高", "http://a/", "", ""}));
    EXPECT_EQ(m_file.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "网址" = 'http://a/')"), "0");
    EXPECT_FALSE(m_catalogue.ModifySite({"无", "http://none/", "", ""}, "x", "y"));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(CatalogueWords, AClickCountsOnlyForAnAddressOfOneRecord) {
    struct Case {
        const char* address;
        bool counted;
        const char* clicks;  // afterwards, of the address's first record
        QStringList messages;
    };
    const Case cases[] = {
        {"http://b/", true, "8", {}},
        {"http://a/", false, "12", {}},  // two records share it
        {"http://none/", false, "", {}},
        {"http://max/", true, "2147483647", {}},  // never past the largest count
        {"http://null/", false, "<null>", {"数据库读取|读取失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The recorder lives through the whole loop, so messages of the case before must go first.
        m_messages.Clear();
        EXPECT_EQ(m_catalogue.CountClick(c.address), c.counted);
        const QStringList clicks = m_file.Rows(
            QStringLiteral(
                R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = '%1' ORDER BY "点击率" DESC)")
                .arg(c.address));
        // value(0) gives an empty string for an empty list, which is what the case without a
        // record expects.
        EXPECT_EQ(clicks.value(0), c.clicks);
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// A catalogue over a closed store and one without a store must act alike, up to the notifier,
// which only the one with a store has.
TEST_F(CatalogueWords, WithoutAConnectionEveryWordIsFalseAndSilent) {
    m_store->Close();
    Catalogue none(nullptr);
    for (Catalogue* catalogue : {&m_catalogue, &none}) {
        QList<Catalogue::Category> categories;
        // Set to -1 to show that a failed AddChannel still resets its output to 0.
        qint64 id = -1;
        EXPECT_FALSE(catalogue->ReadChannels(categories));
        EXPECT_FALSE(catalogue->AddChannel("x", id));
        EXPECT_EQ(id, 0);
        EXPECT_FALSE(catalogue->CountClick("http://b/"));
        EXPECT_FALSE(catalogue->DeleteSite({"中", "http://b/", "", ""}));
    }
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    EXPECT_EQ(none.Notifier(), nullptr);
    EXPECT_NE(m_catalogue.Notifier(), nullptr);
}
