#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <utility>

#include "store/ExactText.h"

// Owners of SQLite's handles, the one way store/ holds them: a connection is closed and a
// statement finalized when its owner goes. Both move, neither copies.
namespace sqlite {

class Connection {
public:
    Connection() = default;
    ~Connection() { Close(); }
    Connection(Connection&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Close();
            m_db = std::exchange(other.m_db, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens path with flags, hardened as every connection of the program is: no code from
    // the file's schema runs, the file cannot be damaged through SQL, a double-quoted name
    // is always a name. False, holding nothing, when the file cannot be opened; the
    // result code in rc.
    bool Open(const QString& path, int flags, int* rc = nullptr) {
        Close();
        const int code = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc) *rc = code;
        if (code != SQLITE_OK) {
            Close();
            return false;
        }
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
        return true;
    }
    void Close() {
        if (m_db) sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* Get() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement() = default;
    // Prepares sql on db; Prepared() tells whether that worked.
    Statement(sqlite3* db, const char* sql, unsigned flags = 0) {
        Prepare(db, QByteArray::fromRawData(sql, int(qstrlen(sql))), flags);
    }
    Statement(sqlite3* db, const QByteArray& sql, unsigned flags = 0) { Prepare(db, sql, flags); }
    Statement(sqlite3* db, const QString& sql, unsigned flags = 0) {
        Prepare(db, sql.toUtf8(), flags);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept
        : m_stmt(std::exchange(other.m_stmt, nullptr)), m_rc(other.m_rc) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(m_stmt);
            m_stmt = std::exchange(other.m_stmt, nullptr);
            m_rc = other.m_rc;
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return m_stmt != nullptr; }
    int PrepareCode() const { return m_rc; }
    sqlite3_stmt* Get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void Finalize() {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_rc = SQLITE_ERROR;
    }

    bool BindText(int index, const char* text) {
        return sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_STATIC) == SQLITE_OK;
    }
    bool BindText(int index, const QString& value) {
        const QByteArray text = value.toUtf8();
        return sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(m_stmt); }
    QString Text(int column) const {
        return store::ExactText(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                sqlite3_column_bytes(m_stmt, column));
    }

private:
    void Prepare(sqlite3* db, const QByteArray& sql, unsigned flags) {
        const int rc =
            sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), flags, &m_stmt, nullptr);
        if (rc != SQLITE_OK) Finalize();
        m_rc = rc;
    }

    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

}  // namespace sqlite
