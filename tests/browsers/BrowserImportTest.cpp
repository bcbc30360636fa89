// The import from real browser profiles into a catalogue, through the program's command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "store/AdoDatabase.h"
#include "tests/browsers/BrowserDrivers.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramRun.h"
#include "tidy/Duplicates.h"

namespace {

// The program itself, without a display, on the catalogue and under the HOME of the test.
ProgramRun RunLinvex(const QStringList& arguments, const TempCatalogue& catalogue,
                     const QString& home) {
    QProcessEnvironment environment = EnvironmentWithoutDisplay();
    environment.insert("LINVEX_HOME", catalogue.AppDir());
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_RUNTIME_DIR", home);
    return RunProgram(arguments, environment);
}

// Every site as "channel|section|name|address|clicks", channel by channel, section by
// section, most-clicked first as the list shows them.
QStringList Sites(const TempCatalogue& catalogue, const QString& channel = QString()) {
    // Inner joins: a site whose channel or section ID matches no row drops out of the result, so
    // the lists compared below hold sites that are properly attached.
    QString sql =
        "SELECT c.\"类名\", s.\"类名\", w.\"网站名称\", w.\"网址\", w.\"点击率\" "
        "FROM \"网址大全\" w JOIN \"一级类\" c ON c.\"ID\" = w.\"一级ID\" "
        "JOIN \"二级类\" s ON s.\"ID\" = w.\"二级ID\" ";
    // An empty channel leaves the filter out and gives the sites of the whole catalogue.
    if (!channel.isEmpty()) sql += "WHERE c.\"类名\" = '" + channel + "' ";
    // Equal click counts fall back to rowid, which keeps the order fixed for the exact list
    // comparisons.
    return catalogue.Rows(sql + "ORDER BY c.\"ID\", s.\"ID\", w.\"点击率\" DESC, w.rowid");
}

}  // namespace

TEST(BrowserImportTest, AFirefoxProfileGivesItsVisitCountsAndAReimportRaisesThemWithoutNewRows) {
    QTemporaryDir work;
    const QString home = work.filePath("home");
    // The profile Firefox lists as its only one, and so the default of --import-browser.
    const QString profile = QDir(home).filePath(".config/mozilla/firefox/work");
    ASSERT_TRUE(CreateFirefoxProfile(home, "work", profile));

    QString error;
    ASSERT_TRUE(BuildFirefoxProfile(profile, home, R"JS(
      const tech = await folder(roots.menu, "技术");
      await bookmark(tech, "零", "https://zero.example/");
      await bookmark(tech, "三", "https://three.example/");
      await bookmark(tech, "七", "https://seven.example/");
      const life = await folder(roots.menu, "生活");
      const food = await folder(life, "美食");
      const sichuan = await folder(food, "川菜");
      await bookmark(sichuan, "川菜馆", "https://sichuan.example/");
      await bookmark(roots.menu, "Loose", "https://loose.example/");
      await bookmark(roots.toolbar, "Bar", "https://bar.example/");
      await bookmark(roots.toolbar, "Bookmarklet", "javascript:void(0)");
      await separator(roots.toolbar);
      await visit("https://seven.example/", 7);
      await visit("https://three.example/", 3);
      await visit("https://sichuan.example/", 1);
      // One address in the toolbar, in two menu folders and already in the catalogue.
      await bookmark(roots.toolbar, "百度", "https://www.baidu.com/");
      await bookmark(tech, "百度一下", "https://www.baidu.com/");
      await bookmark(food, "百度", "https://www.baidu.com/");
      await visit("https://www.baidu.com/", 124);
      // The same address twice in the menu, not in the catalogue.
      await bookmark(food, "Bar again", "https://bar.example/");
      PlacesUtils.tagging.tagURI(Services.io.newURI("https://three.example/"), ["读书"]);
      await PlacesUtils.keywords.insert({keyword: "z", url: "https://zero.example/"});
      resolve("ok");)JS",
                                    error))
        << error.toStdString();
    const QMap<QString, QByteArray> untouched = FolderDigest(profile);

    TempCatalogue catalogue;
    catalogue.Exec(R"(INSERT INTO "一级类" ("ID", "类名") VALUES (1, '搜索引擎');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '综合', '1');
        INSERT INTO "网址大全" VALUES ('1', '10', '百度', 'https://www.baidu.com/', 25);)");
    ProgramRun run = RunLinvex({"--import-browser", "firefox"}, catalogue, home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QDir::toNativeSeparators(profile))) << run.out.toStdString();
    EXPECT_TRUE(
        run.out.contains("已在目录中 4 个，非网页地址 1 个；分隔线 1 个；标签和关键字未导入 "
                         "2 个；提高点击率 1 个"))
        << run.out.toStdString();
    // The address the catalogue had stays one site, where it was, with Firefox's visits; it
    // counts a click, and the duplicate finder finds nothing to merge.
    EXPECT_EQ(Sites(catalogue, "搜索引擎"),
              QStringList({"搜索引擎|综合|百度|https://www.baidu.com/|124"}));
    {
        auto store = catalogue.OpenStore();
        EXPECT_TRUE(store->CountClick("https://www.baidu.com/"));
        QList<tidy::DuplicateGroup> groups;
        ASSERT_TRUE(tidy::FindDuplicates(*store, groups));
        EXPECT_TRUE(groups.isEmpty());
    }
    catalogue.Exec(
        R"(UPDATE "网址大全" SET "点击率" = 124 WHERE "网址" = 'https://www.baidu.com/')");
    EXPECT_EQ(Sites(catalogue, "技术"), QStringList({"技术|未分类|七|https://seven.example/|7",
                                                     "技术|未分类|三|https://three.example/|3",
                                                     "技术|未分类|零|https://zero.example/|0"}));
    EXPECT_EQ(Sites(catalogue, "生活"),
              QStringList({"生活|美食 / 川菜|川菜馆|https://sichuan.example/|1"}));
    EXPECT_EQ(Sites(catalogue, "书签工具栏"),
              QStringList({"书签工具栏|未分类|Bar|https://bar.example/|0"}));
    EXPECT_EQ(Sites(catalogue, "导入的书签"),
              QStringList({"导入的书签|未分类|Loose|https://loose.example/|0"}));
    EXPECT_EQ(FolderDigest(profile), untouched);
    const int sites = Sites(catalogue).size();

    // More browsing; the import again raises the counts that grew and adds nothing.
    ASSERT_TRUE(BuildFirefoxProfile(profile, home, R"JS(
      await visit("https://zero.example/", 9);
      await visit("https://three.example/", 2);
      resolve("ok");)JS",
                                    error))
        << error.toStdString();
    run = RunLinvex({"--import-browser", "firefox", "--profile", profile}, catalogue, home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("新建频道 0 个，栏目 0 个，网站 0 个")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("提高点击率 2 个")) << run.out.toStdString();
    EXPECT_EQ(Sites(catalogue, "技术"), QStringList({"技术|未分类|零|https://zero.example/|9",
                                                     "技术|未分类|七|https://seven.example/|7",
                                                     "技术|未分类|三|https://three.example/|5"}));
    EXPECT_EQ(Sites(catalogue).size(), sites);
}

