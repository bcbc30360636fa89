/*
 * Runs the catalogue's reads and writes on one engine, SQLite for a file or a server's, and turns
 * a failure into a log entry, a rollback and a message. OpenConnection chooses the engine from the
 * data source; record operations then pass through Operate, which reconnects if needed, calls the
 * engine and hands a failure to Fail. Record writes made on their own can be wrapped in a
 * transaction by Recorded. NoteWrite gathers which tables changed, and the notifier tells its
 * listeners after the write or, inside a transaction, after the commit. A connection must be
 * opened first; without one, operations fail without a message.
 */
#include "store/AdoDatabase.h"

#include <climits>

#include "res/Strings.h"
#include "store/ChangeRecorder.h"
#include "store/DataSource.h"
#include "store/Engine.h"
#include "store/ServerEngine.h"
#include "store/SqliteEngine.h"
#include "store/StoreLog.h"
#include "store/StoreNames.h"
#include "store/StoreReporter.h"
#include "store/StoreTransaction.h"

namespace {

const char kConnectFormat[] = "Provider=MSDASQL.1;Persist Security Info=False;Data Source=%1";

// A value of a connection string: as it is where it cannot be misread, else in double
// quotes with its own quotes doubled (a ";" would end it, blanks at its ends would be cut).
QString ConnectValue(const QString& value) {
    // A single quote forces quoting too, because ConnectStringValue takes either kind at the start
    // of a value as an opening quote. Example: a;b"c becomes "a;b""c".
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
    // Stays empty when the key is absent; when a key occurs twice, the later one wins.
    QString found;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        const qsizetype eq = connect.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = connect.indexOf(QLatin1Char(';'), i);
        // No "=" before the next ";", so the part is skipped. In "flag;Data Source=x" the
        // semicolon is at 4 and the "=" at 16, and reading goes on at 5; without this test the
        // name would come out as "flag;Data Source".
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
            // Two quotes in a row stand for one and a single one ends the value, so "a""b" gives
            // a"b. Without a closing quote the value takes the rest of the string; text between
            // the closing quote and the next ";" is ignored.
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

CatalogueNotifier::Changes ChangeOfTable(const QString& table) {
    if (table == QString::fromUtf8(store::kChannelTable)) return CatalogueNotifier::Channels;
    if (table == QString::fromUtf8(store::kSectionTable)) return CatalogueNotifier::Sections;
    if (table == QString::fromUtf8(store::kSiteTable)) return CatalogueNotifier::Sites;
    return CatalogueNotifier::Everything;  // a table of another name: say all may have changed
}

}  // namespace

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
    // The old connection, its transaction and its path are given up before the new one is tried,
    // so a failure leaves the store unconnected and not on the old catalogue. m_strPath is set for
    // a file and stays empty for a server.
    m_bConnected = false;
    EndTransactionState();
    m_engine.reset();
    m_strPath.clear();

    // The engine is chosen here, once: the data source names a server's catalogue or a
    // file's.
    const QString dataSource = ConnectStringValue(connect, QStringLiteral("Data Source"));
    ServerSource server;
    if (ReadServerSource(dataSource, &server)) {
        m_engine = ServerEngine::Connect(server, m_strPassword);
        if (!m_engine) return false;
        m_bConnected = true;
        return true;
    }
    const QString path = DataSourcePath(dataSource);
    if (path.isEmpty()) return false;
    m_engine = SqliteEngine::Open(path);
    if (!m_engine) return false;
    m_strPath = path;
    m_bConnected = true;
    return true;
}

void CAdoDatabase::Close() {
    EndTransactionState();
    m_engine.reset();
    m_strPath.clear();
    m_bConnected = false;
}

// Unlike Close, this keeps m_bConnected, so the next operation gets past Operate's first test and
// EnsureOpen connects again.
void CAdoDatabase::DropConnection() {
    // m_bConnected stays set: the store still believes in its connection.
    EndTransactionState();
    m_engine.reset();
}

