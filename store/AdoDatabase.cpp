#include "store/AdoDatabase.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <climits>
#include <vector>

#include "store/CatalogueBackup.h"
#include "store/CatalogueCheck.h"
#include "store/DataSource.h"
#include "store/ExactText.h"
#include "store/ServerEngine.h"
#include "store/StoreLog.h"
#include "store/StoreNames.h"
#include "store/StoreReporter.h"

namespace {

const char kConnectFormat[] = "Provider=MSDASQL.1;Persist Security Info=False;Data Source=%1";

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

// Spaces, tabs and line breaks off both ends, as the C library's isspace knows them.
QString TrimBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// A value of a connection string: as it is where it cannot be misread, else in double
// quotes with its own quotes doubled (a ";" would end it, blanks at its ends would be cut).
QString ConnectValue(const QString& value) {
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
                       !value.contains(QLatin1Char('\'')) && value == TrimBlanks(value);
    if (plain) return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The value of one key of a connection string ("key=value;key=value"); a quoted value
// ("..." or '...', its quote doubled inside) is taken as it stands, any other is trimmed.
QString ConnectStringValue(const QString& connect, const QString& key) {
    QString found;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        const qsizetype eq = connect.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = connect.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            if (semicolon < 0) break;
            i = semicolon + 1;  // a part without a value
            continue;
        }
        const QString name = TrimBlanks(connect.mid(i, eq - i));
        qsizetype v = eq + 1;
        while (v < n && (connect[v] == u' ' || connect[v] == u'\t')) ++v;
        QString value;
        if (v < n && (connect[v] == u'"' || connect[v] == u'\'')) {
            const QChar quote = connect[v];
            for (++v; v < n; ++v) {
                if (connect[v] != quote) {
                    value += connect[v];
                } else if (v + 1 < n && connect[v + 1] == quote) {
                    value += quote;
                    ++v;
                } else {
                    ++v;
                    break;
                }
            }
            const qsizetype end = connect.indexOf(QLatin1Char(';'), v);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = connect.indexOf(QLatin1Char(';'), v);
            value = TrimBlanks(connect.mid(v, end < 0 ? -1 : end - v));
            i = end < 0 ? n : end + 1;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0) found = value;
    }
    return found;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

CatalogueNotifier::Changes ChangeOfTable(const QString& table) {
    if (table == QString::fromUtf8(store::kChannelTable)) return CatalogueNotifier::Channels;
    if (table == QString::fromUtf8(store::kSectionTable)) return CatalogueNotifier::Sections;
    if (table == QString::fromUtf8(store::kSiteTable)) return CatalogueNotifier::Sites;
    return CatalogueNotifier::Everything;  // a table of another name: say all may have changed
}

}  // namespace

// Closes the operation's cursor when the operation leaves, whichever way.
class CAdoDatabase::Cursor {
public:
    explicit Cursor(CAdoDatabase& store) : m_store(store) {}
    ~Cursor() { Finish(); }
    void Finish() { m_store.FinishCursor(); }

private:
    CAdoDatabase& m_store;
};

CAdoDatabase::CAdoDatabase(const StoreSettings& settings)
    : CAdoDatabase(settings.dataSource, settings.userId, settings.password) {}

CAdoDatabase::CAdoDatabase(const QString& dataSource, const QString& userId,
                           const QString& password)
    : m_strDataSource(dataSource), m_strUserID(userId), m_strPassword(password) {}

CAdoDatabase::~CAdoDatabase() { Close(); }

bool CAdoDatabase::Open() {
    if (!Connect()) return false;
    // Opened anew (at start, after a restore): whatever follows the catalogue reads it again.
    emit m_notifier->changed(CatalogueNotifier::Everything);
    return true;
}

bool CAdoDatabase::Connect() {
    m_strConnect = QString::fromLatin1(kConnectFormat).arg(ConnectValue(m_strDataSource));
    return OpenConnection(m_strConnect);
}

