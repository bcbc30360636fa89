#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <memory>

// Owners of SQLite's handles, the one way store/ holds them: a connection closes and a
// statement is finalized when its owner goes.
namespace sqlite {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens path with flags; the result code in rc. A handle SQLite gives back on failure is
// closed at once, so a failed open holds nothing.
inline Connection Open(const QString& path, int flags, int* rc = nullptr) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    Connection connection(db);
    if (rc) *rc = code;
    if (code != SQLITE_OK) connection.reset();
    return connection;
}

// Prepares one statement; empty on failure, with the result code in rc.
inline Statement Prepare(sqlite3* db, const QByteArray& sql, int* rc = nullptr,
                         unsigned flags = 0) {
    sqlite3_stmt* stmt = nullptr;
    const int code =
        sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), flags, &stmt, nullptr);
    Statement statement(stmt);
    if (rc) *rc = code;
    if (code != SQLITE_OK) statement.reset();
    return statement;
}

inline Statement Prepare(sqlite3* db, const QString& sql, int* rc = nullptr, unsigned flags = 0) {
    return Prepare(db, sql.toUtf8(), rc, flags);
}

inline bool BindText(sqlite3_stmt* stmt, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

}  // namespace sqlite
