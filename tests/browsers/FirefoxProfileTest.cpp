// Firefox profiles made by a real headless Firefox, read back by the profile reader.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "browsers/BrowserProfiles.h"
#include "browsers/ProfileReader.h"
#include "tests/browsers/BrowserDrivers.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TreeText.h"

using namespace browsers;

namespace {

// A 16 x 16 PNG.
#define PNG_BASE64                                                                              \
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAFklEQVR42mP8z8BQz0AEYBxVSF+FAP5FDvcfRYWgA" \
    "AAAAElFTkSuQmCC"

// Folders three levels deep in the menu, links in the toolbar and the other bookmarks, a
// separator, a query, a tag; visits of 7, 3 and 0 in one folder, in another order than the
// folder has them.
const char* const kBuild = R"JS(
  const tech = await folder(roots.menu, "技术");
  const dev = await folder(tech, "开发");
  const web = await folder(dev, "前端");
  await bookmark(web, "MDN", "https://developer.mozilla.org/");
  await bookmark(tech, "零", "https://zero.example/");
  await bookmark(tech, "三", "https://three.example/");
  await separator(tech);
  await bookmark(tech, "七", "https://seven.example/");
  await folder(roots.menu, "空");
  await bookmark(roots.menu, "Loose", "https://loose.example/page?q=1");
  await bookmark(roots.menu, "Recent", "place:sort=8&maxResults=10");
  await bookmark(roots.toolbar, "Bar", "https://bar.example/");
  await bookmark(roots.unfiled, "", "https://untitled.example/");
  PlacesUtils.tagging.tagURI(Services.io.newURI("https://seven.example/"), ["tagged"]);
  await visit("https://seven.example/", 7);
  await visit("https://three.example/", 3);
  await visit("https://bar.example/", 2);
  await visit("https://not-bookmarked.example/", 5);
  await PlacesUtils.favicons.setFaviconForPage(Services.io.newURI("https://seven.example/"),
      Services.io.newURI("https://seven.example/favicon.png"), Services.io.newURI(
      "data:image/png;base64,)JS" PNG_BASE64 R"JS("));
  resolve("ok");
)JS";

// The default bookmarks every new Firefox profile has (its "Mozilla Firefox" folder) are left
// out of the comparison: they belong to the browser's version, not to the test.
const char* const kExpected =
    "Loose <https://loose.example/page?q=1> 0\n"
    "toolbar[Toolbar]\n"
    "  Bar <https://bar.example/> 2\n"
    "技术\n"
    "  零 <https://zero.example/> 0\n"
    "  三 <https://three.example/> 3\n"
    "  七 <https://seven.example/> 7\n"
    "  开发\n"
    "    前端\n"
    "      MDN <https://developer.mozilla.org/> 0\n"
    "空\n"
    "unfiled[Unfiled]\n"
    "   <https://untitled.example/> 0\n";

class FirefoxProfileTest : public testing::Test {
protected:
    QTemporaryDir m_work;
    QString Profile() const { return m_work.filePath("profile"); }
    QString Home() const { return m_work.filePath("home"); }
};

}  // namespace

