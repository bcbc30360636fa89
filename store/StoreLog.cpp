/*
 * Both overloads end in one warning in the store's log category; the connection overload first
 * takes the extended code and message from the handle.
 */
#include "store/StoreLog.h"

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcStore, "linvex.store")

void LogSqliteFailure(const char* what, int code, const char* message) {
    qCWarning(lcStore, "%s failed: SQLite result %d (%s): %s", what, code, sqlite3_errstr(code),
              message ? message : "");
}

void LogSqliteFailure(const char* what, sqlite3* db) {
    if (!db) {
        qCWarning(lcStore, "%s failed: no connection", what);
        return;
    }
    LogSqliteFailure(what, sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}