TEST(BrowserImportTest, AChromiumProfileImportsUnderEachFamilyNameAndIsRefusedAsFirefox) {
    QTemporaryDir work;
    const QString userData = work.filePath("chromium");
    QString error;
    ASSERT_TRUE(RunChromium(userData, R"JS(
      const news = await folder(roots.bar, "新闻");
      await bookmark(news, "甲", "https://a.example/");
      await bookmark(news, "乙", "https://b.example/");
      await bookmark(roots.other, "丙", "https://c.example/");
      await visit("https://b.example/", 4);
      await visit("https://c.example/", 2);)JS",
                            error))
        << error.toStdString();
    const QString profile = QDir(userData).filePath("Default");
    const QString home = work.filePath("home");
    TempCatalogue catalogue;

    const QByteArray empty = FileHash(catalogue.Path());
    ProgramRun run =
        RunLinvex({"--import-browser", "firefox", "--profile", profile}, catalogue, home);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(profile))) << run.err.toStdString();
    EXPECT_EQ(FileHash(catalogue.Path()), empty);

    run = RunLinvex({"--import-browser", "chromium", "--profile", profile}, catalogue, home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList expected = {"书签工具栏|新闻|乙|https://b.example/|4",
                                  "书签工具栏|新闻|甲|https://a.example/|0",
                                  "其他书签|未分类|丙|https://c.example/|2"};
    EXPECT_EQ(Sites(catalogue), expected);
    // The same files under another member's name are the same bookmarks, already there.
    run = RunLinvex({"--import-browser", "edge", "--profile", profile}, catalogue, home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Sites(catalogue), expected);

    // The browser's own folder (~/.config/chromium) stands for its default profile.
    TempCatalogue fresh;
    run = RunLinvex({"--import-browser", "chromium", "--profile", userData}, fresh, home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QDir::toNativeSeparators(profile))) << run.out.toStdString();
    EXPECT_EQ(Sites(fresh), expected);
}
