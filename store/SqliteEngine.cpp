#include "store/SqliteEngine.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <limits>
#include <vector>

#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueDigest.h"
#include "store/ExactText.h"
#include "store/PageCache.h"
#include "store/ShortTexts.h"
#include "store/StoreLog.h"

namespace {

bool BindText(sqlite3_stmt* stmt, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool BindValues(sqlite3_stmt* stmt, const QStringList& values, int first = 1) {
    // A statement may use fewer parameters than the caller gave values; never more.
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count - first + 1 > values.size()) return false;
    for (int i = first; i <= count; ++i) {
        if (!BindText(stmt, i, values[i - first])) return false;
    }
    return true;
}

QString ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return store::ExactText(text, sqlite3_column_bytes(stmt, column));
}

// Finds the result's columns (after the leading row number) by name; field names match
// them without regard to letter case, as the old data-access layer did, and of two names
// that match alike the later one counts. The names are read from the statement when asked
// for: a lookup table would cost more to build than the few lookups an operation makes.
class Columns {
public:
    Columns(sqlite3_stmt* stmt, int first) : m_stmt(stmt), m_first(first) {}
    int Find(const QString& field) const {
        for (int i = sqlite3_column_count(m_stmt) - 1; i >= m_first; --i) {
            const QUtf8StringView name(sqlite3_column_name(m_stmt, i));
            if (QAnyStringView::compare(field, name, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }
    QString Name(int column, int first) const {
        return column >= first && column < sqlite3_column_count(m_stmt)
                   ? QString::fromUtf8(sqlite3_column_name(m_stmt, column))
                   : QString();
    }

private:
    sqlite3_stmt* m_stmt;
    int m_first;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), ec);
    return !ec && same;
}

CatalogueStatus StatusOfWrite(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return CatalogueStatus::WriteFailed;
        case SQLITE_NOTADB:
            return CatalogueStatus::NotDatabase;
        case SQLITE_CORRUPT:
            return CatalogueStatus::Damaged;
        default:
            return CatalogueStatus::SourceFailed;
    }
}

// The whole catalogue's site reads: every site in the order the file keeps them, or one.
const char kEverySite[] =
    "SELECT rowid, \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM \"网址大全\"";
const char kSitesAfter[] =
    "SELECT rowid, \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM \"网址大全\" "
    "WHERE rowid > ? ORDER BY rowid LIMIT ?";
const char kOneSite[] =
    "SELECT rowid, \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM \"网址大全\" "
    "WHERE rowid = ?";

QByteArrayView TextView(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt, column)) : QByteArrayView();
}

// The click count as the program reads every number; the column holds integers but may
// hold a text written by another program.
int RowClicks(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
        return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
    }
    return TextToInt(QString::fromUtf8(TextView(stmt, column)));
}

// The row of a site read (kEverySite's columns), its texts valid until the next step.
void ViewSiteRow(sqlite3_stmt* stmt, SiteRowView& row) {
    row.rowId = sqlite3_column_int64(stmt, 0);
    row.channelId = TextView(stmt, 1);
    row.sectionId = TextView(stmt, 2);
    row.name = TextView(stmt, 3);
    row.address = TextView(stmt, 4);
    const int type = sqlite3_column_type(stmt, 5);
    row.clicksStored = type == SQLITE_INTEGER ? SiteRowView::Stored::Number
                       : type == SQLITE_NULL  ? SiteRowView::Stored::Null
                                              : SiteRowView::Stored::Text;
    row.clicks = RowClicks(stmt, 5);
    row.clicksText =
        row.clicksStored == SiteRowView::Stored::Text ? TextView(stmt, 5) : QByteArrayView();
}

// The snapshot's reads. The tree lists channels and each channel's sections in the order
// the engine keeps them.
constexpr char kChannels[] = R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")";
constexpr char kSections[] = R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")";
constexpr char kSectionSites[] =
    R"(SELECT rowid, "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" )"
    R"(WHERE "一级ID" = ?1 AND "二级ID" = ?2 ORDER BY "点击率" DESC)";
constexpr char kAllSites[] =
    R"(SELECT rowid, "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY rowid)";

