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

inline QSettings Open() { return QSettings(kOrganization, kApplication); }

}  // namespace settings

// The three settings the store is constructed with.
struct StoreSettings {
    QString dataSource;
    QString userId;
    QString password;  // never written to a log, a message or the data-source registration

    static StoreSettings Load();
};
