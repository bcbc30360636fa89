// The duplicate finder on real catalogue files: which sites count as one address, and what a
// merge writes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "store/AdoDatabase.h"
#include "store/CatalogueNotifier.h"
#include "tests/support/Fixtures.h"
#include "tidy/Duplicates.h"

namespace {

// Channels 1 and 2; sections 1, 2 (channel 1) and 3 (channel 2).
const char kDuplicatesSql[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '甲'), (2, '乙');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '甲一', '1'), (2, '甲二', '1'), (3, '乙一', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', 'Example', 'http://example.com/', 5),
    ('1', '2', 'EXAMPLE', 'HTTP://Example.COM', 7),
    ('2', '3', 'bare', 'example.com/', 1),
    ('2', '3', 'secure', 'https://example.com/', 3),
    ('1', '1', 'path', 'http://example.com/Docs/', 2),
    ('1', '2', 'PATH', 'http://example.com/docs', 4),
    ('2', '3', 'path again', 'http://EXAMPLE.com/Docs', 6),
    ('1', '1', 'query', 'http://q.example/?a=B', 1),
    ('1', '1', 'other query', 'http://q.example/?a=b', 1),
    ('2', '3', 'alone', 'http://alone.example/', 9);
)sql";

QStringList GroupLines(const QList<tidy::DuplicateGroup>& groups) {
    QStringList lines;
    for (const tidy::DuplicateGroup& group : groups) {
        QStringList names;
        for (const tidy::Site& site : group.sites) names.append(site.name);
        lines.append(group.key + " = " + names.join(", "));
    }
    return lines;
}

}  // namespace

class Duplicates : public ::testing::Test {
protected:
    Duplicates()
        : m_catalogue(QString::fromUtf8(kDuplicatesSql)), m_store(m_catalogue.OpenStore()) {}

    TempCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
    MessageRecorder m_messages;
};

TEST_F(Duplicates, SchemeAndHostInAnyCaseAndATrailingSlashMakeOneAddress) {
    QList<tidy::DuplicateGroup> groups;
    ASSERT_TRUE(tidy::FindDuplicates(*m_store, groups));
    // Most clicked first, within a group and among the groups; the path and query keep their
    // case, and https is another address than http.
    EXPECT_EQ(GroupLines(groups), (QStringList{"http://example.com = EXAMPLE, Example, bare",
                                               "http://example.com/Docs = path again, path"}));
    EXPECT_EQ(groups[0].sites[2].address, "example.com/");  // the stored address unchanged
    EXPECT_EQ(tidy::GroupClicks(groups[0]), 13);
}

TEST_F(Duplicates, AMergeKeepsThePickedSiteWithTheGroupsClicksInOneTransaction) {
    QList<tidy::DuplicateGroup> groups;
    ASSERT_TRUE(tidy::FindDuplicates(*m_store, groups));
    const tidy::Site picked = groups[0].sites[2];  // "bare", in section 3
    QSignalSpy commits(m_store->Notifier(), &CatalogueNotifier::changed);

    ASSERT_TRUE(tidy::MergeDuplicates(*m_store, groups[0], picked.id));

    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率"
                                  FROM "网址大全" WHERE "网址" LIKE '%example.com%'
                                  AND "网址" NOT LIKE '%Docs%' AND "网址" NOT LIKE '%docs%')"),
              (QStringList{"2|3|bare|example.com/|13", "2|3|secure|https://example.com/|3"}));
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "8");
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(Duplicates, AMergeWhoseKeptSiteIsGoneWritesNothing) {
    QList<tidy::DuplicateGroup> groups;
    ASSERT_TRUE(tidy::FindDuplicates(*m_store, groups));
    // Another program deletes the site the user is about to keep.
    m_catalogue.Exec(
        QStringLiteral(R"(DELETE FROM "网址大全" WHERE rowid = %1)").arg(groups[1].sites[0].id));
    const QStringList before = m_catalogue.Rows(R"(SELECT * FROM "网址大全")");

    EXPECT_FALSE(tidy::MergeDuplicates(*m_store, groups[1], groups[1].sites[0].id));
    EXPECT_FALSE(tidy::MergeDuplicates(*m_store, groups[1], 12345));  // not of the group
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT * FROM "网址大全")"), before);
}