// A click count as the snapshot reads one: a number as it is, a text as atoi reads it.
int SnapshotClicks(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return int(std::clamp<sqlite3_int64>(sqlite3_column_int64(stmt, column), 0,
                                                 std::numeric_limits<int>::max()));
        case SQLITE_NULL:
            return 0;
        default:
            return TextToInt(ColumnText(stmt, column));
    }
}

CatalogueSnapshot::Site SnapshotSite(sqlite3_stmt* stmt) {
    CatalogueSnapshot::Site site;
    site.id = sqlite3_column_int64(stmt, 0);
    site.channelId = ColumnText(stmt, 1);
    site.sectionId = ColumnText(stmt, 2);
    site.name = ColumnText(stmt, 3);
    site.address = ColumnText(stmt, 4);
    site.clicks = SnapshotClicks(stmt, 5);
    return site;
}

// Runs one statement over its rows; each row goes to take. False when the statement
// could not be prepared or stepped to its end.
template <typename Take>
bool ReadRows(sqlite3* db, const char* sql, const QStringList& values, Take take) {
    sqlite::Statement stmt(db, sql);
    if (!stmt) return false;
    for (int i = 0; i < values.size(); ++i) {
        if (!stmt.BindText(i + 1, values[i])) return false;
    }
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) take(stmt.Get());
    return rc == SQLITE_DONE;
}

}  // namespace

// Closes the operation's cursor when the operation leaves, whichever way.
class SqliteEngine::Cursor {
public:
    explicit Cursor(SqliteEngine& engine) : m_engine(engine) {}
    ~Cursor() { Finish(); }
    void Finish() { m_engine.FinishCursor(); }

private:
    SqliteEngine& m_engine;
};

namespace {

qint64 FittedCacheKiB(const QString& path) { return store::FittedCacheKiB(QFileInfo(path).size()); }

void SetCacheKiB(sqlite3* db, qint64 kib) {
    // A negative size is in KiB; SQLite only takes pages as they are read.
    const QByteArray sql = "PRAGMA cache_size = -" + QByteArray::number(kib);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

}  // namespace

std::unique_ptr<SqliteEngine> SqliteEngine::Open(const QString& path) {
    // Read-write, never create: the program does not make its own catalogue. A double-quoted
    // name is always a column or table: a misspelt or missing column is an error, never a
    // string that compares with nothing.
    sqlite::Connection connection;
    int rc = SQLITE_OK;
    if (!connection.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &rc)) {
        LogSqliteFailure("open", rc, nullptr);
        return nullptr;
    }
    sqlite3* db = connection.Get();
    // The file is only read until it proved to be a catalogue: switching the journal mode
    // can rewrite the header of a file that is none of ours.
    // A rollback journal, synced with the directory on every commit: a change that an
    // operation reported as done survives a crash or a power loss.
    const bool catalogue = Exec(db, "PRAGMA trusted_schema = OFF") &&
                           Exec(db, "PRAGMA foreign_keys = OFF") &&
                           CheckCatalogueLayout(db, UnmarkedCatalogue::Accepted).Ok();
    if (!catalogue) {
        qCWarning(lcStore, "open refused: the file is no catalogue of this program");
        return nullptr;
    }
    if (!Exec(db, "PRAGMA journal_mode = DELETE") || !Exec(db, "PRAGMA synchronous = EXTRA")) {
        LogSqliteFailure("open", db);
        return nullptr;
    }
    SetCacheKiB(db, FittedCacheKiB(path));
    // A restore or a backup cut off in an earlier run left its temporary files here.
    RemoveLeftovers(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), ProgramStart());
    return std::unique_ptr<SqliteEngine>(new SqliteEngine(std::move(connection), path));
}

SqliteEngine::SqliteEngine(sqlite::Connection db, const QString& path)
    : m_db(std::move(db)), m_path(path) {}

SqliteEngine::~SqliteEngine() {
    FinishBatch();
    FinishCursor();
    ForgetStatements();
    m_ownedCursor.Finalize();
}

EngineOutcome SqliteEngine::Fail(const char* reason) {
    m_reason = reason;
    if (!reason) {
        m_errorCode = sqlite3_extended_errcode(m_db.Get());
        m_errorMessage = sqlite3_errmsg(m_db.Get());
    }
    return EngineOutcome::Failed;
}

