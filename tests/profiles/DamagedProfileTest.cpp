// Profiles whose files are damaged or not the browser's own: refused with a message that
// names the file, the file left as it was. (Sound profiles are made by the real browsers in
// the browsers suite.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "browsers/BrowserProfiles.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProfileFiles.h"

using namespace browsers;

namespace {

// One row of the table behind DamagedProfileTest. The test runs make on an empty profile folder,
// reads that folder as browser, and builds the expected message from message, file and detail, so
// those three must describe the same damage that make does.
struct Damage {
    const char* name;
    Browser browser;
    const char* file;  // the file that is damaged, relative to the profile
    int message;
    const char* detail;  // the %2 of the message
    // Returns void because an ASSERT macro inside one of these functions needs a void return.
    std::function<void(const QDir&)> make;
};

std::vector<Damage> Damages() {
    // The returned functions run after this call has ended, so [=] copies the bytes into them. The
    // file name is copied as a bare pointer, which holds because the callers pass string literals.
    auto text = [](const char* file, QByteArray bytes) {
        return [=](const QDir& dir) { WriteFile(dir.filePath(file), bytes); };
    };
    auto database = [](const char* file, std::string sql) {
        return [=](const QDir& dir) { MakeDatabase(dir.filePath(file), sql); };
    };
    // Puts a sound Bookmarks file beside the damage, so a refusal can only come from the History
    // file that make writes afterwards.
    auto withBookmarks = [](std::function<void(const QDir&)> make) {
        return [=](const QDir& dir) {
            WriteFile(dir.filePath("Bookmarks"), kChromiumBookmarks);
            make(dir);
        };
    };
    // Rows with IDS_BROWSER_FILE_UNKNOWN_FORMAT carry a table.column detail. The others pass
    // nullptr, as their message is filled from the path alone.
    return {
        {"PlacesIsText", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_DAMAGED, nullptr,
         text("places.sqlite", "this is not a database\n")},
        {"PlacesIsAPicture", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_DAMAGED, nullptr,
         text("places.sqlite", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4096, '\x7f'))},
        {"PlacesIsEmpty", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_DAMAGED, nullptr,
         text("places.sqlite", QByteArray())},
        {"PlacesIsAnotherDatabase", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_DAMAGED,
         nullptr, database("places.sqlite", "CREATE TABLE notes (id INTEGER, body TEXT);")},
        {"PlacesTruncated", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_DAMAGED, nullptr,
         [](const QDir& dir) {
             // The 2000 rows carry 200 hex characters each, over 400,000 bytes, so half of the
             // file still begins with a good header but lacks pages that its tables refer to.
             MakeDatabase(dir.filePath("places.sqlite"),
                          std::string(kFirefoxBookmarksTable) + kFirefoxPlacesTable +
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 2000) INSERT INTO moz_places SELECT i, "
                              "'https://x.example/' || i || hex(randomblob(100)), i FROM n;");
             QFile file(dir.filePath("places.sqlite"));
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
        {"PlacesWithoutTheColumnsOfThisVersion", Browser::Firefox, "places.sqlite",
         IDS_BROWSER_FILE_UNKNOWN_FORMAT, "moz_bookmarks.guid",
         database("places.sqlite", std::string(kFirefoxPlacesTable) +
                                       "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, "
                                       "type INTEGER, fk INTEGER, parent INTEGER, position "
                                       "INTEGER, title TEXT, item_key TEXT);")},
        {"PlacesMissing", Browser::Firefox, "places.sqlite", IDS_BROWSER_FILE_MISSING, nullptr,
         [](const QDir&) {}},
        {"BookmarksIsNotJson", Browser::Chromium, "Bookmarks", IDS_BROWSER_BOOKMARKS_NOT_JSON,
         nullptr, text("Bookmarks", "<html>not json</html>")},
        {"BookmarksCutShort", Browser::Chromium, "Bookmarks", IDS_BROWSER_BOOKMARKS_NOT_JSON,
         nullptr, text("Bookmarks", QByteArray(kChromiumBookmarks).left(60))},
        {"BookmarksWithoutRoots", Browser::Chromium, "Bookmarks", IDS_BROWSER_BOOKMARKS_NOT_JSON,
         nullptr, text("Bookmarks", R"({"version": 1, "bookmarks": []})")},
        {"BookmarksIsAList", Browser::Chromium, "Bookmarks", IDS_BROWSER_BOOKMARKS_NOT_JSON,
         nullptr, text("Bookmarks", "[1, 2, 3]")},
        {"HistoryIsText", Browser::Chromium, "History", IDS_BROWSER_FILE_DAMAGED, nullptr,
         withBookmarks(text("History", "SQLite format 3 but not really"))},
        {"HistoryWithoutVisitCounts", Browser::Chromium, "History", IDS_BROWSER_FILE_UNKNOWN_FORMAT,
         "urls.visit_count",
         withBookmarks(database("History",
                                "CREATE TABLE urls (id INTEGER PRIMARY KEY, url "
                                "TEXT, visits INTEGER);"))},
        {"HistoryIsAnotherDatabase", Browser::Chromium, "History", IDS_BROWSER_FILE_DAMAGED,
         nullptr, withBookmarks(database("History", "CREATE TABLE meta (key TEXT, value TEXT);"))},
    };
}

class DamagedProfileTest : public testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(DamagedProfileTest, IsRefusedWithAMessageNamingTheFileAndLeftAsItWas) {
    const Damage& damage = GetParam();
    QTemporaryDir profile;
    damage.make(QDir(profile.path()));
    const QString file = QDir(profile.path()).filePath(damage.file);
    // Taken after the damage and before the read, so that the comparison at the end covers only
    // what ReadProfile did, including a file it might add to the folder.
    const QMap<QString, QByteArray> before = FolderDigest(profile.path());

