/*
 * Builds a new SQLite catalogue under a temporary name and renames it to its final path only after
 * schema and data have committed together. A failure at any step leaves the final path as it was
 * and removes the temporary file.
 */
#include "store/CatalogueFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/SqliteHandle.h"

namespace {

bool ExecScript(sqlite3* db, const QString& sql, QString* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The message is SQLite's own allocation, so it is copied before being freed; freeing null
    // does nothing.
    if (error) *error = QString::fromUtf8(message ? message : "SQL error");
    sqlite3_free(message);
    return false;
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

bool CreateCatalogueFile(const QString& path, const QString& schemaSql, const QString& dataSql,
                         QString* error) {
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("%1 exists already").arg(path);
        return false;
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("cannot make folder %1").arg(info.absolutePath());
        return false;
    }
    const QString temp = path + QStringLiteral(".new");
    // Leftovers of an interrupted run must go first: the schema would meet tables that already
    // exist, and SQLite could play a stale journal back into the new file.
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));

    bool ok = false;
    {
        sqlite::Connection connection;
        int rc = SQLITE_OK;
        ok = connection.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
        if (!ok && error) *error = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3* db = connection.Get();
        // The chain stops at the first failure, so db is not used when Open failed. No ROLLBACK is
        // needed, since the whole file is discarded.
        ok = ok && ExecScript(db, QStringLiteral("BEGIN"), error) &&
             ExecScript(db, schemaSql, error) &&
             (dataSql.isEmpty() || ExecScript(db, dataSql, error)) &&
             ExecScript(db, QStringLiteral("COMMIT"), error);
    }
    // QFile::rename does not overwrite, so a file that appeared at path in the meantime makes this
    // fail.
    if (ok && !QFile::rename(temp, path)) {
        if (error) *error = QStringLiteral("cannot rename %1 to %2").arg(temp, path);
        ok = false;
    }
    if (!ok) QFile::remove(temp);
    return ok;
}
