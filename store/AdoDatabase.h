#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "model/Settings.h"
#include "store/CatalogueNotifier.h"
#include "store/Query.h"
#include "store/SqliteHandle.h"

class ChangeRecorder;
class Engine;
enum class EngineOutcome;

// The catalogue store: the program's one connection to its catalogue, on a local file or
// on a PostgreSQL server, through the one engine chosen when it connects, and the record
// operations, the click count and the transactions through which everything reads and
// writes it. The catalogue's vocabulary (Catalogue), the batch writer (CatalogueBatch), the
// bulk reads (CatalogueSnapshot, ReadEverySite) and backup and restore build on it.
// Every operation is complete in itself and committed when it returns (or with the
// transaction it runs in); a data-access failure is reported once through the store
// reporter, with the designed message for its kind, after the statement is finished.
class CAdoDatabase {
public:
    explicit CAdoDatabase(const StoreSettings& settings);
    CAdoDatabase(const QString& dataSource, const QString& userId, const QString& password);
    virtual ~CAdoDatabase();

    CAdoDatabase(const CAdoDatabase&) = delete;
    CAdoDatabase& operator=(const CAdoDatabase&) = delete;

    // Connects to the database registered under the data-source name; closes an open
    // connection first. Never creates a file.
    bool Open();
    bool OpenConnection(const QString& connect);
    // Closes the connection; until the next Open every record operation fails silently.
    void Close();

    bool GetFieldValue(const Query& query, const QString& fieldName, QString& value);
    bool GetRecords(const Query& query, const QStringList& fieldNames, QStringList& values);
    bool GetRecordCount(const Query& query, int& count);
    bool SetFieldValue(const Query& query, const QString& fieldName, QString value);
    bool SetFieldValues(const Query& query, const QStringList& fieldNames, QStringList values);
    bool AddRecord(const QString& table, const QStringList& fieldNames, const QStringList& values);
    // AddRecord only while each of parents selects a record (the channel and section the new
    // record is filed under), checked in the same statement: another program that deleted
    // one meanwhile leaves nothing written, false without a word and LastChangedRows 0.
    bool AddRecordUnder(const QString& table, const QStringList& fieldNames,
                        const QStringList& values, const QList<Query>& parents);
    // Inside a StoreTransaction: how many records the query selects, kept from deletion by
    // other programs until the transaction ends (on a file its write lock does that).
    bool CountKeptRecords(const Query& query, int& count);
    bool DeleteRecords(const Query& query);

    bool IsConnected() const { return m_bConnected; }
    // The settings the store was made with: a second store made from them, in a worker
    // thread, connects to the same catalogue with a connection of its own.
    StoreSettings Settings() const { return {m_strDataSource, m_strUserID, m_strPassword}; }
    // The file the open connection works on; empty while not connected or on a server.
    QString DatabasePath() const { return m_strPath; }
    // Drops the connection as a data source that went away would: the next record
    // operation finds it closed and reconnects.
    void DropConnection();

    // The engine's own number of the row that the last successful AddRecord made: its "ID"
    // where the table has one. 0 before any.
    qint64 LastInsertId() const;
    // The number of records the last AddRecord, SetFieldValue(s) or DeleteRecords changed:
    // 0 when it found none to change (another program may have deleted or changed them
    // meanwhile), -1 when it failed or did not run.
    int LastChangedRows() const { return m_lastChanged; }
    // True when another connection (another program) committed a change to the catalogue
    // since the last call; the first call after a connect only takes note and says false.
    bool ChangedElsewhere();
    // Fires after every committed write, whoever made it through this store, and after
    // every Open (at start, after a restore) for the whole catalogue.
    CatalogueNotifier* Notifier() const { return m_notifier.get(); }
    // One click on the site at address, in one statement, so that two programs counting at
    // once never lose one: counted only when the address belongs to exactly one site; a
    // count read as atoi reads a text, never raised past the largest. A NULL count is not
    // changed and is reported as a read failure. True when the click was counted.
    bool CountClick(const QString& address);

