#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <unordered_map>

#include "store/CatalogueNotifier.h"
#include "store/Query.h"
#include "store/Settings.h"
#include "store/SqliteHandle.h"

class ServerEngine;
enum class ServerOutcome;

// The catalogue store: the program's one connection to its database file and the seven
// record operations through which everything else reads and writes the catalogue.
// Every operation is complete in itself and committed when it returns; a data-access
// failure is reported once through the store reporter, after the statement is finished.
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
    // The file the open connection works on; empty while not connected.
    QString DatabasePath() const { return m_strPath; }
    // The raw connection, for whole-file work (backup, restore); null while closed.
    sqlite3* Handle() const { return m_pConnection.Get(); }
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
    // The catalogue lives on a PostgreSQL server (the data source names one).
    bool OnServer() const { return m_server != nullptr; }
    // The server connection, for whole-catalogue work (backup, restore); null on a file.
    ServerEngine* Server() const { return m_server.get(); }

    // A StoreTransaction is open: writes are kept until it commits.
    bool InTransaction() const { return m_bInTransaction; }

private:
    friend class StoreTransaction;
    friend class CatalogueBatch;
    friend class CatalogueSnapshot;
    enum class Access { Read, Write, Insert, Delete };
    bool Connect();
    bool EnsureOpen(Access access);
    // Selections are kept prepared while the connection is open, by their text: the program
    // runs the same few again and again (a channel's sections, a section's sites), and
    // preparing one costs more than reading a section. Closing the cursor resets a kept
    // statement, so nothing stays open between operations.
    bool PrepareKept(const QString& sql);
    // Any other statement becomes the operation's own cursor.
    bool PrepareCursor(const QString& sql);
    void FinishCursor();
    void ForgetStatements();
    class Cursor;
    static constexpr int kKeptStatements = 32;
    // Rolls back an open transaction, logs the engine's code and message (or the reason
    // when the failure is the store's own finding), shows the designed message.
    bool Fail(Access access, const char* reason = nullptr);
    // A server operation's outcome as the record operation's result.
    bool ServerDone(ServerOutcome outcome, Access access);
    // SetFieldValues passes over an empty field name; SetFieldValue fails on one.
    enum class EmptyNames { Skip, Fail };
    bool WriteFields(const Query& query, const QStringList& fieldNames, QStringList values,
                     EmptyNames emptyNames);
    bool InsertRecord(const QString& table, const QStringList& fieldNames,
                      const QStringList& values, const QList<Query>& parents);
    // Shows the operation's designed message.
    static void Report(Access access);
    // After a successful write of table: told at once, or at the commit of a transaction.
    void NoteWrite(const QString& table);
    bool BeginTransaction(quint64& serial);
    bool CommitTransaction();
    void RollbackTransaction();
    // The connection went (closed, dropped, rolled back by a failure): so did its
    // transaction and the changes it kept.
    void EndTransactionState();

    sqlite::Connection m_pConnection;
    sqlite3_stmt* m_pRecordset = nullptr;  // the running operation's cursor: kept or own
    sqlite::Statement m_ownedCursor;
    std::unordered_map<std::string, sqlite::Statement> m_keptStatements;
    QString m_strConnect;
    QString m_strDataSource;
    QString m_strUserID;
    QString m_strPassword;
    bool m_bConnected = false;
    QString m_strPath;

    std::unique_ptr<ServerEngine> m_server;  // the connection when the catalogue is on a server
    qint64 m_serverInsertId = 0;
    int m_lastChanged = -1;
    std::unique_ptr<CatalogueNotifier> m_notifier = std::make_unique<CatalogueNotifier>();
    CatalogueNotifier::Changes m_pendingChanges;
    bool m_bInTransaction = false;
    quint64 m_transactionSerial = 0;  // tells one transaction from the next
    qint64 m_dataVersion = -1;        // PRAGMA data_version last seen; -1 none yet
};

// The C library's atoi on a text: leading blanks, an optional sign, digits up to the first
// other character; no digits give 0.
int TextToInt(const QString& text);
