#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include <vector>

#include "bookmarks/CatalogueImport.h"
#include "browsers/BrowserProfiles.h"
#include "browsers/ProfileFile.h"

class CAdoDatabase;

// Browser profiles into the catalogue: each profile read with its visit counts and filed by
// the bookmark import's rules, several profiles one after the other in one transaction. An
// address already in the catalogue is not added again: its site's click count is raised to
// the visit count where that is higher; what a profile brought in before is remembered (see
// ImportMemory.h). A profile that cannot be read refuses the whole import, with nothing
// written.
namespace browsers {

bookmarks::ImportOutcome ImportProfiles(CAdoDatabase& store,
                                        const std::vector<BrowserProfile>& profiles,
                                        const bookmarks::ImportProgress& progress = {},
                                        const bookmarks::ImportOptions& options = {});

// The profile as the user is told of it: browser, profile name and folder.
QString ProfileLabel(const BrowserProfile& profile);

// A profile found, or the reason none was.
using ProfileChoice = Result<ProfileStatus, BrowserProfile>;

// The profile in a folder the user names: the folder itself when it is a profile of that
// browser, else the default profile of the browser's user-data folder it is. A failure's text
// names what was expected.
ProfileChoice ProfileInFolder(Browser browser, const QString& folder);

// The same for a folder of any browser the program reads: Firefox's, else Chromium's.
ProfileChoice ProfileInAnyFolder(const QString& folder);

// The profile a command line names: the folder given (a profile or a user-data folder of that
// browser), else the browser's default profile.
ProfileChoice ChooseProfile(const QString& browserKey, const QString& folder,
                            const ProfileRoots& roots);

// linvex --import-browser NAME [--profile DIR]: the one-line summary on out, the reason on
// err; 0 done, 1 refused or failed with the catalogue as it was.
int RunImportBrowser(CAdoDatabase& store, const QString& browserKey, const QString& folder,
                     QTextStream& out, QTextStream& err,
                     const ProfileRoots& roots = ProfileRoots::FromEnvironment());

}  // namespace browsers
