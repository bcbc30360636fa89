#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "store/Query.h"

struct pg_conn;

// A catalogue on a PostgreSQL server, as a data source names it: the settings group
// DataSources/<name> with Driver=PostgreSQL. The password is never kept here.
struct ServerSource {
    QString server;  // host name, or the folder of the server's socket
    QString port;
    QString database;
    QString user;
    QString sslMode;
};

// Whether the data source of that name is a server's; its settings in source.
bool ReadServerSource(const QString& dataSource, ServerSource* source);

// The whole catalogue as rows, for moving it between a file and a server. A null text
// stands for NULL.
struct CatalogueRows {
    struct Category {
        qint64 id;
        QString name;
        QString channelId;  // sections only
    };
    struct Site {
        QString channelId;
        QString sectionId;
        QString name;
        QString address;
        QString clicks;  // decimal digits, or null
    };
    QList<Category> channels;
    QList<Category> sections;
    QList<Site> sites;
};

// What one server operation came to. A failure leaves the engine's message in
// ServerEngine::LastError for the store's log.
enum class ServerOutcome { Done, NoRow, Failed };

// The record operations' work on the server, with values always bound as parameters
// (PQexecParams). Selections are the store's own statements, spoken as the server
// speaks: numbered parameters, the row's own number, SQLite's orders and LIKE.
class ServerEngine {
public:
    ~ServerEngine();
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    // Connects; null (the reason logged) when the server cannot be reached, refuses the
    // login, or holds no catalogue.
    static std::unique_ptr<ServerEngine> Connect(const ServerSource& source,
                                                 const QString& password);
    // The connection is still there (a restart or a network cut ends it).
    bool IsOpen() const;

    ServerOutcome FieldValue(const Query& query, const QString& field, QString& value);
    ServerOutcome Records(const Query& query, const QStringList& fields, QStringList& values);
    ServerOutcome Count(const Query& query, int& count);
    ServerOutcome SetValues(const Query& query, const QStringList& fields,
                            const QStringList& values, bool& written);
    // With parents: only while each of them selects a record, which is kept from deletion
    // until the transaction ends; NoRow when one is gone.
    ServerOutcome Add(const QString& table, const QStringList& fields, const QStringList& values,
                      const QList<Query>& parents, qint64& id);
    // The records the query selects, each kept from deletion until the transaction ends.
    ServerOutcome CountKept(const Query& query, int& count);
    ServerOutcome Delete(const Query& query, int& deleted);
    // One click, counted in one statement: Done with the click counted, NoRow when it did
    // not count (not one site with the address), Failed when the count is NULL or the
    // statement failed (nullCount tells which).
    ServerOutcome CountClick(const QString& address, bool& nullCount);

    // A statement of the batch writer, in SQLite's words ('?n' parameters, rowid);
    // id is what its RETURNING gives, changed the rows it touched.
    ServerOutcome Run(const QString& sql, const QStringList& params, qint64* id, int* changed);

    // The whole catalogue from one consistent snapshot (a REPEATABLE READ transaction).
    bool ReadSnapshot(CatalogueRows& rows);
    // Replaces the three tables' rows in one transaction; IDs go on after the highest.
    bool ReplaceCatalogue(const CatalogueRows& rows);

    bool Exec(const char* sql);
    // Tells the other programs on the catalogue that it changed (after each write).
    void NotifyChange();
    // Another program told of a change since the last call.
    bool ChangedByOthers();

    QString LastError() const { return m_lastError; }

private:
    explicit ServerEngine(pg_conn* connection);
    struct Result;
    // Runs sql with params bound as texts; with nulls, a null text binds NULL. types gives
    // the server's type of the leading parameters where it cannot infer them.
    Result Execute(const QString& sql, const QStringList& params, const QString& table,
                   bool nulls = false, const std::vector<unsigned int>& types = {});
    bool HasCatalogueTables();

    void NoteFailure(const struct pg_result* result);

    pg_conn* m_connection;
    QString m_lastError;
    bool m_broken = false;
};

// Makes the three tables with their indexes in an empty database on the server; refuses
// (false, the reason in error) a database that already holds tables.
bool InitServerCatalogue(const ServerSource& source, const QString& password, QString* error);