    // Whether a restore of the catalogue at databasePath (the program folder's file)
    // replaces that file: so it does unless the store's catalogue lives elsewhere (on a
    // server), where the file is a catalogue like any to restore from.
    bool RestoreReplacesFile(const QString& databasePath) const;

    // The recorder told of every transaction that writes (null: none). While one is set, a
    // record operation outside a transaction runs in one of its own.
    void SetChangeRecorder(ChangeRecorder* recorder) { m_recorder = recorder; }
    ChangeRecorder* Recorder() const { return m_recorder; }

    // A StoreTransaction is open: writes are kept until it commits.
    bool InTransaction() const { return m_bInTransaction; }

    // The store's own classes (the transaction guard, the batch writer, the bulk reads,
    // backup and restore) work through what follows; nothing else needs it.
    enum class Access { Read, Write, Insert, Delete };
    // Runs work on the connected engine as one operation of its kind: reconnects first
    // when the connection went, and reports a failure once with the designed message,
    // rolling back the transaction it ran in. True when the work was done; false without a
    // word when it found nothing, or the store is not connected.
    bool Run(Access access, const std::function<EngineOutcome(Engine&)>& work);
    // After a successful write of table: told at once, or at the commit of a transaction.
    void NoteWrite(const QString& table);
    // The open engine, for whole-catalogue work that reports in its own way (backup,
    // restore, the content digest); null while closed.
    Engine* ConnectedEngine() const { return m_engine.get(); }
    // The SQLite connection of a catalogue file, for tests that reach under the store;
    // null on a server and while closed.
    sqlite3* Handle() const;
    // A transaction's begin, commit and rollback, for StoreTransaction; serial tells one
    // transaction from the next.
    bool BeginTransaction(quint64& serial);
    bool CommitTransaction();
    void RollbackTransaction();
    quint64 TransactionSerial() const { return m_transactionSerial; }

private:
    bool Connect();
    bool EnsureOpen(Access access);
    // The work's outcome; Failed also when the store is not connected (silent) or could
    // not reconnect (reported).
    EngineOutcome Operate(Access access, const std::function<EngineOutcome(Engine&)>& work);
    // Logs the engine's reason, rolls back an open transaction, shows the designed message.
    bool Fail(Access access);
    // A record operation's write, in a transaction of its own while a recorder watches.
    bool Recorded(const std::function<bool()>& write);
    bool WritesAlone() const { return m_recorder && m_bConnected && !m_bInTransaction; }
    bool WriteFields(const Query& query, const QStringList& fieldNames, QStringList values,
                     bool emptyNameFails);
    bool InsertRecord(const QString& table, const QStringList& fieldNames,
                      const QStringList& values, const QList<Query>& parents);
    // Shows the operation's designed message.
    static void Report(Access access);
    // The connection went (closed, dropped, rolled back by a failure): so did its
    // transaction and the changes it kept.
    void EndTransactionState();

    std::unique_ptr<Engine> m_engine;  // the open connection's engine, chosen by Connect
    QString m_strConnect;
    QString m_strDataSource;
    QString m_strUserID;
    QString m_strPassword;
    bool m_bConnected = false;
    QString m_strPath;

    int m_lastChanged = -1;
    std::unique_ptr<CatalogueNotifier> m_notifier = std::make_unique<CatalogueNotifier>();
    CatalogueNotifier::Changes m_pendingChanges;
    bool m_bInTransaction = false;
    quint64 m_transactionSerial = 0;  // tells one transaction from the next
    ChangeRecorder* m_recorder = nullptr;
    bool m_recording = false;  // the open transaction was told to the recorder
};

// The C library's atoi on a text: leading blanks, an optional sign, digits up to the first
// other character; no digits give 0.
int TextToInt(const QString& text);
