#include "store/IconStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/SqliteHandle.h"

namespace {

// 'LNVI': marks a SQLite file as Linvex's icon cache.
constexpr int kIconCacheId = 0x4C4E5649;
constexpr int kWaitMs = 2000;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int IntPragma(sqlite3* db, const char* sql) {
    const sqlite::Statement statement = sqlite::Prepare(db, QByteArray(sql));
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int(statement.get(), 0);
}

bool IsIconCache(sqlite3* db) {
    if (IntPragma(db, "PRAGMA application_id") != kIconCacheId) return false;
    return bool(sqlite::Prepare(db, QByteArray("SELECT host, icon FROM site_icons")));
}

sqlite::Connection OpenCache(const QString& path, int flags) {
    sqlite::Connection db = sqlite::Open(path, flags);
    if (db) sqlite3_busy_timeout(db.get(), kWaitMs);
    return db;
}

// A new, empty cache in place of whatever was at the path.
sqlite::Connection CreateCache(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    sqlite::Connection db = OpenCache(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return db;
    const QByteArray schema = QByteArray("PRAGMA application_id = ") +
                              QByteArray::number(kIconCacheId) +
                              "; CREATE TABLE site_icons (host TEXT PRIMARY KEY NOT NULL, "
                              "icon BLOB NOT NULL) WITHOUT ROWID;";
    if (!Exec(db.get(), schema.constData())) db.reset();
    return db;
}

}  // namespace

QHash<QString, QByteArray> CIconStore::ReadAll() const {
    QHash<QString, QByteArray> icons;
    if (!QFileInfo(m_path).isFile()) return icons;
    const sqlite::Connection db = OpenCache(m_path, SQLITE_OPEN_READONLY);
    if (!db || !IsIconCache(db.get())) return icons;
    const sqlite::Statement rows =
        sqlite::Prepare(db.get(), QByteArray("SELECT host, icon FROM site_icons"));
    if (!rows) return icons;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* host = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows.get(), 1));
        icons.insert(QString::fromUtf8(host, sqlite3_column_bytes(rows.get(), 0)),
                     QByteArray(bytes, sqlite3_column_bytes(rows.get(), 1)));
    }
    // A file damaged halfway gives nothing rather than part of itself.
    if (rc != SQLITE_DONE) icons.clear();
    return icons;
}

namespace {

bool WriteInto(sqlite3* db, const QList<std::pair<QString, QByteArray>>& icons, int* rc) {
    *rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (*rc != SQLITE_OK) return false;
    const sqlite::Statement insert = sqlite::Prepare(
        db, QByteArray("INSERT OR REPLACE INTO site_icons (host, icon) VALUES (?, ?)"), rc);
    for (const auto& [host, bytes] : icons) {
        if (!insert) break;
        sqlite::BindText(insert.get(), 1, host);
        sqlite3_bind_blob(insert.get(), 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        *rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (*rc != SQLITE_DONE) break;
    }
    const bool ok = insert && *rc == SQLITE_DONE;
    if (ok) *rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (!ok || *rc != SQLITE_OK) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace

bool CIconStore::Write(const QList<std::pair<QString, QByteArray>>& icons) const {
    if (icons.isEmpty()) return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    sqlite::Connection db;
    if (QFileInfo(m_path).isFile()) {
        db = OpenCache(m_path, SQLITE_OPEN_READWRITE);
        if (db && !IsIconCache(db.get())) db.reset();
    }
    if (!db) db = CreateCache(m_path);
    if (!db) return false;
    int rc = SQLITE_OK;
    if (WriteInto(db.get(), icons, &rc)) return true;
    // A damaged cache is started afresh; one that is only busy stays as it is.
    if (rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB) return false;
    db.reset();
    db = CreateCache(m_path);
    return db && WriteInto(db.get(), icons, &rc);
}
