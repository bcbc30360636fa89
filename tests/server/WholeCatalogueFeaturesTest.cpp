// The features that work on the whole catalogue through the store's bulk reads and batch
// writer (bookmark export and import, the link check's new addresses) do the same on a
// server as on a file.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "tests/server/EngineFixture.h"
#include "tidy/TidySites.h"

namespace {

// The three sites each name a first-level and a second-level row by an ID held as text, and no
// rowid is given. The counts of 3 further down come from these rows.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '新闻');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '搜索', '1'), (4, '国内', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '3', '百度', 'https://www.baidu.com/', 9),
    ('1', '3', '必应', 'https://cn.bing.com/', 4),
    ('2', '4', '新华网', 'http://www.news.cn/', 2);
)";

const QString kRows = NamedSitesSql("4");

}  // namespace

// One pass per engine fills its own slot of the three arrays, and the engines are compared only
// after the loop, once both slots are filled.
TEST(WholeCatalogueFeatures, ExportImportAndNewAddressesGiveTheSameOnBothEngines) {
    QTemporaryDir folder;
    QByteArray exported[2];
    QStringList imported[2];
    QStringList moved[2];
    for (const Place place : {Place::File, Place::Server}) {
        SCOPED_TRACE(place == Place::File ? "file" : "server");
        // The enum value is the array index, so the two places have to be 0 and 1.
        const int i = int(place);
        MessageRecorder messages;
        EngineCatalogue catalogue(place, kCatalogue);
        auto store = catalogue.OpenStore();

        // Both passes share one folder, so the index in the name keeps their files apart.
        const QString file = folder.filePath(QStringLiteral("bookmarks%1.html").arg(i));
        const bookmarks::ExportOutcome out = bookmarks::ExportBookmarkFile(*store, file);
        ASSERT_TRUE(out.Ok()) << out.Text().toStdString();
        EXPECT_EQ(out.Value().sites, 3);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The same file but for the time it was written.
        exported[i] = QString::fromUtf8(written.readAll())
                          .replace(QRegularExpression(R"((ADD_DATE|LAST_MODIFIED)="\d+")"), "\\1")
                          .toUtf8();

        // A second catalogue on the same engine, without the seed rows, so all three imported
        // sites count as new.
        EngineCatalogue empty(place, "");
        auto into = empty.OpenStore();
        const bookmarks::ImportOutcome in = bookmarks::ImportBookmarkFile(*into, file);
        ASSERT_EQ(in.Code(), bookmarks::ImportStatus::Imported);
        EXPECT_EQ(in.Value().newSites, 3);
        imported[i] = empty.Rows(kRows);

        const QString bing = catalogue.Scalar(
            R"(SELECT rowid FROM "网址大全" WHERE "网址" = 'https://cn.bing.com/')");
        // This runs after the export, so the file imported above still held the old address.
        ASSERT_TRUE(tidy::SetAddresses(*store, {{bing.toLongLong(), "https://www.bing.com/"}}));
        moved[i] = catalogue.Rows(kRows);
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    // The dates were cut first: ADD_DATE="123" becomes a bare ADD_DATE, and all other bytes must
    // match.
    EXPECT_EQ(exported[1], exported[0]);
    EXPECT_EQ(imported[1], imported[0]);
    // Two empty lists would also be equal, so the size is checked as well.
    EXPECT_EQ(imported[0].size(), 3);
    EXPECT_EQ(moved[1], moved[0]);
    // Only the address differs from the seed row; the names and the click count of 4 stay.
    EXPECT_TRUE(moved[0].contains("门户|搜索|必应|https://www.bing.com/|4"));
}
