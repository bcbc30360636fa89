#pragma once

#include <QDate>
#include <QString>

#include "store/CatalogueBackup.h"

class CAdoDatabase;

// The backup the program makes by itself at a start, at most once a day: a checked copy of
// the catalogue (the same path as the backup command) named LinvexDB-YYYY-MM-DD.mdb in the
// backups folder beside Database/, made only when the catalogue holds something else than
// the newest backup does; the newest ones are kept, the older ones removed.
struct DailyBackupResult {
    enum class Outcome {
        Off,        // keeping none, or no catalogue to back up
        DoneToday,  // today's backup is there already
        Unchanged,  // the newest backup holds what the catalogue holds
        Written,    // a new backup at path
        Failed,     // the backup could not be made (status, path)
    };
    Outcome outcome = Outcome::Off;
    QString path;
    CatalogueStatus status = CatalogueStatus::Ok;
};

// The backups folder of a program folder (with its trailing "/").
QString BackupFolder(const QString& appDir);
// The daily backups in a folder, newest first (by the date in their names).
QStringList DailyBackups(const QString& folder);
// The setting of how many daily backups are kept.
int DailyBackupKeep();
// The one line that tells of a failed daily backup; empty for any other outcome.
QString DailyBackupReport(const DailyBackupResult& result);

DailyBackupResult MakeDailyBackup(CAdoDatabase* store, const QString& appDir, const QDate& today,
                                  int keep);
