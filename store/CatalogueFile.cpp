/*
 * Builds a catalogue file under a temporary name, in one transaction, and renames it into place
 * only when every step has succeeded. The first failure is kept as a WriteFailed result with its
 * reason, and the steps after it are skipped. Small helpers give the catalogue's path and read a
 * text file whole.
 */
#include "store/CatalogueFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/SqliteHandle.h"

namespace {

CatalogueResult Failed(const QString& reason) {
    return CatalogueResult(CatalogueStatus::WriteFailed, reason);
}

CatalogueResult ExecScript(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    // The message belongs to SQLite: it is copied into the result before it is freed.
    const CatalogueResult failed = Failed(QString::fromUtf8(message ? message : "SQL error"));
    sqlite3_free(message);
    return failed;
}

}  // namespace

QString CataloguePath(const QString& programFolder) {
    return programFolder + QStringLiteral("Database/") + QLatin1String(kCatalogueFileName);
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

CatalogueResult CreateCatalogueFile(const QString& path, const QString& schemaSql,
                                    const QString& dataSql) {
    if (QFileInfo::exists(path)) return Failed(QStringLiteral("%1 exists already").arg(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Failed(QStringLiteral("cannot make folder %1").arg(info.absolutePath()));
    const QString temp = path + QStringLiteral(".new");
    // Leftovers of an interrupted run go first. An old journal beside the new file could be taken
    // by SQLite for an unfinished change and rolled back into it.
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));

    CatalogueResult made;
    {
        // This block closes the connection before the rename below, and a transaction left open by
        // a failed script is dropped with it.
        sqlite::Connection connection;
        int rc = SQLITE_OK;
        if (!connection.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc))
            made = Failed(QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3* db = connection.Get();
        // Empty scripts are skipped, so dataSql may be empty. After a failed open or script
        // nothing more runs, COMMIT included.
        for (const QString& script :
             {QStringLiteral("BEGIN"), schemaSql, dataSql, QStringLiteral("COMMIT")})
            if (made && !script.isEmpty()) made = ExecScript(db, script);
    }
    // QFile::rename does not overwrite, so a file that has appeared at path since the first check
    // is kept and this call fails.
    if (made && !QFile::rename(temp, path))
        made = Failed(QStringLiteral("cannot rename %1 to %2").arg(temp, path));
    if (!made) QFile::remove(temp);
    return made;
}