bool CAdoDatabase::OpenConnection(const QString& connect) {
    m_bConnected = false;
    EndTransactionState();
    FinishCursor();
    ForgetStatements();
    m_pConnection.Close();
    m_server.reset();
    m_strPath.clear();

    const QString dataSource = ConnectStringValue(connect, QStringLiteral("Data Source"));
    ServerSource server;
    if (ReadServerSource(dataSource, &server)) {
        m_server = ServerEngine::Connect(server, m_strPassword);
        if (!m_server) return false;
        m_bConnected = true;
        return true;
    }
    const QString path = DataSourcePath(dataSource);
    if (path.isEmpty()) return false;

    // Read-write, never create: the program does not make its own catalogue. A double-quoted
    // name is always a column or table: a misspelt or missing column is an error, never a
    // string that compares with nothing.
    sqlite::Connection connection;
    int rc = SQLITE_OK;
    if (!connection.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &rc)) {
        LogSqliteFailure("open", rc, nullptr);
        return false;
    }
    sqlite3* db = connection.Get();
    // The file is only read until it proved to be a catalogue: switching the journal mode
    // can rewrite the header of a file that is none of ours.
    // A rollback journal, synced with the directory on every commit: a change that an
    // operation reported as done survives a crash or a power loss.
    const bool catalogue =
        Exec(db, "PRAGMA trusted_schema = OFF") && Exec(db, "PRAGMA foreign_keys = OFF") &&
        CheckCatalogueLayout(db, UnmarkedCatalogue::Accepted) == CatalogueStatus::Ok;
    if (!catalogue) {
        qCWarning(lcStore, "open refused: the file is no catalogue of this program");
        return false;
    }
    if (!Exec(db, "PRAGMA journal_mode = DELETE") || !Exec(db, "PRAGMA synchronous = EXTRA")) {
        LogSqliteFailure("open", db);
        return false;
    }
    m_pConnection = std::move(connection);
    m_strPath = path;
    // A restore or a backup cut off in an earlier run left its temporary files here.
    RemoveLeftovers(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), ProgramStart());
    m_bConnected = true;
    m_dataVersion = -1;
    return true;
}

void CAdoDatabase::Close() {
    EndTransactionState();
    FinishCursor();
    ForgetStatements();
    m_pConnection.Close();
    m_server.reset();
    m_strPath.clear();
    m_bConnected = false;
}

void CAdoDatabase::DropConnection() {
    // m_bConnected stays set: the store still believes in its connection.
    EndTransactionState();
    ForgetStatements();
    m_pConnection.Close();
    m_server.reset();
}

bool CAdoDatabase::PrepareCursor(const QString& sql) {
    m_ownedCursor = sqlite::Statement(m_pConnection.Get(), sql);
    m_pRecordset = m_ownedCursor.Get();
    return m_ownedCursor.Prepared();
}

bool CAdoDatabase::PrepareKept(const QString& sql) {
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
    sqlite::Statement statement(m_pConnection.Get(), text, SQLITE_PREPARE_PERSISTENT);
    if (!statement.Prepared()) return false;
    m_pRecordset = statement.Get();
    m_keptStatements.emplace(key, std::move(statement));
    return true;
}

void CAdoDatabase::FinishCursor() {
    if (m_pRecordset && m_pRecordset == m_ownedCursor.Get()) {
        m_ownedCursor.Finalize();
    } else if (m_pRecordset) {
        // A kept statement: reset for its next use.
        sqlite3_reset(m_pRecordset);
        sqlite3_clear_bindings(m_pRecordset);
    }
    m_pRecordset = nullptr;
}

void CAdoDatabase::ForgetStatements() {
    for (auto& [key, statement] : m_keptStatements) {
        // The running operation's statement stays valid until that operation closes it.
        if (statement.Get() == m_pRecordset && m_pRecordset) m_ownedCursor = std::move(statement);
    }
    m_keptStatements.clear();
}

