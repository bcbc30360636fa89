#include "browsers/BrowserProfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

#include "browsers/ProfileFile.h"
#include "res/Strings.h"
#include "text/OutsideText.h"

namespace browsers {
namespace {

// One row of the browser table. The key is what the command line accepts, and nameId is the string
// resource for the name shown to the user.
struct BrowserInfo {
    Browser browser;
    const char* key;
    int nameId;
    // Folders holding the browser's list of profiles: relative to the configuration folder
    // (config) or to the home folder (home), the distribution's package first, then snap
    // and flatpak.
    std::vector<const char*> configPlaces;
    // For Firefox the first entry is special: ProfileListFolders searches it before the
    // configuration folder, so it must remain the older place and the list must not be empty.
    std::vector<const char*> homePlaces;
};

// The table is built once and lives as long as the program, so references into it stay valid. Its
// order is also the order of AllBrowsers, and so of the profiles listed.
const std::vector<BrowserInfo>& Infos() {
    static const std::vector<BrowserInfo> infos = {
        {Browser::Firefox,
         "firefox",
         IDS_BROWSER_FIREFOX,
         {"mozilla/firefox"},
         {".mozilla/firefox", "snap/firefox/common/.mozilla/firefox",
          ".var/app/org.mozilla.firefox/.mozilla/firefox",
          ".var/app/org.mozilla.firefox/config/mozilla/firefox"}},
        {Browser::Chromium,
         "chromium",
         IDS_BROWSER_CHROMIUM,
         {"chromium"},
         {"snap/chromium/common/chromium", ".var/app/org.chromium.Chromium/config/chromium"}},
        {Browser::Chrome,
         "chrome",
         IDS_BROWSER_CHROME,
         {"google-chrome"},
         {".var/app/com.google.Chrome/config/google-chrome"}},
        {Browser::Brave,
         "brave",
         IDS_BROWSER_BRAVE,
         {"BraveSoftware/Brave-Browser"},
         {"snap/brave/current/.config/BraveSoftware/Brave-Browser",
          ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"}},
        {Browser::Edge,
         "edge",
         IDS_BROWSER_EDGE,
         {"microsoft-edge"},
         {".var/app/com.microsoft.Edge/config/microsoft-edge"}},
        {Browser::Vivaldi,
         "vivaldi",
         IDS_BROWSER_VIVALDI,
         {"vivaldi"},
         {".var/app/com.vivaldi.Vivaldi/config/vivaldi"}},
    };
    return infos;
}

const BrowserInfo& Info(Browser browser) {
    for (const BrowserInfo& info : Infos())
        if (info.browser == browser) return info;
    // A value without a row gets the first one, so the function has a reference to return in every
    // case. A browser added to the enum therefore needs its own row, or it would be treated as
    // Firefox here.
    return Infos().front();
}

// The folders where the browser keeps its list of profiles, as far as they exist.
QStringList ProfileListFolders(Browser browser, const ProfileRoots& roots) {
    const BrowserInfo& info = Info(browser);
    QStringList folders;
    auto add = [&](const QString& base, const char* relative) {
        // An empty base would make the place relative to the working directory.
        if (base.isEmpty()) return;
        const QString folder = QDir(base).filePath(QString::fromUtf8(relative));
        if (QFileInfo(folder).isDir()) folders.append(folder);
    };
    // Firefox keeps using the older place while it exists: list it first.
    if (browser == Browser::Firefox) add(roots.home, info.homePlaces.front());
    // The order of these calls sets which place wins: the first folder that yields a profile
    // supplies the browser's default.
    for (const char* place : info.configPlaces) add(roots.config, place);
    // Firefox's first home place was added above, so it is left out here and not read twice.
    for (const char* place : info.homePlaces)
        if (browser != Browser::Firefox || place != info.homePlaces.front()) add(roots.home, place);
    return folders;
}

// An INI file as Firefox writes it: [sections] of key=value lines, in file order.
struct IniSection {
    QString name;
    QList<QPair<QString, QString>> values;
    // The first value wins when a key is repeated. A missing key and an empty value look the same
    // to the caller.
    QString Value(const QString& key) const {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return QString();
    }
};

// A list of profiles that could not be read, as the user is told of it.
BrowserProfile Refused(Browser browser, const QString& path, FileStatus status) {
    BrowserProfile refused;
    refused.browser = browser;
    refused.name = QFileInfo(path).fileName();
    refused.path = path;
    refused.error = ProfileFileError(status, path, kLargestTextFile);
    return refused;
}

// The file's bytes; a refusal of the file (not a missing one) added to `refused`.
QByteArray ReadList(Browser browser, const QString& path, std::vector<BrowserProfile>& refused) {
    QByteArray bytes;
    const FileStatus status = ReadProfileFile(path, kLargestTextFile, bytes);
    if (status != FileStatus::Ok && status != FileStatus::Missing)
        refused.push_back(Refused(browser, path, status));
    return bytes;
}

std::vector<IniSection> ReadIni(const QString& path, std::vector<BrowserProfile>& refused) {
    std::vector<IniSection> sections;
    const QByteArray bytes = ReadList(Browser::Firefox, path, refused);
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.push_back({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || sections.empty()) continue;
        sections.back().values.append({line.left(equals).trimmed(), line.mid(equals + 1)});
    }
    return sections;
}

// Symbolic links are resolved so that two spellings of one folder compare equal. A path that does
// not exist has no canonical form, so it is only tidied.
QString CanonicalFolder(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

std::vector<BrowserProfile> FirefoxProfiles(const QString& folder) {
    const QDir base(folder);
    auto resolve = [&](const QString& path, bool relative) {
        return CanonicalFolder(relative ? base.filePath(path) : path);
    };
    std::vector<BrowserProfile> profiles;
    std::vector<BrowserProfile> refused;
    QString marked;  // the profile marked Default=1
    QStringList installDefaults;
    for (const IniSection& section :
         ReadIni(base.filePath(QStringLiteral("profiles.ini")), refused)) {
        if (section.name.startsWith(QStringLiteral("Install"))) {
            const QString path = section.Value(QStringLiteral("Default"));
            if (!path.isEmpty()) installDefaults.append(resolve(path, QDir::isRelativePath(path)));
            continue;
        }
        if (!section.name.startsWith(QStringLiteral("Profile"))) continue;
        const QString path = section.Value(QStringLiteral("Path"));
        if (path.isEmpty()) continue;
        const bool relative = section.Value(QStringLiteral("IsRelative")) != u"0";
        BrowserProfile profile;
        profile.browser = Browser::Firefox;
        profile.path = resolve(path, relative);
        profile.name = OutsideText::CleanName(section.Value(QStringLiteral("Name"))).trimmed();
        if (profile.name.isEmpty()) profile.name = QFileInfo(profile.path).fileName();
        if (!QFileInfo(profile.path).isDir()) continue;
        if (section.Value(QStringLiteral("Default")) == u"1") marked = profile.path;
        profiles.push_back(profile);
    }
    // installs.ini names each installation's default; profiles.ini repeats it in newer
    // versions. The mark in a [Profile] section is the older way.
    QStringList defaults;
    for (const IniSection& section :
         ReadIni(base.filePath(QStringLiteral("installs.ini")), refused)) {
        const QString path = section.Value(QStringLiteral("Default"));
        if (!path.isEmpty()) defaults.append(resolve(path, QDir::isRelativePath(path)));
    }
    defaults.append(installDefaults);
    if (!marked.isEmpty()) defaults.append(marked);
    for (const QString& path : defaults) {
        auto found = std::find_if(profiles.begin(), profiles.end(),
                                  [&](const BrowserProfile& p) { return p.path == path; });
        if (found == profiles.end()) continue;
        found->isDefault = true;
        std::rotate(profiles.begin(), found, found + 1);
        break;
    }
    if (!profiles.empty() && std::none_of(profiles.begin(), profiles.end(),
                                          [](const BrowserProfile& p) { return p.isDefault; }))
        profiles.front().isDefault = true;
    profiles.insert(profiles.end(), refused.begin(), refused.end());
    return profiles;
}

std::vector<BrowserProfile> ChromiumProfiles(Browser browser, const QString& folder) {
    const QDir base(folder);
    std::vector<BrowserProfile> refused;
    const QJsonObject localState =
        QJsonDocument::fromJson(
            ReadList(browser, base.filePath(QStringLiteral("Local State")), refused))
            .object();
    const QJsonObject profileState = localState.value(QStringLiteral("profile")).toObject();
    const QJsonObject infoCache = profileState.value(QStringLiteral("info_cache")).toObject();

    // The browser's own order where it keeps one, then any other profile it knows of.
    QStringList names;
    for (const QJsonValue& value : profileState.value(QStringLiteral("profiles_order")).toArray())
        if (infoCache.contains(value.toString())) names.append(value.toString());
    for (const QString& name : infoCache.keys())
        if (!names.contains(name)) names.append(name);
    if (names.isEmpty()) {
        // No readable list: the folders the browser makes for its profiles.
        names.append(QStringLiteral("Default"));
        const QStringList numbered =
            base.entryList({QStringLiteral("Profile *")}, QDir::Dirs | QDir::NoDotAndDotDot);
        names.append(numbered);
    }

    std::vector<BrowserProfile> profiles;
    for (const QString& name : names) {
        // A name from the file is a folder name, never a path.
        if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") continue;
        const QString path = base.filePath(name);
        if (!QFileInfo(path).isDir()) continue;
        BrowserProfile profile;
        profile.browser = browser;
        profile.path = CanonicalFolder(path);
        profile.name =
            OutsideText::CleanName(
                infoCache.value(name).toObject().value(QStringLiteral("name")).toString())
                .trimmed();
        if (profile.name.isEmpty()) profile.name = name;
        profiles.push_back(profile);
    }
    QString lastUsed = profileState.value(QStringLiteral("last_used")).toString();
    if (lastUsed.isEmpty()) lastUsed = QStringLiteral("Default");
    const QString defaultPath = CanonicalFolder(base.filePath(lastUsed));
    auto found = std::find_if(profiles.begin(), profiles.end(),
                              [&](const BrowserProfile& p) { return p.path == defaultPath; });
    if (found == profiles.end()) found = profiles.begin();
    if (found != profiles.end()) {
        found->isDefault = true;
        std::rotate(profiles.begin(), found, found + 1);
    }
    profiles.insert(profiles.end(), refused.begin(), refused.end());
    return profiles;
}

}  // namespace

const std::vector<Browser>& AllBrowsers() {
    static const std::vector<Browser> browsers = [] {
        std::vector<Browser> all;
        for (const BrowserInfo& info : Infos()) all.push_back(info.browser);
        return all;
    }();
    return browsers;
}

QString BrowserKey(Browser browser) { return QString::fromLatin1(Info(browser).key); }

// Letter case does not matter: "Firefox" and "firefox" give the same browser.
std::optional<Browser> BrowserFromKey(const QString& key) {
    for (const BrowserInfo& info : Infos())
        if (key.compare(QLatin1String(info.key), Qt::CaseInsensitive) == 0) return info.browser;
    return std::nullopt;
}

QString BrowserDisplayName(Browser browser) { return LoadResString(Info(browser).nameId); }

bool IsChromiumFamily(Browser browser) { return browser != Browser::Firefox; }

ProfileRoots ProfileRoots::FromEnvironment() {
    ProfileRoots roots;
    roots.home = QDir::homePath();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative variable fails the absolute path test, and .config in the home
    // folder is used.
    roots.config = QDir::isAbsolutePath(config) ? config : QDir(roots.home).filePath(".config");
    return roots;
}

// Any result that is not empty has exactly one default, and it comes first.
std::vector<BrowserProfile> FindProfiles(Browser browser, const ProfileRoots& roots) {
    std::vector<BrowserProfile> found;
    QSet<QString> seen;
    bool defaultTaken = false;
    for (const QString& folder : ProfileListFolders(browser, roots)) {
        std::vector<BrowserProfile> profiles =
            IsChromiumFamily(browser) ? ChromiumProfiles(browser, folder) : FirefoxProfiles(folder);
        for (BrowserProfile& profile : profiles) {
            // The same folder can be reached from two places, for example through a symbolic link;
            // the first sighting is kept.
            if (seen.contains(profile.path)) continue;
            seen.insert(profile.path);
            // One default per browser: the one of the place the browser uses first.
            if (profile.isDefault && defaultTaken) profile.isDefault = false;
            // If two places each report a default, the first keeps its flag and the second is
            // listed as an ordinary profile.
            defaultTaken = defaultTaken || profile.isDefault;
            found.push_back(profile);
        }
    }
    return found;
}

std::vector<BrowserProfile> FindAllProfiles(const ProfileRoots& roots) {
    std::vector<BrowserProfile> all;
    for (Browser browser : AllBrowsers()) {
        std::vector<BrowserProfile> profiles = FindProfiles(browser, roots);
        all.insert(all.end(), profiles.begin(), profiles.end());
    }
    return all;
}

std::optional<BrowserProfile> DefaultProfile(Browser browser, const ProfileRoots& roots) {
    for (const BrowserProfile& profile : FindProfiles(browser, roots))
        if (profile.isDefault && profile.error.isEmpty()) return profile;
    return std::nullopt;
}

bool IsUserDataFolder(Browser browser, const QString& folder) {
    const QDir dir(folder);
    return dir.exists() && QFileInfo::exists(dir.filePath(IsChromiumFamily(browser)
                                                              ? QStringLiteral("Local State")
                                                              : QStringLiteral("profiles.ini")));
}

std::vector<BrowserProfile> UserDataProfiles(Browser browser, const QString& folder) {
    if (!IsUserDataFolder(browser, folder)) return {};
    return IsChromiumFamily(browser) ? ChromiumProfiles(browser, folder) : FirefoxProfiles(folder);
}

// Only the presence of the files is tested; whether they can be read shows when the profile is
// imported.
bool IsProfileFolder(Browser browser, const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return false;
    if (!IsChromiumFamily(browser)) return QFileInfo(dir.filePath("places.sqlite")).isFile();
    return QFileInfo(dir.filePath("Bookmarks")).isFile() ||
           QFileInfo(dir.filePath("History")).isFile();
}

}  // namespace browsers
