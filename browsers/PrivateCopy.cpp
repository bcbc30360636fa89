#include "browsers/PrivateCopy.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "res/Strings.h"
#include "res/resource.h"

namespace browsers {
namespace {

// A browser writing while the files are copied can leave the copy torn; a fresh copy is
// consistent again once the write is over.
constexpr int kCopyAttempts = 3;

bool CopyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

PrivateCopy::~PrivateCopy() { Close(); }

void PrivateCopy::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool PrivateCopy::Open(const QString& source, QString& error) {
    const QString shown = QDir::toNativeSeparators(source);
    if (!QFileInfo(source).isFile()) {
        error = LoadResString(IDS_BROWSER_FILE_MISSING).arg(shown);
        return false;
    }
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt)
        if (CopyOnce(source, error)) return true;
    return false;
}

bool PrivateCopy::CopyOnce(const QString& source, QString& error) {
    Close();
    const QString shown = QDir::toNativeSeparators(source);
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        error = LoadResString(IDS_BROWSER_FILE_UNREADABLE).arg(shown);
        return false;
    }
    const QString copy = m_folder->filePath(QFileInfo(source).fileName());
    // The log first: what a checkpoint moves from it into the file while the file is being
    // copied is then in both copies, never in neither.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString companion = source + QLatin1String(suffix);
        if (QFileInfo(companion).isFile() && !CopyFile(companion, copy + QLatin1String(suffix))) {
            error = LoadResString(IDS_BROWSER_FILE_UNREADABLE).arg(shown);
            return false;
        }
    }
    if (!CopyFile(source, copy)) {
        error = LoadResString(IDS_BROWSER_FILE_UNREADABLE).arg(shown);
        return false;
    }
    // The copy is opened for writing so that SQLite can replay the log or roll back an
    // unfinished transaction in it; nothing of ours writes (query_only).
    const int rc =
        sqlite3_open_v2(copy.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    bool sound = rc == SQLITE_OK;
    if (sound) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_stmt* check = nullptr;
        sound =
            sqlite3_exec(m_db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
    }
    if (!sound) {
        Close();
        error = LoadResString(IDS_BROWSER_FILE_DAMAGED).arg(shown);
    }
    return sound;
}

QStringList PrivateCopy::Missing(const char* table,
                                 std::initializer_list<const char*> columns) const {
    QStringList present;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?)", -1, &info, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(info, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(info) == SQLITE_ROW)
            present.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))));
    }
    sqlite3_finalize(info);
    if (present.isEmpty()) return {QString::fromLatin1(table)};
    QStringList missing;
    for (const char* column : columns)
        if (!present.contains(QLatin1String(column), Qt::CaseInsensitive))
            missing.append(
                QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(column)));
    return missing;
}

}  // namespace browsers