bool CAdoDatabase::EnsureOpen(Access access) {
    if (m_pConnection || (m_server && m_server->IsOpen())) return true;
    // A transaction does not survive its connection: a reconnect inside one would write
    // the rest of its changes without the first ones.
    if (m_bInTransaction) {
        EndTransactionState();
        return Fail(access);
    }
    // The reconnect of an operation says nothing: the catalogue is the one it was.
    Close();
    if (Connect()) return true;
    return Fail(access);
}

void CAdoDatabase::Report(Access access) {
    switch (access) {
        case Access::Read:
            ReportStoreFailure("数据库读取", "读取失败");
            break;
        case Access::Write:
            ReportStoreFailure("数据库写入", "写入失败");
            break;
        case Access::Insert:
            ReportStoreFailure("数据库插入", "插入失败");
            break;
        case Access::Delete:
            ReportStoreFailure("数据库删除", "删除失败");
            break;
    }
}

bool CAdoDatabase::Fail(Access access, const char* reason) {
    static const char* const kWhat[] = {"read", "write", "insert", "delete"};
    if (m_server) {
        qCWarning(lcStore, "%s failed on the server: %s", kWhat[int(access)],
                  qUtf8Printable(m_server->LastError()));
        // No message is shown while a transaction is open: it is rolled back first.
        if (m_bInTransaction && m_server->IsOpen()) m_server->Exec("ROLLBACK");
    } else if (reason) {
        qCWarning(lcStore, "%s failed: %s", kWhat[int(access)], reason);
    } else {
        LogSqliteFailure(kWhat[int(access)], m_pConnection.Get());
    }
    // The cursor is finished before the user sees the message, so that another operation
    // started meanwhile works normally. A transaction the operation ran in is rolled back
    // whole: its other changes were made on the assumption that this one would succeed.
    FinishCursor();
    if (m_pConnection && !sqlite3_get_autocommit(m_pConnection.Get()))
        Exec(m_pConnection.Get(), "ROLLBACK");
    EndTransactionState();
    Report(access);
    return false;
}

bool CAdoDatabase::ServerDone(ServerOutcome outcome, Access access) {
    if (outcome == ServerOutcome::Failed) return Fail(access);
    return outcome == ServerOutcome::Done;
}

bool CAdoDatabase::GetFieldValue(const Query& query, const QString& fieldName, QString& value) {
    value.clear();
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Read)) return false;
    if (m_server) {
        const ServerOutcome outcome = m_server->FieldValue(query, fieldName, value);
        if (outcome == ServerOutcome::Failed) value.clear();
        return ServerDone(outcome, Access::Read);
    }

    Cursor cursor(*this);
    if (!PrepareCursor(query.SelectStatement() + " LIMIT 1") ||
        !BindValues(m_pRecordset, query.Values()))
        return Fail(Access::Read);
    const Columns columns(m_pRecordset, 1);
    const int rc = sqlite3_step(m_pRecordset);
    if (rc == SQLITE_DONE) return false;  // no row: the caller decides what to say
    if (rc != SQLITE_ROW) return Fail(Access::Read);
    const int column = columns.Find(fieldName);
    // A missing column, and a NULL that cannot be turned into text, are read failures.
    if (column < 0 || sqlite3_column_type(m_pRecordset, column) == SQLITE_NULL)
        return Fail(Access::Read, "no such column, or a NULL value");
    value = ColumnText(m_pRecordset, column);
    return true;
}

bool CAdoDatabase::GetRecords(const Query& query, const QStringList& fieldNames,
                              QStringList& values) {
    values.clear();
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Read)) return false;
    if (m_server) return ServerDone(m_server->Records(query, fieldNames, values), Access::Read);

    Cursor cursor(*this);
    if (!PrepareKept(query.SelectStatement()) || !BindValues(m_pRecordset, query.Values()))
        return Fail(Access::Read);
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
    int rc;
    while ((rc = sqlite3_step(m_pRecordset)) == SQLITE_ROW) {
        for (int column : positions) {
            if (column == kMissing) return Fail(Access::Read, "no such column");
            if (column == kNoField || sqlite3_column_type(m_pRecordset, column) == SQLITE_NULL)
                values.append(QString());
            else
                values.append(ColumnText(m_pRecordset, column));
        }
    }
    if (rc != SQLITE_DONE) return Fail(Access::Read);
    return true;
}

