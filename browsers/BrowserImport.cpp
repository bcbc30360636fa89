#include "browsers/BrowserImport.h"

#include <QDir>
#include <QFileInfo>

#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "text/OutsideText.h"

namespace browsers {

bookmarks::ImportOutcome ImportProfiles(CAdoDatabase& store,
                                        const std::vector<BrowserProfile>& profiles,
                                        const bookmarks::ImportProgress& progress,
                                        const ImportedTree& imported) {
    // One tree of every profile, so that they merge as one import after the other would and
    // a cancel or a failure leaves out all of them.
    bookmarks::BookmarkTree all;
    for (const BrowserProfile& profile : profiles) {
        bookmarks::BookmarkTree tree;
        QString error = profile.error;
        if (!error.isEmpty() || !ReadProfile(profile.browser, profile.path, tree, error)) {
            bookmarks::ImportOutcome refused;
            refused.status = bookmarks::ImportStatus::Refused;
            refused.reason = error;
            return refused;
        }
        all.separators += tree.separators;
        all.tagged += tree.tagged;
        for (bookmarks::Link& link : tree.root.links) all.root.links.push_back(std::move(link));
        for (bookmarks::Folder& folder : tree.root.folders)
            all.root.folders.push_back(std::move(folder));
    }
    const bookmarks::ImportOutcome outcome =
        bookmarks::ImportBookmarkTree(store, all, {}, progress);
    if (outcome.status == bookmarks::ImportStatus::Imported && imported) imported(all);
    return outcome;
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
    if (!IsProfileFolder(*browser, folder)) {
        error = LoadResString(IDS_BROWSER_NOT_A_PROFILE)
                    .arg(BrowserDisplayName(*browser),
                         OutsideText::EscapeControls(QDir::toNativeSeparators(folder)));
        return false;
    }
    profile = BrowserProfile{};
    profile.browser = *browser;
    profile.path = QFileInfo(folder).canonicalFilePath();
    profile.name = QDir(profile.path).dirName();
    // The name the browser shows, when the folder is one it lists.
    for (const BrowserProfile& known : FindProfiles(*browser, roots))
        if (known.path == profile.path && known.error.isEmpty()) profile = known;
    return true;
}

int RunImportBrowser(CAdoDatabase& store, const QString& browserKey, const QString& folder,
                     QTextStream& out, QTextStream& err, const ProfileRoots& roots,
                     const ImportedTree& imported) {
    BrowserProfile profile;
    QString error;
    if (!ChooseProfile(browserKey, folder, roots, profile, error)) {
        err << OutsideText::EscapeControlsInLines(error) << Qt::endl;
        return 1;
    }
    const bookmarks::ImportOutcome outcome = ImportProfiles(store, {profile}, {}, imported);
    if (outcome.status != bookmarks::ImportStatus::Imported) {
        err << OutsideText::EscapeControlsInLines(outcome.reason) << Qt::endl;
        return 1;
    }
    // The profile's name and folder are the browser's: printed with control characters escaped.
    out << bookmarks::ImportSummaryLine(OutsideText::EscapeControls(ProfileLabel(profile)),
                                        outcome.summary)
        << Qt::endl;
    return 0;
}

}  // namespace browsers
