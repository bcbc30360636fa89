#include "browsers/BrowserImport.h"

#include <QDir>
#include <QFileInfo>

#include "bookmarks/BookmarkCommands.h"
#include "bookmarks/ImportMemory.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "text/OutsideText.h"

namespace browsers {

bookmarks::ImportOutcome ImportProfiles(CAdoDatabase& store,
                                        const std::vector<BrowserProfile>& profiles,
                                        const bookmarks::ImportProgress& progress,
                                        const bookmarks::ImportOptions& options) {
    // One tree of every profile, so that they merge as one import after the other would and
    // a cancel or a failure leaves out all of them.
    bookmarks::BookmarkTree all;
    std::vector<bookmarks::RememberedSource> sources;
    for (const BrowserProfile& profile : profiles) {
        bookmarks::BookmarkTree tree;
        QString error = profile.error;
        if (!error.isEmpty() || !ReadProfile(profile.browser, profile.path, tree, error)) {
            return bookmarks::ImportOutcome(bookmarks::ImportStatus::Refused, error);
        }
        sources.push_back(
            {bookmarks::SourceMemoryKey(profile.path), bookmarks::SourceAddresses(tree)});
        all.separators += tree.separators;
        all.tagged += tree.tagged;
        for (bookmarks::Link& link : tree.root.links) all.root.links.push_back(std::move(link));
        for (bookmarks::Folder& folder : tree.root.folders)
            all.root.folders.push_back(std::move(folder));
    }
    // The import writes the profiles' icons to the icon cache itself.
    return bookmarks::ImportRemembering(store, all, sources, options, progress);
}

QString ProfileLabel(const BrowserProfile& profile) {
    return LoadResString(IDS_BROWSER_PROFILE_LABEL)
        .arg(BrowserDisplayName(profile.browser), profile.name,
             QDir::toNativeSeparators(profile.path));
}

bool ChooseProfile(const QString& browserKey, const QString& folder, const ProfileRoots& roots,
                   BrowserProfile& profile, QString& error) {
    const std::optional<Browser> browser = BrowserFromKey(browserKey);
    if (!browser) {
        QStringList keys;
        for (Browser known : AllBrowsers()) keys.append(BrowserKey(known));
        error = LoadResString(IDS_BROWSER_UNKNOWN)
                    .arg(OutsideText::EscapeControls(browserKey), keys.join(", "));
        return false;
    }
    if (folder.isEmpty()) {
        // Which profile is the default is in the browser's lists: none of them may be refused.
        const std::vector<BrowserProfile> found = FindProfiles(*browser, roots);
        for (const BrowserProfile& refused : found)
            if (!refused.error.isEmpty()) {
                error = refused.error;
                return false;
            }
        for (const BrowserProfile& known : found)
            if (known.isDefault) {
                profile = known;
                return true;
            }
        error = LoadResString(IDS_BROWSER_NO_PROFILE).arg(BrowserDisplayName(*browser));
        return false;
    }
    if (!ProfileInFolder(*browser, folder, profile, error)) return false;
    // The name the browser shows, when the folder is one it lists.
    for (const BrowserProfile& known : FindProfiles(*browser, roots))
        if (known.path == profile.path && known.error.isEmpty()) profile = known;
    return true;
}

bool ProfileInFolder(Browser browser, const QString& folder, BrowserProfile& profile,
                     QString& error) {
    if (IsProfileFolder(browser, folder)) {
        profile = BrowserProfile{};
        profile.browser = browser;
        profile.path = QFileInfo(folder).canonicalFilePath();
        profile.name = QDir(profile.path).dirName();
        return true;
    }
    if (IsUserDataFolder(browser, folder)) {
        const std::vector<BrowserProfile> listed = UserDataProfiles(browser, folder);
        for (const BrowserProfile& refused : listed)
            if (!refused.error.isEmpty()) {
                error = refused.error;
                return false;
            }
        for (const BrowserProfile& known : listed)
            if (known.isDefault && IsProfileFolder(browser, known.path)) {
                profile = known;
                return true;
            }
    }
    const bool chromium = IsChromiumFamily(browser);
    error =
        LoadResString(IDS_BROWSER_NOT_A_PROFILE)
            .arg(BrowserDisplayName(browser),
                 OutsideText::EscapeControls(QDir::toNativeSeparators(folder))) +
        u'\n' +
        LoadResString(IDS_BROWSER_PROFILE_EXPECTED)
            .arg(chromium ? QStringLiteral("Bookmarks / History") : QStringLiteral("places.sqlite"),
                 chromium ? QStringLiteral("Local State") : QStringLiteral("profiles.ini"));
    return false;
}

int RunImportBrowser(CAdoDatabase& store, const QString& browserKey, const QString& folder,
                     QTextStream& out, QTextStream& err, const ProfileRoots& roots) {
    BrowserProfile profile;
    QString error;
    if (!ChooseProfile(browserKey, folder, roots, profile, error)) {
        err << OutsideText::EscapeControlsInLines(error) << Qt::endl;
        return 1;
    }
    // The profile's name and folder are the browser's: printed with control characters escaped.
    return PrintImportOutcome(ImportProfiles(store, {profile}), ProfileLabel(profile), out, err);
}

}  // namespace browsers

namespace browsers {

bool ProfileInAnyFolder(const QString& folder, BrowserProfile& profile, QString& error) {
    for (Browser browser : {Browser::Firefox, Browser::Chromium}) {
        if (!IsProfileFolder(browser, folder) && !IsUserDataFolder(browser, folder)) continue;
        return ProfileInFolder(browser, folder, profile, error);
    }
    error = LoadResString(IDS_BROWSER_NOT_A_PROFILE)
                .arg(BrowserDisplayName(Browser::Firefox) + QStringLiteral(" / ") +
                         BrowserDisplayName(Browser::Chromium),
                     OutsideText::EscapeControls(QDir::toNativeSeparators(folder))) +
            u'\n' +
            LoadResString(IDS_BROWSER_PROFILE_EXPECTED)
                .arg(QStringLiteral("places.sqlite / Bookmarks / History"),
                     QStringLiteral("profiles.ini / Local State"));
    return false;
}

}  // namespace browsers