bool CAdoDatabase::GetRecordCount(const Query& query, int& count) {
    count = 0;
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Read)) return false;
    if (m_server) return ServerDone(m_server->Count(query, count), Access::Read);

    Cursor cursor(*this);
    const QString sql = "SELECT count(*) FROM " + QuoteIdentifier(query.Table()) +
                        (query.Condition().isEmpty() ? QString() : " WHERE " + query.Condition());
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, query.Values())) return Fail(Access::Read);
    if (sqlite3_step(m_pRecordset) != SQLITE_ROW) return Fail(Access::Read);
    const sqlite3_int64 rows = sqlite3_column_int64(m_pRecordset, 0);
    count = rows > INT_MAX ? INT_MAX : int(rows);
    if (sqlite3_step(m_pRecordset) != SQLITE_DONE) return Fail(Access::Read);
    return true;
}

bool CAdoDatabase::CountKeptRecords(const Query& query, int& count) {
    count = 0;
    if (!m_server) return GetRecordCount(query, count);
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Read)) return false;
    return ServerDone(m_server->CountKept(query, count), Access::Read);
}

bool CAdoDatabase::SetFieldValue(const Query& query, const QString& fieldName, QString value) {
    // One field to write: an empty name names no column, a failure like any wrong name.
    return WriteFields(query, QStringList{fieldName}, QStringList{std::move(value)},
                       EmptyNames::Fail);
}

bool CAdoDatabase::SetFieldValues(const Query& query, const QStringList& fieldNames,
                                  QStringList values) {
    return WriteFields(query, fieldNames, std::move(values), EmptyNames::Skip);
}

bool CAdoDatabase::WriteFields(const Query& query, const QStringList& fieldNames,
                               QStringList values, EmptyNames emptyNames) {
    m_lastChanged = -1;
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Write)) return false;
    if (m_server) {
        if (emptyNames == EmptyNames::Fail && fieldNames.contains(QString()))
            return Fail(Access::Write, "no such column");
        bool written = false;
        const ServerOutcome outcome = m_server->SetValues(query, fieldNames, values, written);
        if (outcome != ServerOutcome::Failed) m_lastChanged = written ? 1 : 0;
        const bool done = ServerDone(outcome, Access::Write);
        if (written) NoteWrite(query.Table());
        return done;
    }

    // Find the first row in the query's order.
    Cursor cursor(*this);
    if (!PrepareCursor(query.SelectStatement() + " LIMIT 1") ||
        !BindValues(m_pRecordset, query.Values()))
        return Fail(Access::Write);
    const Columns columns(m_pRecordset, 1);
    const int rc = sqlite3_step(m_pRecordset);
    if (rc == SQLITE_DONE) {  // no row: nothing written, nothing said
        m_lastChanged = 0;
        return false;
    }
    if (rc != SQLITE_ROW) return Fail(Access::Write);
    const sqlite3_int64 rowid = sqlite3_column_int64(m_pRecordset, 0);

    // Then write the named columns of that row, and save it once.
    QString assignments;
    QStringList bound;
    QHash<int, int> slotOfColumn;
    for (int i = 0; i < fieldNames.size(); ++i) {
        if (fieldNames[i].isEmpty() && emptyNames == EmptyNames::Skip) continue;
        const int column = fieldNames[i].isEmpty() ? -1 : columns.Find(fieldNames[i]);
        if (column < 0) return Fail(Access::Write, "no such column");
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
    if (bound.isEmpty()) {
        m_lastChanged = 0;
        return true;
    }

    const QString sql = "UPDATE " + QuoteIdentifier(query.Table()) + " SET " + assignments +
                        " WHERE rowid = " + QString::number(rowid);
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, bound) ||
        sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail(Access::Write);
    cursor.Finish();
    m_lastChanged = sqlite3_changes(m_pConnection.Get());
    if (m_lastChanged > 0) NoteWrite(query.Table());
    return true;
}