void SqliteEngine::LogFailure(const char* what) {
    if (m_reason)
        qCWarning(lcStore, "%s failed: %s", what, m_reason);
    else
        LogSqliteFailure(what, m_errorCode, m_errorMessage.constData());
    m_reason = nullptr;
}

bool SqliteEngine::PrepareCursor(const QString& sql) {
    m_ownedCursor = sqlite::Statement(m_db.Get(), sql);
    m_pRecordset = m_ownedCursor.Get();
    return m_ownedCursor.Prepared();
}

bool SqliteEngine::PrepareKept(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    const std::string key = text.toStdString();
    const auto kept = m_keptStatements.find(key);
    // A statement that is still stepping (an operation run inside another) is not shared.
    if (kept != m_keptStatements.end() && !sqlite3_stmt_busy(kept->second.Get())) {
        m_pRecordset = kept->second.Get();
        return true;
    }
    if (kept != m_keptStatements.end()) return PrepareCursor(sql);
    if (m_keptStatements.size() >= kKeptStatements) ForgetStatements();
    sqlite::Statement statement(m_db.Get(), text, SQLITE_PREPARE_PERSISTENT);
    if (!statement.Prepared()) return false;
    m_pRecordset = statement.Get();
    m_keptStatements.emplace(key, std::move(statement));
    return true;
}

void SqliteEngine::FinishCursor() {
    if (m_pRecordset && m_pRecordset == m_ownedCursor.Get()) {
        m_ownedCursor.Finalize();
    } else if (m_pRecordset) {
        // A kept statement: reset for its next use.
        sqlite3_reset(m_pRecordset);
        sqlite3_clear_bindings(m_pRecordset);
    }
    m_pRecordset = nullptr;
}

void SqliteEngine::ForgetStatements() {
    for (auto& [key, statement] : m_keptStatements) {
        // The running operation's statement stays valid until that operation closes it.
        if (statement.Get() == m_pRecordset && m_pRecordset) m_ownedCursor = std::move(statement);
    }
    m_keptStatements.clear();
}

