// The bookmark import and export, the browser import and what they remember do the same on
// a server catalogue as on a file: every case of the table runs on both engines.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "browsers/BrowserImport.h"
#include "model/Settings.h"
#include "tests/server/EngineFixture.h"
#include "tests/support/Files.h"

using namespace bookmarks;

namespace {

// The two 百度 addresses differ only in the closing slash, and the section "工具 / 编辑" has a name that
// the export splits into nested folders. The cases below rely on both.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '书签工具栏');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '搜索', '1'), (4, '工具 / 编辑', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '3', '百度', 'https://www.baidu.com/', 9),
    ('1', '3', '百度二', 'https://www.baidu.com', 4),
    ('2', '4', '编辑器', 'https://edit.example/', 2);
)";

// The numbers are columns of the selection: channel, section, address, then name.
const QString kRows = NamedSitesSql("1, 2, 4, 3");

// One case of the table. The function does the work and its own checks; the rows are compared
// afterwards by the test body, whatever their order.
struct Case {
    const char* name;
    // Runs on the catalogue (made from kCatalogue) in folder; the rows afterwards.
    std::function<void(EngineCatalogue&, CAdoDatabase&, const QDir&)> run;
    QStringList rows;
};

// The sites of kCatalogue as NamedSitesSql gives them. A case that adds nothing ends with exactly
// these, and the others append what they brought.
const QStringList kStart = {"书签工具栏|工具 / 编辑|编辑器|https://edit.example/|2",
                            "门户|搜索|百度二|https://www.baidu.com|4",
                            "门户|搜索|百度|https://www.baidu.com/|9"};

