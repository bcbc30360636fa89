#include "maintenance/DailyBackup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <algorithm>
#include <functional>

#include "model/PrivateFiles.h"
#include "model/Settings.h"
#include "res/Strings.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueDigest.h"
#include "store/CatalogueFile.h"

namespace {

const char kPrefix[] = "LinvexDB-";
const char kSuffix[] = ".mdb";

QString NameFor(const QDate& day) {
    return QLatin1String(kPrefix) + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QLatin1String(kSuffix);
}

// Removes the daily backups beyond the newest keep; nothing else in the folder.
void Rotate(const QString& folder, int keep) {
    // Newest first, so the indexes from keep on are the oldest: with keep 3 and five backups, 3
    // and 4 go.
    const QStringList backups = DailyBackups(folder);
    for (qsizetype i = keep; i < backups.size(); ++i) QFile::remove(folder + backups[i]);
}

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

}  // namespace

QString BackupFolder(const QString& appDir) { return appDir + QStringLiteral("backups/"); }

QStringList DailyBackups(const QString& folder) {
    // Must match what NameFor builds; a name of another form would be neither found as today's
    // backup nor rotated.
    static const QRegularExpression pattern(
        QStringLiteral("^LinvexDB-\\d{4}-\\d{2}-\\d{2}\\.mdb$"));
    QStringList names;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (pattern.match(file.fileName()).hasMatch()) names.append(file.fileName());
    // The names sort as their dates do.
    std::sort(names.begin(), names.end(), std::greater<QString>());
    return names;
}

int DailyBackupKeep() {
    bool ok = false;
    const int keep =
        settings::Open().value(settings::kBackupKeepKey, settings::kDefaultBackupKeep).toInt(&ok);
    // A value that is no number gives the default; a negative one becomes 0, which turns the daily
    // backup off.
    return ok ? qMax(0, keep) : settings::kDefaultBackupKeep;
}

DailyBackupResult MakeDailyBackup(CAdoDatabase* store, const QString& appDir, const QDate& today,
                                  int keep, const std::atomic<bool>* stop) {
    DailyBackupResult result;
    if (keep <= 0 || !store || !store->IsConnected()) return result;
    const QString folder = BackupFolder(appDir);
    const QString target = folder + NameFor(today);
    result.path = target;

    const QStringList backups = DailyBackups(folder);
    QByteArray digest;
    if (backups.contains(NameFor(today))) {
        result.outcome = DailyBackupResult::Outcome::DoneToday;
    } else if (!backups.isEmpty() && !(digest = CatalogueDigest(store)).isEmpty() &&
               !Stopped(stop) && digest == CatalogueFileDigest(folder + backups.first())) {
        result.outcome = DailyBackupResult::Outcome::Unchanged;
    } else if (Stopped(stop)) {
        return result;
    } else {
        // The folder is the user's alone when the program makes it; the backup in it is made
        // 0600 as every new backup is.
        if (!MakePrivateFolder(folder)) {
            result.outcome = DailyBackupResult::Outcome::Failed;
            result.status = CatalogueStatus::WriteFailed;
            return result;
        }
        result.status = BackupCatalogue(store, CataloguePath(appDir), target, stop).Code();
        result.outcome = result.status == CatalogueStatus::Ok ? DailyBackupResult::Outcome::Written
                                                              : DailyBackupResult::Outcome::Failed;
        if (result.outcome == DailyBackupResult::Outcome::Failed) return result;
        // A catalogue that cannot be hashed where it lives (on a server) is compared by the
        // copy just written.
        const QByteArray written =
            digest.isEmpty() && !backups.isEmpty() ? CatalogueFileDigest(target) : QByteArray();
        if (!written.isEmpty() && written == CatalogueFileDigest(folder + backups.first())) {
            QFile::remove(target);
            result.outcome = DailyBackupResult::Outcome::Unchanged;
        }
    }
    if (!Stopped(stop)) Rotate(folder, keep);
    return result;
}

DailyBackupJob::DailyBackupJob(const CAdoDatabase& store, const QString& appDir, const QDate& today,
                               int keep, QStatusBar* statusBar)
    : m_settings(store.Settings()),
      m_connected(store.IsConnected()),
      m_appDir(appDir),
      m_today(today),
      m_keep(keep),
      m_statusBar(statusBar) {}

DailyBackupJob::~DailyBackupJob() { Stop(); }

void DailyBackupJob::Start() {
    if (m_started) return;
    m_started = true;
    if (m_keep <= 0 || !m_connected) {
        Finish(DailyBackupResult());
        return;
    }
    m_running = true;
    m_worker = std::thread(
        [this, settings = m_settings, appDir = m_appDir, today = m_today, keep = m_keep] {
            DailyBackupResult result;
            {
                // A restore waits until the copy is made and checked.
                const std::lock_guard<std::recursive_mutex> hold(WholeCatalogueWork());
                // A connection of the worker's own, used only for the whole-catalogue reads
                // that tell what they meet in the result, never in a message.
                CAdoDatabase own(settings);
                if (m_stop) {
                    // Ended before it began.
                } else if (own.Open()) {
                    // Its reads pass over the catalogue once (the digest, the copy): SQLite's
                    // small default cache does for them, and the memory goes to the check.
                    if (sqlite3* db = own.Handle())
                        sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
                    result = MakeDailyBackup(&own, appDir, today, keep, &m_stop);
                } else {
                    result.outcome = DailyBackupResult::Outcome::Failed;
                    result.path = BackupFolder(appDir) + NameFor(today);
                    result.status = CatalogueStatus::SourceFailed;
                }
            }
            QMetaObject::invokeMethod(
                this, [this, result] { Finish(result); }, Qt::QueuedConnection);
        });
}

void DailyBackupJob::Stop() {
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
    // An outcome the worker posted is dropped with the job; one cut short is told to no one.
    m_running = false;
}

void DailyBackupJob::Finish(const DailyBackupResult& result) {
    if (m_stop) return;
    m_running = false;
    if (m_worker.joinable()) m_worker.join();
    const QString report = DailyBackupReport(result);
    if (!report.isEmpty() && m_statusBar) m_statusBar->showMessage(report);
    emit finished(result);
}

QString DailyBackupReport(const DailyBackupResult& result) {
    if (result.outcome != DailyBackupResult::Outcome::Failed) return QString();
    int reason = IDS_DAILY_BACKUP_CHECK_FAILED;
    if (result.status == CatalogueStatus::WriteFailed) reason = IDS_DAILY_BACKUP_CANNOT_WRITE;
    if (result.status == CatalogueStatus::SourceFailed) reason = IDS_DAILY_BACKUP_CANNOT_READ;
    return LoadResString(IDS_DAILY_BACKUP_FAILED).arg(result.path, LoadResString(reason));
}
