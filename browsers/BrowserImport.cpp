/*
 * Finds the profile that a browser key or a folder stands for, and files the bookmarks of one or
 * more profiles in the catalogue as a single tree. On the command-line path RunImportBrowser has
 * ChooseProfile settle the profile, ImportProfiles read and file it, and the outcome printed. The
 * choosing functions return either a profile or a failure with its text, so a caller tests the
 * result before taking its value.
 */
#include "browsers/BrowserImport.h"

#include <QDir>
#include <QFileInfo>

#include "bookmarks/BookmarkCommands.h"
#include "bookmarks/ImportMemory.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "text/OutsideText.h"

namespace browsers {

// The store is touched only by the call at the end, after every profile has been read, so a return
// from inside the loop leaves it as it was.
bookmarks::ImportOutcome ImportProfiles(CAdoDatabase& store,
                                        const std::vector<BrowserProfile>& profiles,
                                        const bookmarks::ImportProgress& progress,
                                        const bookmarks::ImportOptions& options) {
    // One tree of every profile, so that they merge as one import after the other would and
    // a cancel or a failure leaves out all of them.
    bookmarks::BookmarkTree all;
    // One entry per profile, keyed by its folder, so that what each brought in stays apart
    // although the trees are merged.
    std::vector<bookmarks::RememberedSource> sources;
    for (const BrowserProfile& profile : profiles) {
        bookmarks::BookmarkTree tree;
        // A profile already found with an error is not read: the stored reason becomes the
        // failure.
        const ProfileResult read = profile.error.isEmpty()
                                       ? ReadProfile(profile.browser, profile.path, tree)
                                       : ProfileResult(ProfileStatus::FileRefused, profile.error);
        if (!read) return bookmarks::ImportOutcome(bookmarks::ImportStatus::Refused, read.Text());
        // The addresses are taken before the loops below move the links and folders out of the
        // tree.
        sources.push_back(
            {bookmarks::SourceMemoryKey(profile.path), bookmarks::SourceAddresses(tree)});
        all.separators += tree.separators;
        all.tagged += tree.tagged;
        // Only the root's direct children are moved, and deeper ones go along inside their
        // folders. Folders of the same title from two profiles stand side by side here; merging
        // them is left to the import.
        for (bookmarks::Link& link : tree.root.links) all.root.links.push_back(std::move(link));
        for (bookmarks::Folder& folder : tree.root.folders)
            all.root.folders.push_back(std::move(folder));
    }
    // The import writes the profiles' icons to the icon cache itself.
    return bookmarks::ImportRemembering(store, all, sources, options, progress);
}

// A single arg call fills all three places in one pass, so a profile named "%3" is shown as that
// and not replaced by the folder.
QString ProfileLabel(const BrowserProfile& profile) {
    return LoadResString(IDS_BROWSER_PROFILE_LABEL)
        .arg(BrowserDisplayName(profile.browser), profile.name,
             QDir::toNativeSeparators(profile.path));
}

ProfileChoice ChooseProfile(const QString& browserKey, const QString& folder,
                            const ProfileRoots& roots) {
    const std::optional<Browser> browser = BrowserFromKey(browserKey);
    if (!browser) {
        QStringList keys;
        for (Browser known : AllBrowsers()) keys.append(BrowserKey(known));
        return ProfileChoice(ProfileStatus::UnknownBrowser,
                             LoadResString(IDS_BROWSER_UNKNOWN)
                                 .arg(OutsideText::EscapeControls(browserKey), keys.join(", ")));
    }
    if (folder.isEmpty()) {
        // Which profile is the default is in the browser's lists: none of them may be refused.
        const std::vector<BrowserProfile> found = FindProfiles(*browser, roots);
        // A pass of its own, before the default is sought: a refused entry standing after the
        // default would otherwise go unnoticed.
        for (const BrowserProfile& refused : found)
            if (!refused.error.isEmpty())
                return ProfileChoice(ProfileStatus::FileRefused, refused.error);
        for (const BrowserProfile& known : found)
            if (known.isDefault) return known;
        return ProfileChoice(
            ProfileStatus::NoProfile,
            LoadResString(IDS_BROWSER_NO_PROFILE).arg(BrowserDisplayName(*browser)));
    }
    ProfileChoice chosen = ProfileInFolder(*browser, folder);
    // From here the lists can only improve the label. An entry with an error is passed over, so a
    // folder given explicitly is not refused because of it, and without an equal path the profile
    // stays as ProfileInFolder made it.
    if (!chosen) return chosen;
    // The name the browser shows, when the folder is one it lists.
    for (const BrowserProfile& known : FindProfiles(*browser, roots))
        if (known.path == chosen.Value().path && known.error.isEmpty()) chosen.Value() = known;
    return chosen;
}

// The test for a profile comes first, so a folder that passes both tests is taken as the profile
// itself.
ProfileChoice ProfileInFolder(Browser browser, const QString& folder) {
    if (IsProfileFolder(browser, folder)) {
        BrowserProfile profile;
        profile.browser = browser;
        // The canonical path resolves links and relative parts, which gives the path comparisons
        // one spelling to work with. The name is taken from it too: for "." it is the real
        // folder's name, not a dot.
        profile.path = QFileInfo(folder).canonicalFilePath();
        profile.name = QDir(profile.path).dirName();
        return profile;
    }
    if (IsUserDataFolder(browser, folder)) {
        const std::vector<BrowserProfile> listed = UserDataProfiles(browser, folder);
        // One refused entry refuses the folder, even when the default profile is another entry.
        for (const BrowserProfile& refused : listed)
            if (!refused.error.isEmpty())
                return ProfileChoice(ProfileStatus::FileRefused, refused.error);
        // A listed default whose folder is not a profile is passed over; with no other default,
        // the failure below is returned.
        for (const BrowserProfile& known : listed)
            if (known.isDefault && IsProfileFolder(browser, known.path)) return known;
    }
    const bool chromium = IsChromiumFamily(browser);
    return ProfileChoice(
        ProfileStatus::NotAProfile,
        LoadResString(IDS_BROWSER_NOT_A_PROFILE)
                .arg(BrowserDisplayName(browser),
                     OutsideText::EscapeControls(QDir::toNativeSeparators(folder))) +
            u'\n' +
            LoadResString(IDS_BROWSER_PROFILE_EXPECTED)
                .arg(chromium ? QStringLiteral("Bookmarks / History")
                              : QStringLiteral("places.sqlite"),
                     chromium ? QStringLiteral("Local State") : QStringLiteral("profiles.ini")));
}

int RunImportBrowser(CAdoDatabase& store, const QString& browserKey, const QString& folder,
                     QTextStream& out, QTextStream& err, const ProfileRoots& roots) {
    const ProfileChoice chosen = ChooseProfile(browserKey, folder, roots);
    if (!chosen) {
        err << OutsideText::EscapeControlsInLines(chosen.Text()) << Qt::endl;
        return 1;
    }
    const BrowserProfile& profile = chosen.Value();
    // The profile's name and folder are the browser's: printed with control characters escaped.
    return PrintImportOutcome(ImportProfiles(store, {profile}), ProfileLabel(profile), out, err);
}

}  // namespace browsers

namespace browsers {

// The first browser whose tests accept the folder settles the matter: a failure from
// ProfileInFolder is returned as it is, and the second browser is not tried after it.
ProfileChoice ProfileInAnyFolder(const QString& folder) {
    for (Browser browser : {Browser::Firefox, Browser::Chromium}) {
        if (!IsProfileFolder(browser, folder) && !IsUserDataFolder(browser, folder)) continue;
        return ProfileInFolder(browser, folder);
    }
    return ProfileChoice(
        ProfileStatus::NotAProfile,
        LoadResString(IDS_BROWSER_NOT_A_PROFILE)
                .arg(BrowserDisplayName(Browser::Firefox) + QStringLiteral(" / ") +
                         BrowserDisplayName(Browser::Chromium),
                     OutsideText::EscapeControls(QDir::toNativeSeparators(folder))) +
            u'\n' +
            LoadResString(IDS_BROWSER_PROFILE_EXPECTED)
                .arg(QStringLiteral("places.sqlite / Bookmarks / History"),
                     QStringLiteral("profiles.ini / Local State")));
}

}  // namespace browsers