bool CAdoDatabase::AddRecord(const QString& table, const QStringList& fieldNames,
                             const QStringList& values) {
    return InsertRecord(table, fieldNames, values, {});
}

bool CAdoDatabase::AddRecordUnder(const QString& table, const QStringList& fieldNames,
                                  const QStringList& values, const QList<Query>& parents) {
    return InsertRecord(table, fieldNames, values, parents);
}

bool CAdoDatabase::InsertRecord(const QString& table, const QStringList& fieldNames,
                                const QStringList& values, const QList<Query>& parents) {
    m_lastChanged = -1;
    if (!m_bConnected) return false;
    if (table.isEmpty()) return false;
    if (!EnsureOpen(Access::Insert)) return false;
    if (m_server) {
        const ServerOutcome outcome =
            m_server->Add(table, fieldNames, values, parents, m_serverInsertId);
        if (outcome == ServerOutcome::NoRow) m_lastChanged = 0;
        if (!ServerDone(outcome, Access::Insert)) return false;
        m_lastChanged = 1;
        NoteWrite(table);
        return true;
    }

    Cursor cursor(*this);
    if (!PrepareCursor("SELECT rowid, * FROM " + QuoteIdentifier(table) + " LIMIT 0"))
        return Fail(Access::Insert);
    const Columns columns(m_pRecordset, 1);

    QString names;
    QString marks;
    QStringList bound;
    QHash<int, int> slotOfColumn;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const QString name = TrimBlanks(fieldNames[i]);
        if (name.isEmpty()) continue;
        const int column = columns.Find(name);
        if (column < 0) return Fail(Access::Insert, "no such column");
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
        if (bound.isEmpty()) return Fail(Access::Insert, "no column to add under a parent");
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
        return Fail(Access::Insert);
    cursor.Finish();
    m_lastChanged = sqlite3_changes(m_pConnection.Get());
    if (m_lastChanged == 0) return false;  // a parent was gone: nothing written
    NoteWrite(table);
    return true;
}

bool CAdoDatabase::DeleteRecords(const Query& query) {
    m_lastChanged = -1;
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Delete)) return false;
    if (m_server) {
        int deleted = 0;
        if (!ServerDone(m_server->Delete(query, deleted), Access::Delete)) return false;
        m_lastChanged = deleted;
        if (deleted > 0) NoteWrite(query.Table());
        return true;
    }

    Cursor cursor(*this);
    // Every selected row goes, in one statement: a failure leaves all of them in place.
    const QString sql = "DELETE FROM " + QuoteIdentifier(query.Table()) +
                        (query.Condition().isEmpty() ? QString() : " WHERE " + query.Condition());
    if (!PrepareCursor(sql) || !BindValues(m_pRecordset, query.Values()) ||
        sqlite3_step(m_pRecordset) != SQLITE_DONE)
        return Fail(Access::Delete);
    cursor.Finish();
    m_lastChanged = sqlite3_changes(m_pConnection.Get());
    if (m_lastChanged > 0) NoteWrite(query.Table());
    return true;
}

qint64 CAdoDatabase::LastInsertId() const {
    if (m_server) return m_serverInsertId;
    return m_pConnection ? sqlite3_last_insert_rowid(m_pConnection.Get()) : 0;
}

