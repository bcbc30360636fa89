// The quick-find index read from a real catalogue file: made in a worker thread while the
// rows are read, a slice at a time, and delivered with the changes told of meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "find/QuickFindCatalogue.h"
#include "store/AdoDatabase.h"
#include "store/EverySite.h"
#include "tests/support/Fixtures.h"

namespace {

// More rows than one hand-over to the worker holds, with Chinese names, equal click
// counts, an ID that is not a plain number and a name that is not valid UTF-8.
const char kSites[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
    "INSERT INTO \"网址大全\" SELECT CAST(i % 7 AS TEXT), CAST(i % 13 AS TEXT), "
    "'网站' || i || CASE i % 3 WHEN 0 THEN '长安' ELSE 'Ｗeb' END, "
    "'http://s' || i || '.example/', i % 50 FROM n;"
    "INSERT INTO \"网址大全\" VALUES ('x7', '08', CAST(X'E7BD91FF' AS TEXT), 'http://bad/', 49);";

// The index as a query sees it.
struct Seen {
    std::vector<qint64> ids;
    QStringList texts;
    std::vector<int> clicks;
    bool operator==(const Seen&) const = default;
};

Seen See(const QuickFindIndex& index) {
    Seen seen;
    for (QuickFindIndex::Slot slot : index.Order()) {
        seen.ids.push_back(index.Id(slot));
        seen.texts << index.Name(slot).toString() << index.Address(slot).toString()
                   << index.ChannelId(slot) << index.SectionId(slot);
        seen.clicks.push_back(index.Clicks(slot));
    }
    for (const char16_t* typed : {u"wz", u"changan", u"ｗｅｂ 99", u"网"})
        for (QuickFindIndex::Slot slot : index.Find(typed)) seen.ids.push_back(index.Id(slot));
    return seen;
}

bool WaitFor(const QuickFindCatalogue& catalogue) {
    for (QDeadlineTimer deadline(30'000); catalogue.IsBuilding() && !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return !catalogue.IsBuilding();
}

class QuickFindCatalogueTest : public testing::Test {
protected:
    TempCatalogue m_file{QString::fromUtf8(kSites)};
    std::unique_ptr<CAdoDatabase> m_store = m_file.OpenStore();
};

TEST_F(QuickFindCatalogueTest, WorkerMakesTheIndexTheSameThreadWould) {
    // Every row added on this thread, one by one.
    QuickFindIndex expected;
    expected.BeginLoad();
    ASSERT_TRUE(ReadEverySite(*m_store, [&](const SiteRowView& row) {
        expected.AddUtf8(row.rowId, row.channelId, row.sectionId, row.name, row.address,
                         row.clicks);
    }));
    expected.EndLoad();
    ASSERT_EQ(expected.Count(), 9001);

    QuickFindCatalogue loaded(m_store.get());
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(See(loaded.Index()), See(expected));

    QuickFindCatalogue background(m_store.get());
    background.SetForegroundRows(0);
    int calls = 0;
    background.LoadInBackground([&](bool read) {
        EXPECT_TRUE(read);
        ++calls;
    });
    EXPECT_TRUE(background.IsBuilding());
    EXPECT_FALSE(background.IsLoaded());
    ASSERT_TRUE(WaitFor(background));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(background.IsLoaded());
    EXPECT_EQ(See(background.Index()), See(expected));
}

TEST_F(QuickFindCatalogueTest, ChangesWhileTheIndexIsMadeAreInTheDeliveredOne) {
    QuickFindCatalogue catalogue(m_store.get());
    ASSERT_TRUE(catalogue.Load());
    catalogue.SetForegroundRows(0);
    catalogue.LoadInBackground([](bool) {});
    // Made in the store while its rows are still read, and told of: the index in use
    // follows at once, the one delivered has them as the store has them.
    m_file.Exec(
        u"INSERT INTO \"网址大全\" VALUES ('1', '2', '网易', 'http://www.163.com/', 0);"
        "UPDATE \"网址大全\" SET \"网站名称\" = '搜狐', \"网址\" = 'http://www.sohu.com/' "
        "WHERE rowid = 1;"
        "DELETE FROM \"网址大全\" WHERE rowid = 3;"_qs);
    catalogue.SiteAdded(9002, u"1"_qs, u"2"_qs, u"网易"_qs, u"http://www.163.com/"_qs);
    catalogue.SiteModified(u"1"_qs, u"1"_qs, u"网站1Ｗeb"_qs, u"http://s1.example/"_qs, u"搜狐"_qs,
                           u"http://www.sohu.com/"_qs);
    catalogue.SitesDeleted(QString(), QString(), u"网站3长安"_qs, u"http://s3.example/"_qs);
    const auto followed = [](const QuickFindIndex& index) {
        EXPECT_EQ(index.Find(u"wangyi").size(), 1u);
        EXPECT_EQ(index.Find(u"souhu").size(), 1u);
        EXPECT_TRUE(index.Find(u"s1.example/").empty());
        EXPECT_TRUE(index.Find(u"s3.example/").empty());
        EXPECT_EQ(index.Count(), 9001);
    };
    ASSERT_TRUE(catalogue.IsReading());
    followed(catalogue.Index());
    ASSERT_TRUE(WaitFor(catalogue));
    followed(catalogue.Index());
    QuickFindCatalogue fresh(m_store.get());
    ASSERT_TRUE(fresh.Load());
    EXPECT_EQ(See(catalogue.Index()), See(fresh.Index()));

    // A newer load makes the older one void: only the newer one is delivered.
    int first = 0, second = 0;
    catalogue.LoadInBackground([&](bool) { ++first; });
    catalogue.LoadInBackground([&](bool) { ++second; });
    ASSERT_TRUE(WaitFor(catalogue));
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A small catalogue is ready at once.
    catalogue.SetForegroundRows(10'000);
    catalogue.LoadInBackground([&](bool) { ++second; });
    EXPECT_FALSE(catalogue.IsBuilding());
    EXPECT_EQ(second, 2);
    EXPECT_EQ(See(catalogue.Index()), See(fresh.Index()));
}

}  // namespace