TEST_F(FirefoxProfileTest, ReadsFoldersLinksAndVisitCountsWhileRunningAndAfterLeavingItAlone) {
    FirefoxSession firefox(Profile(), Home());
    QString error;
    ASSERT_TRUE(firefox.Start(error)) << error.toStdString();
    ASSERT_TRUE(RunToOk(firefox, kBuild, error)) << error.toStdString();

    // Firefox holds places.sqlite open and locked, with the latest changes in its log.
    bookmarks::BookmarkTree running;
    const ProfileResult readRunning = ReadFirefoxProfile(Profile(), running);
    ASSERT_TRUE(readRunning) << readRunning.Text().toStdString();
    EXPECT_EQ(TreeText(running, {"Mozilla Firefox"}), kExpected);

    ASSERT_TRUE(RunToOk(firefox, R"JS(
      await visit("https://zero.example/", 4);
      await visit("https://seven.example/", 1);
      resolve("ok");)JS",
                        error))
        << error.toStdString();
    ASSERT_TRUE(firefox.Quit());

    const QMap<QString, QByteArray> before = FolderDigest(Profile());
    bookmarks::BookmarkTree closed;
    const ProfileResult readClosed = ReadFirefoxProfile(Profile(), closed);
    ASSERT_TRUE(readClosed) << readClosed.Text().toStdString();
    QString expected = kExpected;
    expected.replace("零 <https://zero.example/> 0", "零 <https://zero.example/> 4");
    expected.replace("七 <https://seven.example/> 7", "七 <https://seven.example/> 8");
    EXPECT_EQ(TreeText(closed, {"Mozilla Firefox"}), expected);
    EXPECT_EQ(FolderDigest(Profile()), before);

    // The icon Firefox keeps for a page comes with its link.
    const bookmarks::Folder& tech = closed.root.folders.at(2);
    ASSERT_EQ(tech.title, "技术");
    EXPECT_EQ(tech.links.at(2).icon, QByteArray::fromBase64(PNG_BASE64));
    EXPECT_TRUE(tech.links.at(0).icon.isEmpty());
}

namespace {

// Runs firefox-esr under a HOME of the test's own until it ends or until the file exists.
bool RunFirefox(const QString& home, const QStringList& arguments, const QString& awaited = {}) {
    QProcess firefox;
    firefox.setProcessEnvironment(BrowserEnvironment(home));
    firefox.setStandardOutputFile(QProcess::nullDevice());
    firefox.setStandardErrorFile(QProcess::nullDevice());
    StartInOwnGroup(firefox, "firefox-esr", QStringList{"--headless"} + arguments);
    if (!firefox.waitForStarted(30000)) return false;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && firefox.state() != QProcess::NotRunning) {
        if (!awaited.isEmpty() && QFileInfo::exists(awaited)) break;
        firefox.waitForFinished(200);
    }
    const bool done = firefox.state() == QProcess::NotRunning || QFileInfo::exists(awaited);
    EndBrowser(firefox);
    return done;
}

}  // namespace

TEST(FirefoxDiscoveryTest, TheInstallDefaultComesFirstAmongTheProfilesFirefoxListed) {
    QTemporaryDir work;
    const QString home = work.filePath("home");
    const QString elsewhere = work.filePath("elsewhere/beta");
    ASSERT_TRUE(RunFirefox(home, {"-CreateProfile", "alpha"}));
    ASSERT_TRUE(RunFirefox(home, {"-CreateProfile", "beta " + elsewhere}));
    // A plain start makes the installation's own profile and names it in installs.ini, while
    // profiles.ini keeps its older mark on the first profile made.
    const QString list = QDir(home).filePath(".config/mozilla/firefox");
    ASSERT_TRUE(RunFirefox(home, {}, QDir(list).filePath("installs.ini")));

    const ProfileRoots roots{home, QDir(home).filePath(".config")};
    const std::vector<BrowserProfile> found = FindProfiles(Browser::Firefox, roots);
    QStringList names;
    for (const BrowserProfile& profile : found) names.append(profile.name);
    ASSERT_EQ(found.size(), 3u) << names.join(", ").toStdString();
    EXPECT_TRUE(found[0].isDefault);
    EXPECT_FALSE(found[1].isDefault || found[2].isDefault);
    EXPECT_EQ(found[0].name, "default-esr");
    EXPECT_EQ(QDir(found[0].path).dirName().section('.', 1), "default-esr");
    EXPECT_TRUE(names.contains("alpha") && names.contains("beta"));
    for (const BrowserProfile& profile : found) {
        if (profile.name == "beta") {
            EXPECT_EQ(profile.path, elsewhere);
        }
    }
    EXPECT_EQ(DefaultProfile(Browser::Firefox, roots)->path, found[0].path);
    EXPECT_TRUE(FindProfiles(Browser::Chromium, roots).empty());
}
