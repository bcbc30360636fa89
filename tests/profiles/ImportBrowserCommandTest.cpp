// The command line's browser import refuses what it cannot import, with the reason on
// standard error and the catalogue byte-identical.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "browsers/BrowserImport.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProfileFiles.h"

using namespace browsers;

namespace {

// One row of the table. The rows are built before a test's folder exists, so expected keeps a
// literal "%1" wherever the reason names a path, and the test body fills it in.
struct Refusal {
    const char* name;
    const char* browser;
    const char* profile;  // relative to the test's folder; empty: the default profile
    QString expected;     // the reason, %1 the test's folder
};

// The two-argument arg() replaces both markers in one pass, so the "%1" inside "%1/empty" is not
// taken for a marker and survives into the row. Chained single arg() calls would overwrite it.
std::vector<Refusal> Refusals() {
    // The two rows on the damaged places.sqlite expect the same reason by different routes: one
    // names .mozilla/firefox itself, the other names no folder. Both are to reach x.default
    // through profiles.ini.
    return {
        {"UnknownBrowser", "safari", "",
         LoadResString(IDS_BROWSER_UNKNOWN)
             .arg("safari", "firefox, chromium, chrome, brave, edge, vivaldi")},
        {"NoProfileOfThatBrowser", "vivaldi", "",
         LoadResString(IDS_BROWSER_NO_PROFILE).arg("Vivaldi")},
        {"FolderIsNoProfile", "firefox", "empty",
         LoadResString(IDS_BROWSER_NOT_A_PROFILE).arg("Firefox", "%1/empty") + "\n" +
             LoadResString(IDS_BROWSER_PROFILE_EXPECTED).arg("places.sqlite", "profiles.ini")},
        {"FolderIsAChromiumProfile", "firefox", "chromium",
         LoadResString(IDS_BROWSER_NOT_A_PROFILE).arg("Firefox", "%1/chromium") + "\n" +
             LoadResString(IDS_BROWSER_PROFILE_EXPECTED).arg("places.sqlite", "profiles.ini")},
        {"FolderIsNoChromiumProfile", "chromium", "empty",
         LoadResString(IDS_BROWSER_NOT_A_PROFILE).arg("Chromium", "%1/empty") + "\n" +
             LoadResString(IDS_BROWSER_PROFILE_EXPECTED).arg("Bookmarks / History", "Local State")},
        {"UserDataFolderWithADamagedDefault", "firefox", ".mozilla/firefox",
         LoadResString(IDS_BROWSER_FILE_DAMAGED)
             .arg("%1/.mozilla/firefox/x.default/places.sqlite")},
        {"DefaultProfileIsDamaged", "firefox", "",
         LoadResString(IDS_BROWSER_FILE_DAMAGED)
             .arg("%1/.mozilla/firefox/x.default/places.sqlite")},
        {"NamedProfileIsDamaged", "chromium", "chromium",
         LoadResString(IDS_BROWSER_BOOKMARKS_NOT_JSON).arg("%1/chromium/Bookmarks")},
    };
}

class ImportBrowserRefusalTest : public testing::TestWithParam<Refusal> {};

}  // namespace

// All rows share one set of folders, and the row decides which of them the command is pointed at.
// The folder "chromium", for example, is no profile when asked for as Firefox and a damaged
// profile when asked for as Chromium.
TEST_P(ImportBrowserRefusalTest, PrintsTheReasonAndLeavesTheCatalogueAsItWas) {
    const Refusal& refusal = GetParam();
    QTemporaryDir home;
    const QDir dir(home.path());
    // The folder has to exist, so that the refusal is about what it lacks and not about a missing
    // path.
    QDir().mkpath(dir.filePath("empty"));
    // The file's name marks the folder as a Chromium profile, while its JSON stops after "roots".
    WriteFile(dir.filePath("chromium/Bookmarks"), "{\"roots\": ");
    WriteFile(dir.filePath(".mozilla/firefox/profiles.ini"),
              FirefoxProfilesIni("default", "x.default"));
    WriteFile(dir.filePath(".mozilla/firefox/x.default/places.sqlite"), "not a database");

    TempCatalogue catalogue(StarterSql());
    // Taken before the store opens, so a byte changed by merely opening the catalogue would show
    // as well.
    const QByteArray before = FileHash(catalogue.Path());
    {
        // The store lives in this inner block and is closed before the second hash, which
        // therefore also covers what closing writes.
        std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // The first character of an empty C string is the terminator, so an empty profile gives a
        // null QString, the request for the default profile.
        const QString profile = *refusal.profile ? dir.filePath(refusal.profile) : QString();
        // The search roots lie in the temporary folder, and nothing creates its .config, so the
        // Vivaldi row finds no profile whatever is installed on the machine.
        EXPECT_EQ(RunImportBrowser(*store, refusal.browser, profile, outStream, errStream,
                                   ProfileRoots{home.path(), dir.filePath(".config")}),
                  1);
        EXPECT_TRUE(out.isEmpty());
        QString expected = refusal.expected;
        // Rows without a path have no marker left, and arg() on such a string prints a Qt warning.
        // With the home /tmp/x, "%1/empty" becomes "/tmp/x/empty".
        if (expected.contains("%1")) expected = expected.arg(home.path());
        EXPECT_EQ(err, expected + "\n");
    }
    EXPECT_EQ(FileHash(catalogue.Path()), before);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ImportBrowserRefusalTest, testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// The good profile comes first in the list, so a catalogue left unchanged shows that its bookmarks
// were not written ahead of the refusal.
TEST(ImportBrowserTest, OneDamagedProfileAmongSeveralRefusesThemAll) {
    QTemporaryDir home;
    const QDir dir(home.path());
    WriteFile(dir.filePath("good/Bookmarks"), kChromiumBookmarks);
    // Valid JSON, but an array where the file needs an object; the reason is the same as for text
    // that does not parse.
    WriteFile(dir.filePath("bad/Bookmarks"), "[]");
    TempCatalogue catalogue(StarterSql());
    const QByteArray before = FileHash(catalogue.Path());
    {
        std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
        const bookmarks::ImportOutcome outcome =
            ImportProfiles(*store, {{Browser::Chromium, "good", dir.filePath("good"), true, {}},
                                    {Browser::Brave, "bad", dir.filePath("bad"), false, {}}});
        EXPECT_EQ(outcome.Code(), bookmarks::ImportStatus::Refused);
        EXPECT_EQ(outcome.Text(),
                  LoadResString(IDS_BROWSER_BOOKMARKS_NOT_JSON).arg(dir.filePath("bad/Bookmarks")));
    }
    EXPECT_EQ(FileHash(catalogue.Path()), before);
}
