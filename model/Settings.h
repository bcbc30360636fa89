#pragma once

#include <QSettings>
#include <QString>

// The program's settings file: QSettings with the organisation and application names below
// (on Linux ~/.config/Local AppWizard-Generated Applications/Linvex.conf).
namespace settings {

inline constexpr const char kOrganization[] = "Local AppWizard-Generated Applications";
inline constexpr const char kApplication[] = "Linvex";

inline constexpr const char kDataSourceKey[] = "Store/DataSource";
inline constexpr const char kUserIdKey[] = "Store/UserID";
inline constexpr const char kPasswordKey[] = "Store/Password";
inline constexpr const char kBrowserKey[] = "Browser/Command";
// How many daily backups are kept (0: none are made).
inline constexpr const char kBackupKeepKey[] = "Backup/Keep";
inline constexpr int kDefaultBackupKeep = 15;
// The folder the bookmark file dialogs start in: the last one used.
inline constexpr const char kBookmarkFolderKey[] = "Bookmarks/LastFolder";

inline constexpr const char kDefaultDataSource[] = "Velqora";
inline constexpr const char kDefaultUserId[] = "KORVANT";

// The settings file (the user's own file alone, no fallbacks) is private: the first Open of a
// process finds it and makes it, empty and 0600 in a 0700 folder, when there is none, and
// every write (a new file renamed over the old one) keeps the old one's mode. Later calls
// only open it.
QSettings Open();

// Keeps the user's settings in folder from now on (QSettings's user path of both formats):
// for helper programs and tests. The next Open makes the file there private.
void UseFolder(const QString& folder);

// At start: makes the settings file when there is none, and gives one that holds the
// password (kPasswordKey) mode 0600 whatever mode it had.
void KeepPrivate();

}  // namespace settings

// The three settings the store is constructed with.
struct StoreSettings {
    QString dataSource;
    QString userId;
    QString password;  // never written to a log, a message or the data-source registration

    static StoreSettings Load();
};