sqlite3* CAdoDatabase::Handle() const { return m_engine ? m_engine->FileHandle() : nullptr; }

// False only when the engine says that it works on databasePath and that this is not its file.
bool CAdoDatabase::RestoreReplacesFile(const QString& databasePath) const {
    return !m_engine || !m_engine->WorksOn(databasePath) || m_engine->IsFile(databasePath);
}

// Returns true with an open engine or after one successful reconnect. If the reconnect fails,
// m_bConnected is left cleared, so the failure is reported once and later operations fail at once
// without a message. Inside a transaction no reconnect is tried; m_bConnected stays set, and the
// next operation may connect again.
bool CAdoDatabase::EnsureOpen(Access access) {
    if (m_engine && m_engine->IsOpen()) return true;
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
            ReportStoreFailure(LoadResString(IDS_STORE_READ_TITLE),
                               LoadResString(IDS_STORE_READ_FAILED));
            break;
        case Access::Write:
            ReportStoreFailure(LoadResString(IDS_STORE_WRITE_TITLE),
                               LoadResString(IDS_STORE_WRITE_FAILED));
            break;
        case Access::Insert:
            ReportStoreFailure(LoadResString(IDS_STORE_INSERT_TITLE),
                               LoadResString(IDS_STORE_INSERT_FAILED));
            break;
        case Access::Delete:
            ReportStoreFailure(LoadResString(IDS_STORE_DELETE_TITLE),
                               LoadResString(IDS_STORE_DELETE_FAILED));
            break;
    }
}

bool CAdoDatabase::Fail(Access access) {
    // Indexed by the numeric value of Access, so the order here must follow the enum.
    static const char* const kWhat[] = {"read", "write", "insert", "delete"};
    if (m_engine) {
        m_engine->LogFailure(kWhat[int(access)]);
        // A transaction the operation ran in is rolled back whole: its other changes were
        // made on the assumption that this one would succeed. No message is shown while
        // it is still open.
        m_engine->Rollback();
    } else {
        qCWarning(lcStore, "%s failed: no connection", kWhat[int(access)]);
    }
    EndTransactionState();
    Report(access);
    return false;
}

// NoRow is handed back without log or message, as finding no row is not a fault. Run folds it into
// false, so a caller that must tell the two apart uses Operate.
EngineOutcome CAdoDatabase::Operate(Access access,
                                    const std::function<EngineOutcome(Engine&)>& work) {
    if (!m_bConnected) return EngineOutcome::Failed;
    if (!EnsureOpen(access)) return EngineOutcome::Failed;
    const EngineOutcome outcome = work(*m_engine);
    if (outcome == EngineOutcome::Failed) Fail(access);
    return outcome;
}

bool CAdoDatabase::Run(Access access, const std::function<EngineOutcome(Engine&)>& work) {
    return Operate(access, work) == EngineOutcome::Done;
}

bool CAdoDatabase::GetFieldValue(const Query& query, const QString& fieldName, QString& value) {
    value.clear();
    // Read into a local first, so a failed read leaves the caller's value empty and not half
    // filled.
    QString read;
    if (!Run(Access::Read, [&](Engine& e) { return e.FieldValue(query, fieldName, read); }))
        return false;
    value = read;
    return true;
}

bool CAdoDatabase::GetRecords(const Query& query, const QStringList& fieldNames,
                              QStringList& values) {
    values.clear();
    return Run(Access::Read, [&](Engine& e) { return e.Records(query, fieldNames, values); });
}

bool CAdoDatabase::GetRecordCount(const Query& query, int& count) {
    // A failure also leaves 0, so only the return value tells it from an empty result.
    count = 0;
    int counted = 0;
    if (!Run(Access::Read, [&](Engine& e) { return e.Count(query, counted); })) return false;
    count = counted;
    return true;
}