EngineOutcome SqliteEngine::FieldValue(const Query& query, const QString& fieldName,
                                       QString& value) {
    Cursor cursor(*this);
    if (!PrepareCursor(query.SelectStatement() + " LIMIT 1") ||
        !BindValues(m_pRecordset, query.Values()))
        return Fail();
    const Columns columns(m_pRecordset, 1);
    const int rc = sqlite3_step(m_pRecordset);
    if (rc == SQLITE_DONE) return EngineOutcome::NoRow;  // the caller decides what to say
    if (rc != SQLITE_ROW) return Fail();
    const int column = columns.Find(fieldName);
    // A missing column, and a NULL that cannot be turned into text, are read failures.
    if (column < 0 || sqlite3_column_type(m_pRecordset, column) == SQLITE_NULL)
        return Fail("no such column, or a NULL value");
    value = ColumnText(m_pRecordset, column);
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::Records(const Query& query, const QStringList& fieldNames,
                                    QStringList& values) {
    Cursor cursor(*this);
    if (!PrepareKept(query.SelectStatement()) || !BindValues(m_pRecordset, query.Values()))
        return Fail();
    const Columns columns(m_pRecordset, 1);
    // A column that does not exist fails where it is read: on the first row, after the
    // texts before it, and not at all when there is no row.
    constexpr int kNoField = -1;
    constexpr int kMissing = -2;
    std::vector<int> positions;
    positions.reserve(fieldNames.size());
    for (const QString& name : fieldNames) {
        const int column = name.isEmpty() ? kNoField : columns.Find(name);
        positions.push_back(column < 0 && !name.isEmpty() ? kMissing : column);
    }
    store::ShortTexts shortTexts;
    const auto decode = [](QByteArrayView text) { return store::ExactText(text); };
    int rc;
    while ((rc = sqlite3_step(m_pRecordset)) == SQLITE_ROW) {
        for (int column : positions) {
            if (column == kMissing) return Fail("no such column");
            if (column == kNoField || sqlite3_column_type(m_pRecordset, column) == SQLITE_NULL) {
                values.append(QString());
                continue;
            }
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(m_pRecordset, column));
            values.append(
                text ? shortTexts.Text(
                           QByteArrayView(text, sqlite3_column_bytes(m_pRecordset, column)), decode)
                     : QString());
        }
    }
    if (rc != SQLITE_DONE) return Fail();
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::Count(const Query& query, int& count) {
    Cursor cursor(*this);
    const QString sql = "SELECT count(*) FROM " + QuoteIdentifier(query.Table()) +
                        (query.Condition().isEmpty() ? QString() : " WHERE " + query.Condition());
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, query.Values())) return Fail();
    if (sqlite3_step(m_pRecordset) != SQLITE_ROW) return Fail();
    const sqlite3_int64 rows = sqlite3_column_int64(m_pRecordset, 0);
    count = rows > INT_MAX ? INT_MAX : int(rows);
    if (sqlite3_step(m_pRecordset) != SQLITE_DONE) return Fail();
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::SetValues(const Query& query, const QStringList& fieldNames,
                                      const QStringList& values, bool emptyNameFails,
                                      int& changed) {
    // Find the first row in the query's order.
    Cursor cursor(*this);
    if (!PrepareCursor(query.SelectStatement() + " LIMIT 1") ||
        !BindValues(m_pRecordset, query.Values()))
        return Fail();
    const Columns columns(m_pRecordset, 1);
    const int rc = sqlite3_step(m_pRecordset);
    if (rc == SQLITE_DONE) return EngineOutcome::NoRow;  // nothing written, nothing said
    if (rc != SQLITE_ROW) return Fail();
    const sqlite3_int64 rowid = sqlite3_column_int64(m_pRecordset, 0);

    // Then write the named columns of that row, and save it once.
    QString assignments;
    QStringList bound;
    QHash<int, int> slotOfColumn;
    for (int i = 0; i < fieldNames.size(); ++i) {
        if (fieldNames[i].isEmpty() && !emptyNameFails) continue;
        const int column = fieldNames[i].isEmpty() ? -1 : columns.Find(fieldNames[i]);
        if (column < 0) return Fail("no such column");
        QString value = i < values.size() ? values[i] : QString();
        if (value.isEmpty()) value = QStringLiteral(" ");
        if (slotOfColumn.contains(column)) {
            bound[slotOfColumn.value(column)] = value;  // a later value for a column wins
            continue;
        }
        slotOfColumn.insert(column, int(bound.size()));
        if (!assignments.isEmpty()) assignments += QStringLiteral(", ");
        assignments += QuoteIdentifier(columns.Name(column, 1)) + QStringLiteral(" = ?");
        bound.append(value);
    }
    cursor.Finish();
    if (bound.isEmpty()) return EngineOutcome::Done;

    const QString sql = "UPDATE " + QuoteIdentifier(query.Table()) + " SET " + assignments +
                        " WHERE rowid = " + QString::number(rowid);
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, bound) ||
        sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail();
    cursor.Finish();
    changed = sqlite3_changes(m_db.Get());
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::Add(const QString& table, const QStringList& fieldNames,
                                const QStringList& values, const QList<Query>& parents) {
    Cursor cursor(*this);
    if (!PrepareCursor("SELECT rowid, * FROM " + QuoteIdentifier(table) + " LIMIT 0"))
        return Fail();
    const Columns columns(m_pRecordset, 1);

    QString names;
    QString marks;
    QStringList bound;
    QHash<int, int> slotOfColumn;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const QString name = TrimBlanks(fieldNames[i]);
        if (name.isEmpty()) continue;
        const int column = columns.Find(name);
        if (column < 0) return Fail("no such column");
        QString value = i < values.size() ? values[i] : QString();
        if (value.isEmpty()) value = QStringLiteral("  ");
        if (slotOfColumn.contains(column)) {
            bound[slotOfColumn.value(column)] = value;
            continue;
        }
        slotOfColumn.insert(column, int(bound.size()));
        if (!names.isEmpty()) {
            names += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        names += QuoteIdentifier(columns.Name(column, 1));
        marks += QLatin1Char('?');
        bound.append(value);
    }
    cursor.Finish();

    QString sql;
    if (parents.isEmpty()) {
        sql = bound.isEmpty() ? "INSERT INTO " + QuoteIdentifier(table) + " DEFAULT VALUES"
                              : "INSERT INTO " + QuoteIdentifier(table) + " (" + names +
                                    ") VALUES (" + marks + ")";
    } else {
        if (bound.isEmpty()) return Fail("no column to add under a parent");
        // One statement: the parents are looked for under the same write lock as the insert.
        sql = "INSERT INTO " + QuoteIdentifier(table) + " (" + names + ") SELECT " + marks +
              " WHERE ";
        for (qsizetype i = 0; i < parents.size(); ++i) {
            const Query& parent = parents[i];
            if (i > 0) sql += QStringLiteral(" AND ");
            sql += "EXISTS (SELECT 1 FROM " + QuoteIdentifier(parent.Table()) +
                   (parent.Condition().isEmpty() ? QString() : " WHERE " + parent.Condition()) +
                   ")";
            bound += parent.Values();
        }
    }
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, bound) ||
        sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail();
    cursor.Finish();
    // No row: a parent was gone, nothing written.
    return sqlite3_changes(m_db.Get()) > 0 ? EngineOutcome::Done : EngineOutcome::NoRow;
}

