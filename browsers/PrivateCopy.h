#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "browsers/CopyFolder.h"
#include "store/SqliteHandle.h"

namespace browsers {

struct ReadBudget;

// What the reads of one copy may take: a hostile file (a view over an endless query, a sort
// of billions of rows) is stopped at these bounds instead of taking the program or the
// machine with it.
struct ReadLimits {
    // From the copy's opening to its last read.
    std::chrono::milliseconds time{60000};
    // Memory the connection's page caches and its sorts, kept in memory, may hold.
    qint64 memory = qint64(256) << 20;
};

// A browser's SQLite file read through a copy of its own: the file and its write-ahead log
// or rollback journal are copied into a private folder of the program's (CopyFolder), and
// only the copy is opened. The browser may be running and holding the file locked; its
// profile is never opened as a database, locked or written. The copy goes with the object.
//
// The copy is read as data only: opened read-only once its log has been replayed, on the
// program's hardened connection (sqlite::Connection: an untrusted schema, defensive mode, no
// double-quoted strings, a busy timeout), with no extensions, no views or triggers, temporary
// storage in memory, and every statement under the limits.
class PrivateCopy {
public:
    explicit PrivateCopy(ReadLimits limits = {});
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // Copies and opens; a failure names the source file when it is missing, is not a
    // regular file or too large, cannot be read (FileRefused), or is no sound SQLite database
    // (Damaged).
    ProfileResult Open(const QString& source);
    sqlite3* Handle() const { return m_db.Get(); }
    // What the database lacks of a table and its columns: the table's name when there is no
    // such table, or the name is a view, a virtual table or a table whose columns of these
    // names are computed; else "table.column" for each column it does not have.
    QStringList Missing(const char* table, std::initializer_list<const char*> columns) const;
    QString FolderPath() const { return m_folder.Path(); }

private:
    ProfileResult CopyOnce(const QString& source);
    bool Replay(const QString& copy);
    void Close();

    ReadLimits m_limits;
    CopyFolder m_folder;
    sqlite::Connection m_db;
    std::unique_ptr<ReadBudget> m_budget;
};

}  // namespace browsers
