#include "browsers/PrivateCopy.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "browsers/ProfileFile.h"
#include "res/Strings.h"
#include "store/SqliteHandle.h"

namespace browsers {

// What a statement on a copy may still take; its progress handler looks.
struct ReadBudget {
    sqlite3* db = nullptr;
    std::chrono::steady_clock::time_point deadline;
    qint64 cache = 0;
    qint64 heapCeiling = 0;
};

namespace {

// A browser writing while the files are copied can leave the copy torn; a fresh copy is
// consistent again once the write is over.
constexpr int kCopyAttempts = 3;
// How often, in virtual machine steps, a statement looks at its limits.
constexpr int kStepsBetweenChecks = 1000;

int OverBudget(void* data) {
    const auto* budget = static_cast<const ReadBudget*>(data);
    if (std::chrono::steady_clock::now() > budget->deadline) return 1;
    int cache = 0, highest = 0;
    if (sqlite3_db_status(budget->db, SQLITE_DBSTATUS_CACHE_USED, &cache, &highest, 0) ==
            SQLITE_OK &&
        cache > budget->cache)
        return 1;
    // SQLite's heap is the process's: what this read added to it, sorts included.
    return sqlite3_memory_used() > budget->heapCeiling ? 1 : 0;
}

// Everything of a connection that could run the file's own code or reach beyond the file,
// beyond what every connection of the program shuts off.
bool Confine(sqlite3* db, ReadBudget& budget) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    // A browser's values are addresses, titles and icons; the schema a few dozen statements.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 8);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    budget.db = db;
    sqlite3_progress_handler(db, kStepsBetweenChecks, OverBudget, &budget);
    // Temporary tables and sorts stay in memory, where the limits see them, never in a file
    // that could fill the disk. The page cache of the file itself is kept small.
    return sqlite3_exec(db,
                        "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -16384; "
                        "PRAGMA mmap_size = 0",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The one text a statement answers is expected.
bool Answers(sqlite3* db, const char* sql, const char* expected) {
    sqlite::Statement statement(db, sql);
    return statement && statement.Step() == SQLITE_ROW &&
           statement.Text(0) == QLatin1String(expected);
}

}  // namespace

PrivateCopy::PrivateCopy(ReadLimits limits) : m_limits(limits) {}

PrivateCopy::~PrivateCopy() { Close(); }

void PrivateCopy::Close() {
    m_db.Close();
    m_budget.reset();
    m_folder.Remove();
}

ProfileResult PrivateCopy::Open(const QString& source) {
    ProfileResult copied;
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        copied = CopyOnce(source);
        if (copied || copied.Code() != ProfileStatus::Damaged) break;
    }
    if (!copied) Close();
    return copied;
}

ProfileResult PrivateCopy::CopyOnce(const QString& source) {
    Close();
    const QString shown = QDir::toNativeSeparators(source);
    m_budget = std::make_unique<ReadBudget>();
    m_budget->deadline = std::chrono::steady_clock::now() + m_limits.time;
    m_budget->cache = m_limits.memory;
    m_budget->heapCeiling = sqlite3_memory_used() + m_limits.memory;
    if (const ProfileResult made = m_folder.Make(); !made) {
        if (!made.Text().isEmpty()) return made;
        return ProfileResult(ProfileStatus::FileRefused,
                             LoadResString(IDS_BROWSER_FILE_UNREADABLE).arg(shown));
    }
    const QString copy = m_folder.FilePath(QFileInfo(source).fileName());
    // The log first: what a checkpoint moves from it into the file while the file is being
    // copied is then in both copies, never in neither.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString companion = source + QLatin1String(suffix);
        const FileStatus status =
            CopyProfileFile(companion, copy + QLatin1String(suffix), kLargestDatabaseFile);
        if (status == FileStatus::Missing) continue;
        if (status != FileStatus::Ok)
            return ProfileFileRefusal(status, companion, kLargestDatabaseFile);
    }
    if (const FileStatus status = CopyProfileFile(source, copy, kLargestDatabaseFile);
        status != FileStatus::Ok)
        return ProfileFileRefusal(status, source, kLargestDatabaseFile);
    bool sound = Replay(copy) && m_db.Open(copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_PRIVATECACHE);
    sound = sound && Confine(m_db.Get(), *m_budget) &&
            sqlite3_exec(m_db.Get(), "PRAGMA query_only = ON", nullptr, nullptr, nullptr) ==
                SQLITE_OK &&
            Answers(m_db.Get(), "PRAGMA quick_check", "ok");
    if (!sound)
        return ProfileResult(ProfileStatus::Damaged,
                             LoadResString(IDS_BROWSER_FILE_DAMAGED).arg(shown));
    return {};
}

// Replays the copied log into the copy, or rolls back the unfinished transaction its journal
// holds, and leaves it in rollback-journal mode with no log: a read-only connection can then
// read it as it is.
bool PrivateCopy::Replay(const QString& copy) {
    sqlite::Connection db;
    bool done = db.Open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    ReadBudget budget = *m_budget;
    done = done && Confine(db.Get(), budget);
    // The first read rolls back a transaction the journal holds (a "hot" journal).
    done = done && sqlite3_exec(db.Get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
    done = done && Answers(db.Get(), "PRAGMA journal_mode = DELETE", "delete");
    db.Close();
    // What is left of a journal now holds no transaction: Chromium keeps an empty one beside
    // each file (journal_mode TRUNCATE), and the read-only connection needs none.
    const QByteArray journal = QFile::encodeName(copy + QLatin1String("-journal"));
    if (done && ::unlink(journal.constData()) != 0 && errno != ENOENT) done = false;
    return done && !QFileInfo::exists(copy + QLatin1String("-wal"));
}

QStringList PrivateCopy::Missing(const char* table,
                                 std::initializer_list<const char*> columns) const {
    const QStringList damaged{QString::fromLatin1(table)};
    // Only a table of the file's own is data; a view or a virtual table is code.
    bool isTable = false;
    if (sqlite::Statement kind(m_db.Get(),
                               "SELECT sql FROM sqlite_schema WHERE type = 'table' AND "
                               "lower(name) = lower(?)");
        kind && kind.BindText(1, table) && kind.Step() == SQLITE_ROW)
        isTable = !kind.Text(0).simplified().toUpper().startsWith(QLatin1String("CREATE VIRTUAL"));
    if (!isTable) return damaged;

    QStringList present;
    bool computed = false;
    if (sqlite::Statement info(m_db.Get(), "SELECT name, hidden FROM pragma_table_xinfo(?)");
        info && info.BindText(1, table)) {
        while (info.Step() == SQLITE_ROW) {
            const QString name = info.Text(0);
            // Generated columns (hidden 2 and 3) are expressions run at every read.
            if (sqlite3_column_int(info.Get(), 1) != 0) {
                for (const char* column : columns)
                    if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                        computed = true;
                continue;
            }
            present.append(name);
        }
    }
    if (present.isEmpty() || computed) return damaged;
    QStringList missing;
    for (const char* column : columns)
        if (!present.contains(QLatin1String(column), Qt::CaseInsensitive))
            missing.append(
                QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(column)));
    return missing;
}

}  // namespace browsers
