/*
 * Opens a SQLite connection, reads query results through the C API into a flat list of C strings,
 * and raises a click count. The connection comes from RawOpen and is the caller's to close.
 * Readers append cell by cell, row after row, so a two-column result puts the ID at even positions
 * and the name at odd ones; RawLoadTree walks its channels by that layout. Prepared statements sit
 * in Stmt objects, which finalize them on each way out of a scope, early error returns included.
 */
#include "bench/RawSqlite.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/PageCache.h"

namespace bench {
namespace {

struct Stmt {
    // Stays null when preparing fails; sqlite3_finalize accepts null as a no-op.
    sqlite3_stmt* handle = nullptr;
    ~Stmt() { sqlite3_finalize(handle); }
};

bool Prepare(sqlite3* db, const char* sql, Stmt& stmt) {
    return sqlite3_prepare_v2(db, sql, -1, &stmt.handle, nullptr) == SQLITE_OK;
}

}  // namespace

CStrings::~CStrings() {
    for (char* item : m_items) std::free(item);
}

void CStrings::Add(const unsigned char* text, int bytes) {
    char* copy = static_cast<char*>(std::malloc(std::size_t(bytes) + 1));
    // A NULL column arrives as a null pointer with 0 bytes: the copy is skipped and the item
    // becomes "".
    if (bytes > 0) std::memcpy(copy, text, std::size_t(bytes));
    copy[bytes] = '\0';
    m_items.push_back(copy);
}

bool RawRead(sqlite3* db, const char* sql, std::initializer_list<const char*> values,
             CStrings& out) {
    Stmt stmt;
    if (!Prepare(db, sql, stmt)) return false;
    int index = 1;
    // Parameters count from 1. SQLITE_STATIC makes SQLite keep the pointer, so the values must
    // outlive the statement, which ends with this call.
    for (const char* value : values)
        if (sqlite3_bind_text(stmt.handle, index++, value, -1, SQLITE_STATIC) != SQLITE_OK)
            return false;
    const int columns = sqlite3_column_count(stmt.handle);
    int rc;
    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // The text is fetched before its length, because the fetch may convert the value and
            // the byte count must describe the converted form.
            const unsigned char* text = sqlite3_column_text(stmt.handle, c);
            out.Add(text, text ? sqlite3_column_bytes(stmt.handle, c) : 0);
        }
    }
    // The loop also ends on an error; rows copied before it stay in out.
    return rc == SQLITE_DONE;
}

bool RawLoadTree(sqlite3* db, CStrings& channels, CStrings& sections) {
    if (!RawRead(db, "SELECT \"ID\", \"类名\" FROM \"一级类\"", {}, channels)) return false;
    Stmt stmt;
    if (!Prepare(db, "SELECT \"ID\", \"类名\" FROM \"二级类\" WHERE \"一级ID\" = ?", stmt))
        return false;
    for (std::size_t i = 0; i + 1 < channels.Size(); i += 2) {
        if (sqlite3_bind_text(stmt.handle, 1, channels.At(i), -1, SQLITE_STATIC) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
            for (int c = 0; c < 2; ++c) {
                const unsigned char* text = sqlite3_column_text(stmt.handle, c);
                sections.Add(text, text ? sqlite3_column_bytes(stmt.handle, c) : 0);
            }
        }
        // A stepped statement refuses new bindings until it is reset, so this comes before the
        // next channel's bind.
        sqlite3_reset(stmt.handle);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool RawOpenAndCount(sqlite3* db, const char* address, bool* counted) {
    *counted = false;
    sqlite3_int64 sites = 0;
    {
        Stmt count;
        if (!Prepare(db, "SELECT count(*) FROM \"网址大全\" WHERE \"网址\" = ?", count) ||
            sqlite3_bind_text(count.handle, 1, address, -1, SQLITE_STATIC) != SQLITE_OK ||
            sqlite3_step(count.handle) != SQLITE_ROW)
            return false;
        sites = sqlite3_column_int64(count.handle, 0);
    }
    // No match, or several, is a success with nothing counted.
    if (sites != 1) return true;

    sqlite3_int64 rowid = 0;
    int clicks = 0;
    {
        // The braces finalize this read before the update runs, leaving no open cursor on the
        // table.
        Stmt read;
        if (!Prepare(db, "SELECT rowid, \"点击率\" FROM \"网址大全\" WHERE \"网址\" = ? LIMIT 1",
                     read) ||
            sqlite3_bind_text(read.handle, 1, address, -1, SQLITE_STATIC) != SQLITE_OK ||
            sqlite3_step(read.handle) != SQLITE_ROW)
            return false;
        rowid = sqlite3_column_int64(read.handle, 0);
        const unsigned char* text = sqlite3_column_text(read.handle, 1);
        // NULL or text without leading digits counts as 0; "41" is written back as "42".
        clicks = text ? std::atoi(reinterpret_cast<const char*>(text)) : 0;
    }
    char value[16];
    std::snprintf(value, sizeof value, "%d", clicks + 1);
    Stmt write;
    if (!Prepare(db, "UPDATE \"网址大全\" SET \"点击率\" = ? WHERE rowid = ?", write) ||
        sqlite3_bind_text(write.handle, 1, value, -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_int64(write.handle, 2, rowid) != SQLITE_OK ||
        sqlite3_step(write.handle) != SQLITE_DONE)
        return false;
    *counted = true;
    return true;
}

sqlite3* RawOpen(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that needs closing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The store's own page cache for a file of this size, so that the ratios compare like
    // with like.
    const QByteArray cache =
        "PRAGMA cache_size = -" + QByteArray::number(store::FittedCacheKiB(QFileInfo(path).size()));
    // A negative cache_size is in KiB, not pages. A failure here is ignored and the connection is
    // still returned.
    sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr);
    return db;
}

}  // namespace bench
