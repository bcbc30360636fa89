/*
 * Reduces the rows of the three catalogue tables to one SHA-256 value. A store passes the request
 * to its connected engine, a path gets a short-lived read-only connection, and the hashing for a
 * file runs over an SQLite handle. Every failure gives an empty array, so two failed digests
 * compare equal: test for empty before comparing.
 */
#include "store/CatalogueDigest.h"

#include <QCryptographicHash>

#include "store/AdoDatabase.h"
#include "store/Engine.h"
#include "store/SqliteHandle.h"
#include "store/StoreNames.h"

QByteArray CatalogueDigestOf(sqlite3* db) {
    if (!db) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : {store::kChannelTable, store::kSectionTable, store::kSiteTable}) {
        const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY rowid";
        sqlite::Statement statement(db, sql);
        if (!statement) return QByteArray();
        sqlite3_stmt* stmt = statement.Get();
        // The table's name and a zero byte open its part, so a row counts as belonging to its
        // table and an empty table still adds to the hash.
        hash.addData(QByteArray(table) + '\0');
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(stmt);
            for (int i = 0; i < columns; ++i) {
                // The type is read before the blob call, which may convert the value, and the size
                // after it, so that it measures the converted bytes. An integer 12 is hashed as
                // "1:2:12", the text "12" as "3:2:12".
                const int type = sqlite3_column_type(stmt, i);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                const int size = sqlite3_column_bytes(stmt, i);
                // Type and length first, so that no two different rows run together alike.
                const QByteArray head =
                    QByteArray::number(type) + ':' + QByteArray::number(size) + ':';
                hash.addData(head);
                if (size > 0) hash.addData(QByteArrayView(bytes, size));
            }
            hash.addData(QByteArrayView("\n", 1));
        }
        // A loop ended by an error has hashed only some of the rows, so that partial hash is
        // dropped.
        if (rc != SQLITE_DONE) return QByteArray();
    }
    return hash.result();
}

QByteArray CatalogueDigest(CAdoDatabase* store) {
    Engine* engine = store && store->IsConnected() ? store->ConnectedEngine() : nullptr;
    return engine ? engine->ContentDigest() : QByteArray();
}

QByteArray CatalogueFileDigest(const QString& path) {
    sqlite::Connection db;
    if (!db.Open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)) return QByteArray();
    return CatalogueDigestOf(db.Get());
}