EngineOutcome SqliteEngine::Delete(const Query& query, int& deleted) {
    Cursor cursor(*this);
    // Every selected row goes, in one statement: a failure leaves all of them in place.
    const QString sql = "DELETE FROM " + QuoteIdentifier(query.Table()) +
                        (query.Condition().isEmpty() ? QString() : " WHERE " + query.Condition());
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, query.Values()) ||
        sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail();
    cursor.Finish();
    deleted = sqlite3_changes(m_db.Get());
    return EngineOutcome::Done;
}

qint64 SqliteEngine::LastInsertId() const { return sqlite3_last_insert_rowid(m_db.Get()); }

EngineOutcome SqliteEngine::CountClick(const QString& address, bool& readFailed) {
    readFailed = false;
    // One statement, so that two programs counting at once never lose a click: the count
    // read as the C library's atoi reads a text, one added, never past the largest.
    Cursor cursor(*this);
    if (!PrepareCursor(
            QStringLiteral(R"(UPDATE "网址大全" SET "点击率" = CASE )"
                           R"(WHEN CAST("点击率" AS INTEGER) >= 2147483647 THEN 2147483647 )"
                           R"(WHEN CAST("点击率" AS INTEGER) < -2147483648 THEN -2147483647 )"
                           R"(ELSE CAST("点击率" AS INTEGER) + 1 END )"
                           R"(WHERE "网址" = ?1 AND "点击率" IS NOT NULL )"
                           R"(AND (SELECT count(*) FROM "网址大全" WHERE "网址" = ?1) = 1)")) ||
        !BindValues(m_pRecordset, {address}) || sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail();
    cursor.Finish();
    if (sqlite3_changes(m_db.Get()) == 1) return EngineOutcome::Done;
    // Not counted: a NULL count of the address's one site is a read failure.
    readFailed = true;
    if (!PrepareCursor(QStringLiteral(
            R"(SELECT count(*), count("点击率") FROM "网址大全" WHERE "网址" = ?1)")) ||
        !BindValues(m_pRecordset, {address}) || sqlite3_step(m_pRecordset) != SQLITE_ROW)
        return Fail();
    const bool nullCount =
        sqlite3_column_int(m_pRecordset, 0) == 1 && sqlite3_column_int(m_pRecordset, 1) == 0;
    if (nullCount) return Fail("the click count is NULL");
    return EngineOutcome::NoRow;
}

sqlite::Statement* SqliteEngine::StepStatement(BatchStep step) {
    if (!m_batchCache) {
        SetCacheKiB(m_db.Get(), store::kBatchCacheKiB);
        m_batchCache = true;
    }
    sqlite::Statement& statement = m_steps[int(step)];
    if (!statement.Prepared())
        statement = sqlite::Statement(m_db.Get(), BatchStepSql(step), SQLITE_PREPARE_PERSISTENT);
    return statement.Prepared() ? &statement : nullptr;
}

void SqliteEngine::FinishBatch() {
    for (sqlite::Statement& statement : m_steps) statement.Finalize();
}

void SqliteEngine::FitCache() {
    // Once the transaction is over: the file then has the size the batch left it.
    if (m_batchCache && m_db.Get()) SetCacheKiB(m_db.Get(), FittedCacheKiB(m_path));
    m_batchCache = false;
}

EngineOutcome SqliteEngine::RunStep(BatchStep step, const BatchValues& v, qint64& id,
                                    int& changed) {
    sqlite::Statement* stmt = StepStatement(step);
    if (!stmt) return Fail();
    sqlite3_stmt* s = stmt->Get();
    const auto text = [&](int index, const QString& value) { return stmt->BindText(index, value); };
    const auto number = [&](int index, qint64 value) {
        return sqlite3_bind_int64(s, index, value) == SQLITE_OK;
    };
    // IDs stand in the text columns "一级ID" and "二级ID" as their decimal digits.
    const auto idText = [&](int index, qint64 value) {
        return text(index, QString::number(value));
    };
    // A count put back as it was stored: a text the column's affinity makes the number it was,
    // or keeps as the text it was, or NULL.
    const auto clicks = [&](int index) {
        if (!v.storedClicks) return sqlite3_bind_int(s, index, v.clicks) == SQLITE_OK;
        if (v.clicksText.isNull()) return sqlite3_bind_null(s, index) == SQLITE_OK;
        return text(index, v.clicksText);
    };
    bool bound = false;
    switch (step) {
        case BatchStep::AddChannel:
            bound = text(1, v.name);
            break;
        case BatchStep::AddSection:
            bound = idText(1, v.channelId) && text(2, v.name);
            break;
        case BatchStep::AddSite:
            bound = idText(1, v.channelId) && idText(2, v.sectionId) && text(3, v.name) &&
                    text(4, v.address) && sqlite3_bind_int(s, 5, v.clicks) == SQLITE_OK;
            break;
        case BatchStep::SetClicks:
            bound = number(1, v.siteId) && sqlite3_bind_int(s, 2, v.clicks) == SQLITE_OK;
            break;
        case BatchStep::MoveSite:
            bound = number(1, v.siteId) && idText(2, v.channelId) && idText(3, v.sectionId);
            break;
        case BatchStep::SetAddress:
            bound = number(1, v.siteId) && text(2, v.address);
            break;
        case BatchStep::DeleteSite:
            bound = number(1, v.siteId);
            break;
        case BatchStep::PutChannel:
        case BatchStep::SetChannel:
            bound = number(1, v.recordId) && text(2, v.name);
            break;
        case BatchStep::PutSection:
        case BatchStep::SetSection:
            bound = number(1, v.recordId) && text(2, v.name) && text(3, v.channelText);
            break;
        case BatchStep::PutSite:
            bound = text(1, v.channelText) && text(2, v.sectionText) && text(3, v.name) &&
                    text(4, v.address) && clicks(5);
            break;
        case BatchStep::SetSite:
            bound = number(1, v.siteId) && text(2, v.channelText) && text(3, v.sectionText) &&
                    text(4, v.name) && text(5, v.address) && clicks(6);
            break;
        case BatchStep::DeleteChannel:
        case BatchStep::DeleteSection:
            bound = number(1, v.recordId);
            break;
    }
    if (!bound) return Fail();
    if (stmt->Step() != SQLITE_DONE) {
        // The code and message are kept before the statement is reset.
        const EngineOutcome failed = Fail();
        sqlite3_reset(s);
        return failed;
    }
    sqlite3_reset(s);
    changed = sqlite3_changes(m_db.Get());
    id = IsAddStep(step) ? sqlite3_last_insert_rowid(m_db.Get()) : 0;
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::ReadSites(qint64 rowId, const SiteRowSink& sink) {
    // The one pass over every site (the quick find's index, at every start) goes through
    // SQLite's smallest cache: on a large catalogue it would fill the fitted cache with the
    // whole table, memory the window keeps for as long as it runs.
    const bool everySite = rowId == 0 && !m_batchCache;
    if (everySite) SetCacheKiB(m_db.Get(), store::kCacheFloorKiB);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db.Get(), rowId ? kOneSite : kEverySite, -1, &stmt, nullptr);
    if (rc == SQLITE_OK && rowId) rc = sqlite3_bind_int64(stmt, 1, rowId);
    if (rc == SQLITE_OK) {
        SiteRowView row;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ViewSiteRow(stmt, row);
            sink(row);
        }
    }
    if (rc != SQLITE_DONE) Fail();
    sqlite3_finalize(stmt);
    if (everySite) SetCacheKiB(m_db.Get(), FittedCacheKiB(m_path));
    return rc == SQLITE_DONE ? EngineOutcome::Done : EngineOutcome::Failed;
}

