#include "maintenance/DailyBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "res/DesktopTexts.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueDigest.h"
#include "store/CatalogueFile.h"
#include "store/PrivateFiles.h"
#include "store/Settings.h"

namespace {

const char kPrefix[] = "LinvexDB-";
const char kSuffix[] = ".mdb";

QString NameFor(const QDate& day) {
    return QLatin1String(kPrefix) + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QLatin1String(kSuffix);
}

// Removes the daily backups beyond the newest keep; nothing else in the folder.
void Rotate(const QString& folder, int keep) {
    const QStringList backups = DailyBackups(folder);
    for (qsizetype i = keep; i < backups.size(); ++i) QFile::remove(folder + backups[i]);
}

}  // namespace

QString BackupFolder(const QString& appDir) { return appDir + QStringLiteral("backups/"); }

QStringList DailyBackups(const QString& folder) {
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
    return ok ? qMax(0, keep) : settings::kDefaultBackupKeep;
}

DailyBackupResult MakeDailyBackup(CAdoDatabase* store, const QString& appDir, const QDate& today,
                                  int keep) {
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
               digest == CatalogueFileDigest(folder + backups.first())) {
        result.outcome = DailyBackupResult::Outcome::Unchanged;
    } else {
        // The folder is the user's alone when the program makes it; the backup in it is made
        // 0600 as every new backup is.
        if (!MakePrivateFolder(folder)) {
            result.outcome = DailyBackupResult::Outcome::Failed;
            result.status = CatalogueStatus::WriteFailed;
            return result;
        }
        result.status = BackupCatalogue(store, CataloguePath(appDir), target);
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
    Rotate(folder, keep);
    return result;
}

QString DailyBackupReport(const DailyBackupResult& result) {
    if (result.outcome != DailyBackupResult::Outcome::Failed) return QString();
    const char* reason = desktoptext::kCheckFailed;
    if (result.status == CatalogueStatus::WriteFailed) reason = desktoptext::kCannotWrite;
    if (result.status == CatalogueStatus::SourceFailed) reason = desktoptext::kCannotRead;
    return QString::fromUtf8(desktoptext::kDailyBackupFailed)
        .arg(result.path, QString::fromUtf8(reason));
}