bool CAdoDatabase::CountKeptRecords(const Query& query, int& count) {
    count = 0;
    int counted = 0;
    if (!Run(Access::Read, [&](Engine& e) { return e.CountKept(query, counted); })) return false;
    count = counted;
    return true;
}

bool CAdoDatabase::SetFieldValue(const Query& query, const QString& fieldName, QString value) {
    // One field to write: an empty name names no column, a failure like any wrong name.
    return WriteFields(query, QStringList{fieldName}, QStringList{std::move(value)}, true);
}

bool CAdoDatabase::SetFieldValues(const Query& query, const QStringList& fieldNames,
                                  QStringList values) {
    // An empty field name is passed over.
    return WriteFields(query, fieldNames, std::move(values), false);
}

// The write passed in calls its own method again; by then a transaction is open and WritesAlone
// must say no, or the calls would never end. If the write fails or its transaction has ended,
// nothing is committed here and m_lastChanged stays as the write left it.
bool CAdoDatabase::Recorded(const std::function<bool()>& write) {
    if (!WritesAlone()) return write();
    StoreTransaction transaction(*this);
    if (!transaction.IsActive()) return false;
    const bool written = write();
    if (!written || !transaction.IsActive()) return written;
    // Kept aside so that nothing done during the commit can alter the count the caller sees; a
    // failed commit sets -1.
    const int changed = m_lastChanged;
    const bool committed = transaction.Commit();
    m_lastChanged = committed ? changed : -1;
    return committed;
}

bool CAdoDatabase::WriteFields(const Query& query, const QStringList& fieldNames,
                               QStringList values, bool emptyNameFails) {
    if (WritesAlone())
        return Recorded([&] { return WriteFields(query, fieldNames, values, emptyNameFails); });
    // m_lastChanged is -1 for a failed write, 0 when no row matched and otherwise the number of
    // rows. It is reset first so that an early return cannot leave the count of an older write.
    m_lastChanged = -1;
    int changed = 0;
    const EngineOutcome outcome = Operate(Access::Write, [&](Engine& e) {
        return e.SetValues(query, fieldNames, values, emptyNameFails, changed);
    });
    if (outcome == EngineOutcome::Failed) return false;
    if (outcome == EngineOutcome::NoRow) {  // no row: nothing written, nothing said
        m_lastChanged = 0;
        return false;
    }
    m_lastChanged = changed;
    if (changed > 0) NoteWrite(query.Table());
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
    if (WritesAlone())
        return Recorded([&] { return InsertRecord(table, fieldNames, values, parents); });
    m_lastChanged = -1;
    if (!m_bConnected || table.isEmpty()) return false;
    const EngineOutcome outcome = Operate(
        Access::Insert, [&](Engine& e) { return e.Add(table, fieldNames, values, parents); });
    if (outcome == EngineOutcome::Failed) return false;
    if (outcome == EngineOutcome::NoRow) {  // a parent was gone: nothing written
        m_lastChanged = 0;
        return false;
    }
    m_lastChanged = 1;
    NoteWrite(table);
    return true;
}

bool CAdoDatabase::DeleteRecords(const Query& query) {
    if (WritesAlone()) return Recorded([&] { return DeleteRecords(query); });
    m_lastChanged = -1;
    int deleted = 0;
    if (!Run(Access::Delete, [&](Engine& e) { return e.Delete(query, deleted); })) return false;
    m_lastChanged = deleted;
    // Deleting no row is still a success, but it is not announced, so listeners do not read the
    // catalogue again for nothing.
    if (deleted > 0) NoteWrite(query.Table());
    return true;
}

qint64 CAdoDatabase::LastInsertId() const { return m_engine ? m_engine->LastInsertId() : 0; }

bool CAdoDatabase::ChangedElsewhere() {
    if (!m_bConnected || !m_engine) return false;
    return m_engine->ChangedElsewhere();
}