    bookmarks::BookmarkTree tree;
    const ProfileResult read = ReadProfile(damage.browser, profile.path(), tree);
    EXPECT_FALSE(read);
    // arg fills the lowest numbered marker left, so the path takes %1 and detail, where there is
    // one, takes %2: "moz_bookmarks.guid" for the Firefox row without that column.
    QString expected = LoadResString(damage.message).arg(QDir::toNativeSeparators(file));
    if (damage.detail) expected = expected.arg(damage.detail);
    EXPECT_EQ(read.Text(), expected);
    EXPECT_EQ(FolderDigest(profile.path()), before);
}

// The row names become the last part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedProfileTest, testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileReaderTest, AChromiumProfileWithoutHistoryOrBookmarksFileReadsWithNoVisits) {
    QTemporaryDir profile;
    WriteFile(QDir(profile.path()).filePath("Bookmarks"), kChromiumBookmarks);
    bookmarks::BookmarkTree tree;
    ProfileResult read = ReadProfile(Browser::Chromium, profile.path(), tree);
    ASSERT_TRUE(read) << read.Text().toStdString();
    ASSERT_EQ(tree.root.folders.size(), 1u);
    ASSERT_EQ(tree.root.folders[0].links.size(), 1u);
    EXPECT_EQ(tree.root.folders[0].links[0].clicks, 0);

    // A profile that has history but has never kept a bookmark.
    QTemporaryDir unused;
    MakeDatabase(QDir(unused.path()).filePath("History"), kChromiumUrlsTable);
    // The tree still holds the link of the first read. A count of 0 therefore also shows that
    // ReadProfile replaces what was in the tree instead of adding to it.
    read = ReadProfile(Browser::Chromium, unused.path(), tree);
    ASSERT_TRUE(read) << read.Text().toStdString();
    EXPECT_EQ(CountLinks(tree.root), 0);
}

TEST(ProfileDiscoveryTest, AnUnreadableProfileListFallsBackToTheBrowsersOwnFolders) {
    QTemporaryDir home;
    const QDir chromium(home.filePath(".config/chromium"));
    // "System Profile" gets a Bookmarks file like the other two, so its absence from the result
    // below must come from its name and not from a lack of bookmarks.
    for (const char* folder : {"Default", "Profile 3", "System Profile"}) {
        ASSERT_TRUE(QDir().mkpath(chromium.filePath(folder)));
        WriteFile(chromium.filePath(QString(folder) + "/Bookmarks"), kChromiumBookmarks);
    }
    // The JSON stops after a colon, so it cannot be parsed and yields no names. The folder names
    // then serve as profile names.
    WriteFile(chromium.filePath("Local State"), "{\"profile\": {\"info_cache\": ");
    // A profile list naming folders outside the browser's own.
    const QDir firefox(home.filePath(".mozilla/firefox"));
    ASSERT_TRUE(QDir().mkpath(firefox.filePath("abc.default")));
    WriteFile(firefox.filePath("profiles.ini"),
              "[Profile0]\nName=gone\nIsRelative=1\nPath=missing.folder\n\n"
              "[Profile1]\nName=mine\nIsRelative=1\nPath=abc.default\n");

    const ProfileRoots roots{home.path(), home.filePath(".config")};
    const std::vector<BrowserProfile> found = FindAllProfiles(roots);
    // One Firefox profile plus "Default" and "Profile 3"; the entry whose folder is missing drops
    // out. The indexes below rely on Firefox coming before Chromium.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].browser, Browser::Firefox);
    EXPECT_EQ(found[0].name, "mine");
    // No entry in profiles.ini has a Default key, yet the one profile left is expected to be the
    // default.
    EXPECT_TRUE(found[0].isDefault);
    EXPECT_EQ(found[1].name, "Default");
    EXPECT_TRUE(found[1].isDefault);
    EXPECT_EQ(found[2].name, "Profile 3");
    EXPECT_FALSE(found[2].isDefault);
}

TEST(ProfileDiscoveryTest, BrowserKeysAreTheCommandLineNames) {
    for (Browser browser : AllBrowsers()) EXPECT_EQ(BrowserFromKey(BrowserKey(browser)), browser);
    // The capital F differs from the spelling used on the command line, and the lookup has to
    // accept it too.
    EXPECT_EQ(BrowserFromKey("Firefox"), Browser::Firefox);
    // An unknown or empty key gives an empty optional rather than some default browser.
    EXPECT_FALSE(BrowserFromKey("safari").has_value());
    EXPECT_FALSE(BrowserFromKey("").has_value());
}
