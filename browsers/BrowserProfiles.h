#pragma once

#include <QString>
#include <optional>
#include <vector>

// The browsers whose profiles the program reads, and where their profiles are.
namespace browsers {

enum class Browser { Firefox, Chromium, Chrome, Brave, Edge, Vivaldi };

// Every browser, in the order the program lists them.
const std::vector<Browser>& AllBrowsers();

// The browser's name on the command line: "firefox", "chromium", "chrome", ...
QString BrowserKey(Browser browser);
std::optional<Browser> BrowserFromKey(const QString& key);
// The browser's name as the user knows it.
QString BrowserDisplayName(Browser browser);
bool IsChromiumFamily(Browser browser);

struct BrowserProfile {
    Browser browser = Browser::Firefox;
    QString name;  // as the browser shows it
    QString path;  // the profile folder
    bool isDefault = false;
    // Set for a list of profiles that was refused (a profiles.ini, installs.ini or Local
    // State that is no regular file, too large or unreadable): the message; name and path are
    // then the list file's.
    QString error;
};

// The folders the search starts from: the home folder and the user's configuration folder.
struct ProfileRoots {
    QString home;
    QString config;
    // HOME and XDG_CONFIG_HOME (else ~/.config).
    static ProfileRoots FromEnvironment();
};

// The profiles of one browser, the default first, then in the browser's own order, and any
// list of profiles that was refused. Only folders that exist are listed; nothing is opened
// but the browser's list of profiles.
std::vector<BrowserProfile> FindProfiles(Browser browser, const ProfileRoots& roots);
// The profiles of every browser, browser by browser.
std::vector<BrowserProfile> FindAllProfiles(const ProfileRoots& roots);
// The browser's default profile: Firefox's install default (installs.ini), else the
// profile marked default; Chromium's last used profile, else "Default". Never a refused list.
std::optional<BrowserProfile> DefaultProfile(Browser browser, const ProfileRoots& roots);

// Whether a folder is a browser's user-data folder: the folder that lists its profiles
// (Firefox's ~/.mozilla/firefox with its profiles.ini, Chromium's ~/.config/chromium with its
// Local State).
bool IsUserDataFolder(Browser browser, const QString& folder);
// The profiles such a folder lists, the default first, and any list that was refused.
std::vector<BrowserProfile> UserDataProfiles(Browser browser, const QString& folder);

// Whether a folder holds a profile of that kind of browser (places.sqlite for Firefox;
// Bookmarks or History for the Chromium family, whose members share one layout).
bool IsProfileFolder(Browser browser, const QString& folder);

}  // namespace browsers
