#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <thread>

#include "model/Settings.h"
#include "store/CatalogueBackup.h"

class CAdoDatabase;
class QStatusBar;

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

// Makes the day's backup through store; a set stop cuts it short (no backup is put in
// place, none removed).
DailyBackupResult MakeDailyBackup(CAdoDatabase* store, const QString& appDir, const QDate& today,
                                  int keep, const std::atomic<bool>* stop = nullptr);

// The daily backup made in a worker thread, so that the window answers while the catalogue
// is copied and the copy checked: the worker opens a connection of its own to the catalogue
// the store works on (the store itself is never touched), and nothing it meets is shown
// while it runs. When it ends, on the job's thread, the failure line goes to the status bar
// and finished tells the outcome. A restore meanwhile waits for the worker; ending the job
// (Stop, or its destruction) cuts the backup short and waits for the worker: nothing is
// left of it but, at worst, a temporary file that the next start removes.
class DailyBackupJob : public QObject {
    Q_OBJECT

public:
    DailyBackupJob(const CAdoDatabase& store, const QString& appDir, const QDate& today, int keep,
                   QStatusBar* statusBar);
    ~DailyBackupJob() override;

    // Starts the worker once; a job without a backup to keep, or on a store that is not
    // connected, finishes at once with Off.
    void Start();
    // The worker has started and its outcome has not been told yet.
    bool IsRunning() const { return m_running; }
    void Stop();

signals:
    void finished(const DailyBackupResult& result);

private:
    void Finish(const DailyBackupResult& result);

    StoreSettings m_settings;
    bool m_connected = false;
    QString m_appDir;
    QDate m_today;
    int m_keep = 0;
    QPointer<QStatusBar> m_statusBar;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_started = false;
    bool m_running = false;
};
