// Chromium profiles made by a real headless Chromium, read back and found where each member
// of the family keeps them.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "browsers/BrowserProfiles.h"
#include "browsers/ProfileReader.h"
#include "tests/browsers/BrowserDrivers.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TreeText.h"

using namespace browsers;

namespace {

// Scripts run inside a real headless Chromium fill a profile with bookmarks and visits, and the
// reader's tree is compared with the expected text. The first test reads one profile, then copies
// its whole user data folder to the place of each of five browsers and expects discovery to find
// and read every copy. The second runs the browser three times on one user data folder, to see
// which profile counts as the default and how visits add up. Each run must have ended successfully
// before its profile is read.
const char* const kBuild = R"JS(
  const tech = await folder(roots.bar, "技术");
  const dev = await folder(tech, "开发");
  const web = await folder(dev, "前端");
  await bookmark(web, "MDN", "https://developer.mozilla.org/");
  await bookmark(tech, "零", "https://zero.example/");
  await bookmark(tech, "三", "https://three.example/");
  await bookmark(tech, "七", "https://seven.example/");
  await bookmark(roots.bar, "Bar", "https://bar.example/");
  await bookmark(roots.other, "Other", "https://other.example/a?b=c");
  await visit("https://seven.example/", 7);
  await visit("https://three.example/", 3);
  await visit("https://other.example/a?b=c", 1);
  await visit("https://not-bookmarked.example/", 2);
)JS";

// Each link line holds title, address and visit count. Within a folder the links come before the
// subfolders, each group in the order of creation: the script makes 开发 before 零, 三 and 七, yet it
// is printed after them. The visited address that has no bookmark must not appear, since history
// only supplies counts.
const char* const kExpected =
    "Bookmarks bar[Toolbar]\n"
    "  Bar <https://bar.example/> 0\n"
    "  技术\n"
    "    零 <https://zero.example/> 0\n"
    "    三 <https://three.example/> 3\n"
    "    七 <https://seven.example/> 7\n"
    "    开发\n"
    "      前端\n"
    "        MDN <https://developer.mozilla.org/> 0\n"
    "Other bookmarks[Unfiled]\n"
    "  Other <https://other.example/a?b=c> 1\n";

}  // namespace

TEST(ChromiumProfileTest, ReadsBookmarksWithHistoryVisitsInEveryFamilyMembersPlace) {
    QTemporaryDir work;
    const QString userData = work.filePath("chromium");
    QString error;
    ASSERT_TRUE(RunChromium(userData, kBuild, error)) << error.toStdString();

    const QString profile = QDir(userData).filePath("Default");
    // Taken once the browser run is over and before the read, so that a difference afterwards can
    // only come from reading.
    const QMap<QString, QByteArray> before = FolderDigest(profile);
    bookmarks::BookmarkTree tree;
    const ProfileResult read = ReadChromiumProfile(profile, tree);
    ASSERT_TRUE(read) << read.Text().toStdString();
    EXPECT_EQ(TreeText(tree), kExpected);
    EXPECT_EQ(FolderDigest(profile), before);

    // Chrome, Brave, Edge and Vivaldi keep the same files in their own places.
    const ProfileRoots roots{work.filePath("home"), work.filePath("home/.config")};
    // The order matters: the results are compared with this table index by index, so it is also
    // the order FindAllProfiles must return.
    const std::pair<Browser, const char*> places[] = {
        {Browser::Chromium, "chromium"},
        {Browser::Chrome, "google-chrome"},
        {Browser::Brave, "BraveSoftware/Brave-Browser"},
        {Browser::Edge, "microsoft-edge"},
        {Browser::Vivaldi, "vivaldi"},
    };
    // The whole user data folder is copied, not just Default, because Local State, which holds the
    // display name, lies beside the profile folder.
    for (const auto& [browser, place] : places)
        ASSERT_TRUE(CopyFolder(userData, QDir(roots.config).filePath(place)));
    std::vector<BrowserProfile> found = FindAllProfiles(roots);
    // An ASSERT, because the loop below indexes places by the position in found and a longer
    // result would run past the table's end.
    ASSERT_EQ(found.size(), std::size(places));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(BrowserKey(found[i].browser).toStdString());
        EXPECT_EQ(found[i].browser, places[i].first);
        EXPECT_EQ(found[i].name, "Your Chromium");  // the display name in Local State
        EXPECT_TRUE(found[i].isDefault);
        EXPECT_EQ(found[i].path,
                  QDir(roots.config).filePath(QString(places[i].second) + "/Default"));
        bookmarks::BookmarkTree copied;
        const ProfileResult readCopy = ReadProfile(found[i].browser, found[i].path, copied);
        ASSERT_TRUE(readCopy) << readCopy.Text().toStdString();
        EXPECT_EQ(TreeText(copied), kExpected);
    }
}

TEST(ChromiumProfileTest, TheLastUsedProfileIsTheDefaultAndMoreVisitsRaiseTheCounts) {
    QTemporaryDir work;
    // Made directly where discovery looks under the roots below, so nothing has to be copied.
    const QString userData = work.filePath("home/.config/chromium");
    QString error;
    ASSERT_TRUE(RunChromium(userData, R"JS(
      await bookmark(roots.bar, "A", "https://a.example/");
      await visit("https://a.example/", 2);)JS",
                            error))
        << error.toStdString();
    // The same user data folder gets a second profile, which is now the one used last.
    ASSERT_TRUE(RunChromium(userData, R"JS(
      await bookmark(roots.other, "B", "https://b.example/");
      await visit("https://b.example/", 1);)JS",
                            error, "Profile 1"))
        << error.toStdString();

    const ProfileRoots roots{work.filePath("home"), work.filePath("home/.config")};
    std::vector<BrowserProfile> found = FindProfiles(Browser::Chromium, roots);
    ASSERT_EQ(found.size(), 2u);
    // The default is listed first although Default was made earlier.
    EXPECT_EQ(QDir(found[0].path).dirName(), "Profile 1");
    EXPECT_TRUE(found[0].isDefault);
    EXPECT_EQ(QDir(found[1].path).dirName(), "Default");
    EXPECT_FALSE(found[1].isDefault);
    EXPECT_NE(found[0].name, found[1].name);
    ASSERT_TRUE(DefaultProfile(Browser::Chromium, roots).has_value());
    EXPECT_EQ(DefaultProfile(Browser::Chromium, roots)->path, found[0].path);

    // Without a profile name the run goes to Default again, whose path is still in found[1] from
    // the search above. Its 2 earlier visits and these 3 give the 5 expected below; B stays out
    // because it belongs to Profile 1.
    ASSERT_TRUE(RunChromium(userData, R"JS(await visit("https://a.example/", 3);)JS", error))
        << error.toStdString();
    bookmarks::BookmarkTree tree;
    const ProfileResult read = ReadChromiumProfile(found[1].path, tree);
    ASSERT_TRUE(read) << read.Text().toStdString();
    EXPECT_EQ(TreeText(tree), "Bookmarks bar[Toolbar]\n  A <https://a.example/> 5\n");
}