std::vector<Case> Cases() {
    return {
        {"ABrowsersFileGivesOneSitePerAddress",
         [](EngineCatalogue&, CAdoDatabase& store, const QDir& dir) {
             WriteFile(dir.filePath("b.html"), R"(<DL><p><DT><H3>Web</H3><DL><p>
                 <DT><H3>Web</H3><DL><p><DT><H3>前端</H3><DL><p>
                   <DT><A HREF="https://fe.example/" TAGS="x">FE</A>
                   <HR><DT><A HREF="https://WWW.BAIDU.COM/">百度</A></DL><p></DL><p>
                 <DT><A HREF="https://fe.example">FE again</A>
                 <DT><A HREF="https://cut.exa)");
             const ImportOutcome outcome = ImportBookmarkFile(store, dir.filePath("b.html"));
             ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << outcome.Text().toStdString();
             EXPECT_EQ(ImportSummaryLine("b", outcome.Value()),
                       "已导入 b：新建频道 1 个，栏目 1 个，网站 1 个；已在目录中 2 个，非网页地址 "
                       "0 个；分隔线 1 个；标签和关键字未导入 1 个；文件不完整：最后一个完整的书签"
                       "之后的内容未导入");
             // Again: what the file brought is remembered.
             EXPECT_EQ(ImportBookmarkFile(store, dir.filePath("b.html")).Value().remembered, 3);
         },
         kStart + QStringList{"Web|Web / 前端|FE|https://fe.example/|0"}},
        {"OurExportWritesTheBrowsersFoldersAndComesBackRowForRow",
         [](EngineCatalogue& catalogue, CAdoDatabase& store, const QDir& dir) {
             // The round trip: export, empty the catalogue, import the same file. The result must
             // equal kStart, click counts included, so the counts have to travel in the file.
             const QString file = dir.filePath("ours.html");
             ASSERT_TRUE(ExportBookmarkFile(store, file).Ok());
             QFile written(file);
             ASSERT_TRUE(written.open(QIODevice::ReadOnly));
             const QByteArray bytes = written.readAll();
             EXPECT_TRUE(bytes.contains("PERSONAL_TOOLBAR_FOLDER=\"true\">书签工具栏</H3>"));
             // The section "工具 / 编辑" is written as a folder 工具 of its own, as a browser would nest
             // it, and the import has to join the names again.
             EXPECT_TRUE(bytes.contains(">工具</H3>")) << bytes.constData();
             // Sent past the store, so the program does not see these deletions as its own. Sites
             // go first, then sections, then channels.
             catalogue.Exec(
                 R"(DELETE FROM "网址大全"; DELETE FROM "二级类"; DELETE FROM "一级类";)");
             const ImportOutcome outcome = ImportBookmarkFile(store, file);
             ASSERT_EQ(outcome.Code(), ImportStatus::Imported);
             // Both 百度 rows count as new here, although in a browser's file two such addresses
             // give one site.
             EXPECT_EQ(outcome.Value().newSites, 3);
         },
         kStart},
        {"AProfileImportsOnceAndIsRememberedThere",
         [](EngineCatalogue& catalogue, CAdoDatabase& store, const QDir& dir) {
             // The folder handed over is the one above the profiles; last_used leads from it to
             // the profile in Default.
             WriteFile(dir.filePath("chromium/Local State"),
                       R"({"profile": {"last_used": "Default"}})");
             // One of the three addresses is in the catalogue already, so the first import brings
             // 2 new sites. They lie directly in the bookmark bar, without a folder to name a
             // section, and are filed under 未分类.
             WriteFile(dir.filePath("chromium/Default/Bookmarks"),
                       R"({"roots": {"bookmark_bar": {"type": "folder", "children": [
                       {"type": "url", "name": "百度", "url": "https://www.baidu.com/"},
                       {"type": "url", "name": "新的", "url": "https://new.example/"},
                       {"type": "url", "name": "删掉的", "url": "https://gone.example/"}]}}})");
             const browsers::ProfileChoice chosen =
                 browsers::ProfileInFolder(browsers::Browser::Chromium, dir.filePath("chromium"));
             ASSERT_TRUE(chosen) << chosen.Text().toStdString();
             const browsers::BrowserProfile& profile = chosen.Value();
             ImportOutcome outcome = browsers::ImportProfiles(store, {profile});
             ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << outcome.Text().toStdString();
             EXPECT_EQ(outcome.Value().newSites, 2);
             // The site is removed behind the program's back. The second import must still
             // remember all 3 addresses and not bring this one back, so the expected rows add 新的
             // alone.
             catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "网站名称" = '删掉的')");
             outcome = browsers::ImportProfiles(store, {profile});
             EXPECT_EQ(outcome.Value().remembered, 3);
             EXPECT_EQ(outcome.Value().newSites, 0);
         },
         kStart + QStringList{"书签工具栏|未分类|新的|https://new.example/|0"}},
    };
}

// The parameter pairs an engine with a case, and Combine below makes each pairing a test of its
// own.
class BookmarkEngines : public testing::TestWithParam<std::tuple<Place, Case>> {};

}  // namespace

TEST_P(BookmarkEngines, GiveTheSameOnBothEngines) {
    const auto& [place, c] = GetParam();
    MessageRecorder messages;
    EngineCatalogue catalogue(place, kCatalogue);
    // The memory names a server's catalogue by the program's data source.
    settings::Open().setValue(settings::kDataSourceKey, catalogue.DataSource());
    auto store = catalogue.OpenStore();
    QTemporaryDir folder;
    // An ASSERT failing inside a case returns from the case's function only, so the comparison of
    // rows and the clearing of the setting below still run.
    c.run(catalogue, *store, QDir(folder.path()));
    QStringList rows = catalogue.Rows(kRows);
    QStringList expected = c.rows;
    // The engines may collate text differently, and the expected lists have their additions at the
    // end, so both sides are sorted here. Repeated rows still count.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    // The setting outlives the catalogue, and a later test would otherwise find a data source that
    // is gone.
    settings::Open().remove(settings::kDataSourceKey);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BookmarkEngines,
    testing::Combine(testing::Values(Place::File, Place::Server), testing::ValuesIn(Cases())),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == Place::File ? "File_" : "Server_") +
               std::get<1>(info.param).name;
    });