EngineOutcome SqliteEngine::ReadSitesAfter(qint64 afterRowId, std::size_t most,
                                           const SiteRowSink& sink) {
    // A slice of the pass over every site: through the smallest cache as well, and its own
    // read, over when the statement is done with (a file's read lock goes with it).
    const bool smallCache = !m_batchCache;
    if (smallCache) SetCacheKiB(m_db.Get(), store::kCacheFloorKiB);
    sqlite::Statement stmt(m_db.Get(), kSitesAfter);
    int rc = stmt ? SQLITE_OK : sqlite3_errcode(m_db.Get());
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt.Get(), 1, afterRowId);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(stmt.Get(), 2, qint64(std::min<std::size_t>(most, INT64_MAX)));
    if (rc == SQLITE_OK) {
        SiteRowView row;
        while ((rc = stmt.Step()) == SQLITE_ROW) {
            ViewSiteRow(stmt.Get(), row);
            sink(row);
        }
    }
    const bool done = rc == SQLITE_DONE;
    if (!done) Fail();
    stmt.Finalize();
    if (smallCache) SetCacheKiB(m_db.Get(), FittedCacheKiB(m_path));
    return done ? EngineOutcome::Done : EngineOutcome::Failed;
}

EngineOutcome SqliteEngine::ReadRowsAt(
    const std::vector<qint64>& rowIds,
    const std::function<void(qint64, const SiteRowView*)>& take) {
    sqlite::Statement stmt(m_db.Get(), kOneSite);
    if (!stmt) return Fail();
    SiteRowView row;
    for (const qint64 rowId : rowIds) {
        if (sqlite3_bind_int64(stmt.Get(), 1, rowId) != SQLITE_OK) return Fail();
        const int rc = stmt.Step();
        if (rc == SQLITE_ROW) {
            ViewSiteRow(stmt.Get(), row);
            take(rowId, &row);
        } else if (rc == SQLITE_DONE) {
            take(rowId, nullptr);
        } else {
            return Fail();
        }
        sqlite3_reset(stmt.Get());
    }
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::ReadSitesAt(const std::vector<qint64>& rowIds,
                                        const SiteRowSink& sink) {
    std::vector<qint64> sorted = rowIds;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return ReadRowsAt(sorted, [&](qint64, const SiteRowView* row) {
        if (row) sink(*row);
    });
}

void SqliteEngine::StartCapture() { m_capture.Start(m_db.Get()); }

EngineOutcome SqliteEngine::CapturedSites(const SiteChangeSink& sink) {
    if (!m_capture.Running()) return Fail("no capture is running");
    FinishCursor();
    SiteRowView before;
    return ReadRowsAt(m_capture.Touched(), [&](qint64 rowId, const SiteRowView* after) {
        const bool existed = m_capture.Before(rowId, before);
        if (existed || after) sink(rowId, existed ? &before : nullptr, after);
    });
}

EngineOutcome SqliteEngine::CapturedCategories(std::vector<TouchedCategory>& touched) {
    if (!m_capture.Running()) return Fail("no capture is running");
    touched = m_capture.Categories();
    return EngineOutcome::Done;
}

EngineOutcome SqliteEngine::ReadCategories(std::vector<CatalogueSnapshot::Channel>& channels) {
    QHash<QString, size_t> byIdText;
    bool read = ReadRows(m_db.Get(), kChannels, {}, [&](sqlite3_stmt* stmt) {
        CatalogueSnapshot::Channel channel;
        channel.id = sqlite3_column_int64(stmt, 0);
        channel.name = ColumnText(stmt, 1);
        byIdText.insert(QString::number(channel.id), channels.size());
        channels.push_back(std::move(channel));
    });
    // A section belongs to the channel whose ID text its "一级ID" holds, as the tree's
    // selection compares them.
    read = read && ReadRows(m_db.Get(), kSections, {}, [&](sqlite3_stmt* stmt) {
               const auto owner = byIdText.constFind(ColumnText(stmt, 2));
               if (owner == byIdText.cend()) return;
               channels[*owner].sections.push_back(
                   {sqlite3_column_int64(stmt, 0), ColumnText(stmt, 1)});
           });
    return read ? EngineOutcome::Done : Fail();
}

EngineOutcome SqliteEngine::ReadSectionSites(qint64 channelId, qint64 sectionId,
                                             std::vector<CatalogueSnapshot::Site>& sites) {
    const bool read = ReadRows(m_db.Get(), kSectionSites,
                               {QString::number(channelId), QString::number(sectionId)},
                               [&](sqlite3_stmt* stmt) { sites.push_back(SnapshotSite(stmt)); });
    return read ? EngineOutcome::Done : Fail();
}

EngineOutcome SqliteEngine::ReadAllSites(std::vector<CatalogueSnapshot::Site>& sites) {
    const bool read = ReadRows(m_db.Get(), kAllSites, {},
                               [&](sqlite3_stmt* stmt) { sites.push_back(SnapshotSite(stmt)); });
    return read ? EngineOutcome::Done : Fail();
}

bool SqliteEngine::IsFile(const QString& path) const { return SameFile(m_path, path); }

CatalogueResult CopyCatalogueFile(sqlite3* source, const QString& path) {
    sqlite::Connection target;
    if (!target.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
        return CatalogueStatus::WriteFailed;
    sqlite3_backup* backup = sqlite3_backup_init(target.Get(), "main", source, "main");
    if (!backup) return StatusOfWrite(sqlite3_errcode(target.Get()));
    // One step: the whole catalogue from one snapshot.
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return StatusOfWrite(rc);
    if (finished != SQLITE_OK) return StatusOfWrite(finished);
    return CatalogueStatus::Ok;
}

CatalogueResult SqliteEngine::CopyInto(const QString& path) {
    FinishCursor();
    return CopyCatalogueFile(m_db.Get(), path);
}

CatalogueResult SqliteEngine::ReplaceWith(sqlite3* source) {
    // Into the live connection, in one transaction: a journal a crash left behind is
    // rolled back onto the old catalogue first, and a failure leaves the old one.
    FinishCursor();
    ForgetStatements();
    sqlite3_backup* backup = sqlite3_backup_init(m_db.Get(), "main", source, "main");
    if (!backup) return CatalogueStatus::WriteFailed;
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE && finished == SQLITE_OK ? CatalogueStatus::Ok
                                                      : CatalogueStatus::WriteFailed;
}

QByteArray SqliteEngine::ContentDigest() { return CatalogueDigestOf(m_db.Get()); }

bool SqliteEngine::Begin() {
    FinishCursor();
    // IMMEDIATE: another program's write lock is met here, before any change is made.
    if (Exec(m_db.Get(), "BEGIN IMMEDIATE")) return true;
    Fail();
    return false;
}

bool SqliteEngine::Commit() {
    // The batch's statements go before the commit.
    FinishBatch();
    m_capture.Stop();
    const bool committed = Exec(m_db.Get(), "COMMIT");
    if (!committed) Fail();
    FitCache();
    return committed;
}

void SqliteEngine::Rollback() {
    FinishBatch();
    FinishCursor();
    m_capture.Stop();
    if (!sqlite3_get_autocommit(m_db.Get())) Exec(m_db.Get(), "ROLLBACK");
    FitCache();
}

bool SqliteEngine::ChangedElsewhere() {
    sqlite::Statement stmt(m_db.Get(), "PRAGMA data_version");
    const qint64 version =
        stmt.Prepared() && stmt.Step() == SQLITE_ROW ? sqlite3_column_int64(stmt.Get(), 0) : -1;
    if (version < 0) return false;
    const bool changed = m_dataVersion >= 0 && version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}