void CAdoDatabase::NoteWrite(const QString& table) {
    // Inside a transaction a server holds its notice to the others back until the commit.
    if (m_engine) m_engine->NoteWrite();
    // Changes add up as flags: a transaction that writes a section and then a site sends one
    // signal with both after its commit.
    m_pendingChanges |= ChangeOfTable(table);
    if (m_bInTransaction) return;
    const CatalogueNotifier::Changes changes = m_pendingChanges;
    // Emptied before the signal, so a listener that writes in turn starts from nothing and its
    // changes are not wiped out afterwards.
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
        // Report and not Fail, which would roll back the outer transaction that is still in use.
        Report(Access::Write);
        return false;
    }
    if (!EnsureOpen(Access::Write)) return false;
    if (!m_engine->Begin()) return Fail(Access::Write);
    m_bInTransaction = true;
    m_pendingChanges = {};
    serial = ++m_transactionSerial;
    if (m_recorder) {
        // Set before the recorder runs, so that a failure inside Began reaches EndTransactionState
        // with the flag on and the recorder is told Ended(false).
        m_recording = true;
        if (m_engine->CapturesSites() && m_recorder->Watching()) m_engine->StartCapture();
        m_recorder->Began(*this);
        // A read that failed in there rolled the transaction back.
        if (!m_bInTransaction) {
            serial = 0;
            return false;
        }
    }
    return true;
}

// Committing runs while the transaction is still open, so what the recorder does in this store
// belongs to it. The signal goes out last, after the state is reset: a listener sees committed
// data and may begin a transaction of its own.
bool CAdoDatabase::CommitTransaction() {
    if (!m_bInTransaction || !m_engine) return false;
    if (m_recording) {
        m_recorder->Committing(*this);
        if (!m_bInTransaction) return false;  // its read failed: rolled back, reported
    }
    if (!m_engine->Commit()) return Fail(Access::Write);
    m_bInTransaction = false;
    if (m_recording) {
        m_recording = false;
        m_recorder->Ended(true);
    }
    const CatalogueNotifier::Changes changes = m_pendingChanges;
    m_pendingChanges = {};
    if (changes) emit m_notifier->changed(changes);
    return true;
}

void CAdoDatabase::RollbackTransaction() {
    if (m_bInTransaction && m_engine) m_engine->Rollback();
    EndTransactionState();
}

// Goes to the engine directly, because readFailed decides which message a failure shows and
// Operate takes one fixed Access. It also bypasses Recorded and leaves m_lastChanged alone.
bool CAdoDatabase::CountClick(const QString& address) {
    if (!m_bConnected) return false;
    if (!EnsureOpen(Access::Write)) return false;
    bool readFailed = false;
    const EngineOutcome outcome = m_engine->CountClick(address, readFailed);
    if (outcome == EngineOutcome::Failed) return Fail(readFailed ? Access::Read : Access::Write);
    if (outcome == EngineOutcome::NoRow) return false;
    NoteWrite(QString::fromUtf8(store::kSiteTable));
    return true;
}

// Touches only this object's state; rolling back the engine is up to the caller. m_recording is
// cleared before Ended is called, so a second call does not tell the recorder twice.
void CAdoDatabase::EndTransactionState() {
    m_bInTransaction = false;
    m_pendingChanges = {};
    if (m_recording) {
        m_recording = false;
        if (m_recorder) m_recorder->Ended(false);
    }
}

// Reads a leading number and ignores what follows it: " 12abc" gives 12, and text without leading
// digits gives 0.
int TextToInt(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long result = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        result = result * 10 + (text[i].unicode() - '0');
        // The cap is one above INT_MAX so that -2147483648 can still be formed. "99999999999"
        // stops at the cap and comes out as 2147483647, with a minus sign as -2147483648.
        if (result > 2147483648LL) result = 2147483648LL;  // saturate, never overflow
    }
    if (negative) result = -result;
    if (result > INT_MAX) return INT_MAX;
    if (result < INT_MIN) return INT_MIN;
    return int(result);
}
