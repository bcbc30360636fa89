#pragma once

#include <QLoggingCategory>

struct sqlite3;

// The store's log: what SQLite said when a data access failed, for a user's report. The
// user sees the designed message; the code and text of the engine go here. Never a
// password, never a value the user typed.
Q_DECLARE_LOGGING_CATEGORY(lcStore)

// Logs the engine's extended result code and message for a failed step of what.
void LogSqliteFailure(const char* what, int code, const char* message);
// The same, with the connection's last code and message.
void LogSqliteFailure(const char* what, sqlite3* db);
