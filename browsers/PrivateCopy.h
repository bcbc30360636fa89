#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct sqlite3;

namespace browsers {

// A browser's SQLite file read through a copy of its own: the file and its write-ahead log
// or rollback journal are copied into a private temporary folder, and only the copy is
// opened. The browser may be running and holding the file locked; its profile is never
// opened, locked or written. The copy goes with the object.
class PrivateCopy {
public:
    PrivateCopy() = default;
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // Copies and opens; false with a message naming the source file when it is missing,
    // cannot be read, or is no sound SQLite database.
    bool Open(const QString& source, QString& error);
    sqlite3* Handle() const { return m_db; }
    // What the database lacks of a table and its columns: the table's name when there is no
    // such table, else "table.column" for each column it does not have.
    QStringList Missing(const char* table, std::initializer_list<const char*> columns) const;

private:
    bool CopyOnce(const QString& source, QString& error);
    void Close();

    std::unique_ptr<QTemporaryDir> m_folder;
    sqlite3* m_db = nullptr;
};

}  // namespace browsers
