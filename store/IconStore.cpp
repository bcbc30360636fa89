/*
 * Keeps icon bytes by host in a SQLite file, with a connection opened for each call and none held
 * in between. Reading and writing both accept an existing file only once IsIconCache has matched
 * its application id and its table. ReadAll turns a failure into an empty map. Write replaces a
 * file it cannot use, puts all icons in through one transaction, and starts over once if that
 * transaction reports damage.
 */
#include "store/IconStore.h"

#include <QFile>
#include <QFileInfo>

#include "model/PrivateFiles.h"
#include "store/SqliteHandle.h"

namespace {

// 'LNVI': marks a SQLite file as Linvex's icon cache.
constexpr int kIconCacheId = 0x4C4E5649;
// How long a statement waits for another connection's lock before it gives up as busy.
constexpr int kWaitMs = 2000;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int IntPragma(sqlite3* db, const char* sql) {
    sqlite::Statement statement(db, sql);
    if (!statement || statement.Step() != SQLITE_ROW) return -1;
    return sqlite3_column_int(statement.Get(), 0);
}

bool IsIconCache(sqlite3* db) {
    if (IntPragma(db, "PRAGMA application_id") != kIconCacheId) return false;
    // Preparing is test enough: SQLite looks up the table and both columns then, without reading a
    // row.
    return sqlite::Statement(db, "SELECT host, icon FROM site_icons").Prepared();
}

sqlite::Connection OpenCache(const QString& path, int flags) {
    sqlite::Connection db;
    if (db.Open(path, flags)) sqlite3_busy_timeout(db.Get(), kWaitMs);
    return db;
}

// A new, empty cache in place of whatever was at the path.
sqlite::Connection CreateCache(const QString& path) {
    QFile::remove(path);
    // Leftover journals must go with the file, or SQLite could take them for the new database's
    // own and replay old pages into it.
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    // The cache tells which sites the user keeps: the file is the user's alone (SQLite gives
    // its journal the same mode).
    MakePrivateFile(path);
    sqlite::Connection db = OpenCache(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return db;
    const QByteArray schema = QByteArray("PRAGMA application_id = ") +
                              QByteArray::number(kIconCacheId) +
                              "; CREATE TABLE site_icons (host TEXT PRIMARY KEY NOT NULL, "
                              "icon BLOB NOT NULL) WITHOUT ROWID;";
    // Closing on failure lets callers find a half-made cache with the same test as a failed open.
    if (!Exec(db.Get(), schema.constData())) db.Close();
    return db;
}

}  // namespace

QHash<QString, QByteArray> IconStore::ReadAll() const {
    QHash<QString, QByteArray> icons;
    if (!QFileInfo(m_path).isFile()) return icons;
    const sqlite::Connection db = OpenCache(m_path, SQLITE_OPEN_READONLY);
    if (!db || !IsIconCache(db.Get())) return icons;
    sqlite::Statement rows(db.Get(), "SELECT host, icon FROM site_icons");
    if (!rows) return icons;
    int rc;
    while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
        const auto* host = reinterpret_cast<const char*>(sqlite3_column_text(rows.Get(), 0));
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows.Get(), 1));
        // Both values are copied because SQLite's pointers last only until the next step. An empty
        // blob comes as a null pointer with size 0 and gives an empty array.
        icons.insert(QString::fromUtf8(host, sqlite3_column_bytes(rows.Get(), 0)),
                     QByteArray(bytes, sqlite3_column_bytes(rows.Get(), 1)));
    }
    // A file damaged halfway gives nothing rather than part of itself.
    if (rc != SQLITE_DONE) icons.clear();
    return icons;
}

namespace {

// Leaves in rc the SQLite code that decided the outcome, by which Write tells damage from a busy
// file. The rollback goes through Exec so that its own result does not overwrite that code.
bool WriteInto(sqlite3* db, const QList<std::pair<QString, QByteArray>>& icons, int* rc) {
    *rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (*rc != SQLITE_OK) return false;
    sqlite::Statement insert(db, "INSERT OR REPLACE INTO site_icons (host, icon) VALUES (?, ?)");
    if (!insert) *rc = insert.PrepareCode();
    for (const auto& [host, bytes] : icons) {
        if (!insert) break;
        insert.BindText(1, host);
        sqlite3_bind_blob(insert.Get(), 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        *rc = sqlite3_step(insert.Get());
        // SQLite refuses new bindings on a statement that was stepped and not reset, so this comes
        // before the next icon.
        sqlite3_reset(insert.Get());
        if (*rc != SQLITE_DONE) break;
    }
    // Success needs a last step that ended in SQLITE_DONE. An empty list would still hold
    // SQLITE_OK from BEGIN and be rolled back, but Write returns before that.
    const bool ok = insert && *rc == SQLITE_DONE;
    if (ok) *rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (!ok || *rc != SQLITE_OK) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace

bool IconStore::Write(const QList<std::pair<QString, QByteArray>>& icons) const {
    if (icons.isEmpty()) return true;
    MakePrivateFolder(QFileInfo(m_path).absolutePath());
    sqlite::Connection db;
    if (QFileInfo(m_path).isFile()) {
        db = OpenCache(m_path, SQLITE_OPEN_READWRITE);
        if (db && !IsIconCache(db.Get())) db.Close();
    }
    if (!db) db = CreateCache(m_path);
    if (!db) return false;
    int rc = SQLITE_OK;
    if (WriteInto(db.Get(), icons, &rc)) return true;
    // A damaged cache is started afresh; one that is only busy stays as it is.
    if (rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB) return false;
    // The old connection lets go of the file before CreateCache deletes it.
    db.Close();
    db = CreateCache(m_path);
    return db && WriteInto(db.Get(), icons, &rc);
}