bool CAdoDatabase::ChangedElsewhere() {
    if (m_bConnected && m_server) return m_server->IsOpen() && m_server->ChangedByOthers();
    if (!m_bConnected || !m_pConnection) return false;
    sqlite::Statement stmt(m_pConnection.Get(), "PRAGMA data_version");
    const qint64 version =
        stmt.Prepared() && stmt.Step() == SQLITE_ROW ? sqlite3_column_int64(stmt.Get(), 0) : -1;
    if (version < 0) return false;
    const bool changed = m_dataVersion >= 0 && version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

void CAdoDatabase::NoteWrite(const QString& table) {
    // Inside a transaction the server holds the notice back until the commit.
    if (m_server) m_server->NotifyChange();
    m_pendingChanges |= ChangeOfTable(table);
    if (m_bInTransaction) return;
    const CatalogueNotifier::Changes changes = m_pendingChanges;
    m_pendingChanges = {};
    emit m_notifier->changed(changes);
}

bool CAdoDatabase::BeginTransaction(quint64& serial) {
    serial = 0;
    if (!m_bConnected) return false;
    if (m_bInTransaction) {
        // A programming error, but never a silent one: the inner work would otherwise be
        // committed or rolled back with the outer transaction behind its back.
        qCCritical(lcStore, "a transaction was begun inside another one");
        Report(Access::Write);
        return false;
    }
    if (!EnsureOpen(Access::Write)) return false;
    FinishCursor();
    // IMMEDIATE: another program's write lock is met here, before any change is made.
    const bool begun =
        m_server ? m_server->Exec("BEGIN") : Exec(m_pConnection.Get(), "BEGIN IMMEDIATE");
    if (!begun) return Fail(Access::Write);
    m_bInTransaction = true;
    m_pendingChanges = {};
    serial = ++m_transactionSerial;
    return true;
}

bool CAdoDatabase::CommitTransaction() {
    if (!m_bInTransaction || (!m_pConnection && !m_server)) return false;
    const bool committed =
        m_server ? m_server->Exec("COMMIT") : Exec(m_pConnection.Get(), "COMMIT");
    if (!committed) return Fail(Access::Write);
    m_bInTransaction = false;
    const CatalogueNotifier::Changes changes = m_pendingChanges;
    m_pendingChanges = {};
    if (changes) emit m_notifier->changed(changes);
    return true;
}

void CAdoDatabase::RollbackTransaction() {
    if (m_bInTransaction && m_server && m_server->IsOpen())
        m_server->Exec("ROLLBACK");
    else if (m_bInTransaction && m_pConnection && !sqlite3_get_autocommit(m_pConnection.Get()))
        Exec(m_pConnection.Get(), "ROLLBACK");
    EndTransactionState();
}

bool CAdoDatabase::CountClick(const QString& address) {
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Write)) return false;
    const QString table = QString::fromUtf8(store::kSiteTable);
    if (m_server) {
        bool nullCount = false;
        const ServerOutcome outcome = m_server->CountClick(address, nullCount);
        if (outcome == ServerOutcome::Failed) return Fail(nullCount ? Access::Read : Access::Write);
        if (outcome == ServerOutcome::NoRow) return false;
        NoteWrite(table);
        return true;
    }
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
        return Fail(Access::Write);
    cursor.Finish();
    if (sqlite3_changes(m_pConnection.Get()) == 1) {
        NoteWrite(table);
        return true;
    }
    // Not counted: a NULL count of the address's one site is a read failure.
    if (!PrepareCursor(QStringLiteral(
            R"(SELECT count(*), count("点击率") FROM "网址大全" WHERE "网址" = ?1)")) ||
        !BindValues(m_pRecordset, {address}) || sqlite3_step(m_pRecordset) != SQLITE_ROW)
        return Fail(Access::Read);
    const bool nullCount =
        sqlite3_column_int(m_pRecordset, 0) == 1 && sqlite3_column_int(m_pRecordset, 1) == 0;
    if (nullCount) return Fail(Access::Read, "the click count is NULL");
    return false;
}

void CAdoDatabase::EndTransactionState() {
    m_bInTransaction = false;
    m_pendingChanges = {};
}

int TextToInt(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long result = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        result = result * 10 + (text[i].unicode() - '0');
        if (result > 2147483648LL) result = 2147483648LL;  // saturate, never overflow
    }
    if (negative) result = -result;
    if (result > INT_MAX) return INT_MAX;
    if (result < INT_MIN) return INT_MIN;
    return int(result);
}
