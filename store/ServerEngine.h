#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "store/CatalogueRows.h"
#include "store/Engine.h"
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

// The catalogue in a database on a PostgreSQL server, with values always bound as
// parameters (PQexecParams). Selections are the store's own statements, spoken as the server
// speaks: numbered parameters, the row's own number, SQLite's orders and LIKE. Another
// program's change is told by NOTIFY on the server's channel for the catalogue.
class ServerEngine final : public Engine {
public:
    ~ServerEngine() override;
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    // Connects; null (the reason logged) when the server cannot be reached, refuses the
    // login, or holds no catalogue.
    static std::unique_ptr<ServerEngine> Connect(const ServerSource& source,
                                                 const QString& password);
    bool IsOpen() const override;
    void LogFailure(const char* what) override;

    EngineOutcome FieldValue(const Query& query, const QString& field, QString& value) override;
    EngineOutcome Records(const Query& query, const QStringList& fields,
                          QStringList& values) override;
    EngineOutcome Count(const Query& query, int& count) override;
    // Each record kept from deletion (FOR KEY SHARE) until the transaction ends.
    EngineOutcome CountKept(const Query& query, int& count) override;
    EngineOutcome SetValues(const Query& query, const QStringList& fields,
                            const QStringList& values, bool emptyNameFails, int& changed) override;
    // With parents, each of them is kept from deletion until the transaction ends.
    EngineOutcome Add(const QString& table, const QStringList& fields, const QStringList& values,
                      const QList<Query>& parents) override;
    EngineOutcome Delete(const Query& query, int& deleted) override;
    qint64 LastInsertId() const override { return m_insertId; }
    EngineOutcome CountClick(const QString& address, bool& readFailed) override;

    // The batch's statements in SQLite's words, translated as any selection is.
    EngineOutcome RunStep(BatchStep step, const BatchValues& values, qint64& id,
                          int& changed) override;

    // No file to scan: the sites come through the record reads, in the order they were added.
    EngineOutcome ReadSites(qint64 rowId, const SiteRowSink& sink) override;
    EngineOutcome ReadSitesAfter(qint64 afterRowId, std::size_t most,
                                 const SiteRowSink& sink) override;
    EngineOutcome ReadSitesAt(const std::vector<qint64>& rowIds, const SiteRowSink& sink) override;
    EngineOutcome ReadCategories(std::vector<CatalogueSnapshot::Channel>& channels) override;
    EngineOutcome ReadSectionSites(qint64 channelId, qint64 sectionId,
                                   std::vector<CatalogueSnapshot::Site>& sites) override;
    EngineOutcome ReadAllSites(std::vector<CatalogueSnapshot::Site>& sites) override;

    bool WorksOn(const QString&) const override { return true; }
    bool IsFile(const QString&) const override { return false; }
    // A local file of the delivered format from one snapshot (a REPEATABLE READ transaction).
    CatalogueResult CopyInto(const QString& path) override;
    // The three tables' rows replaced in one transaction; IDs go on after the highest.
    CatalogueResult ReplaceWith(sqlite3* source) override;
    QByteArray ContentDigest() override { return QByteArray(); }

    bool Begin() override { return Exec("BEGIN"); }
    bool Commit() override { return Exec("COMMIT"); }
    void Rollback() override;

    void NoteWrite() override;
    bool ChangedElsewhere() override;

private:
    // The sites a query selects, in its order (at most `most` of them unless it is 0).
    EngineOutcome ReadSiteRows(const Query& query, const SiteRowSink& sink, std::size_t most = 0);
    EngineOutcome SelectRecords(const Query& query, const QStringList& fields, QStringList& values,
                                const QString& tail);
    // The whole catalogue from one consistent snapshot; replaced in one transaction.
    bool ReadSnapshot(CatalogueRows& rows);
    bool ReplaceCatalogue(const CatalogueRows& rows);
    explicit ServerEngine(pg_conn* connection);
    struct Result;
    bool Exec(const char* sql);
    // Runs sql with params bound as texts; with nulls, a null text binds NULL. types gives
    // the server's type of the leading parameters where it cannot infer them.
    Result Execute(const QString& sql, const QStringList& params, const QString& table,
                   bool nulls = false, const std::vector<unsigned int>& types = {});
    bool HasCatalogueTables();
    // A statement in SQLite's words ('?n' parameters, rowid); id is what its RETURNING
    // gives, changed the rows it touched.
    EngineOutcome Run(const QString& sql, const QStringList& params, qint64* id, int* changed);
    EngineOutcome ReadSnapshotSites(const Query& query,
                                    std::vector<CatalogueSnapshot::Site>& sites);

    void NoteFailure(const struct pg_result* result);

    pg_conn* m_connection;
    QString m_lastError;
    bool m_broken = false;
    qint64 m_insertId = 0;
};

enum class ServerInit {
    Made,
    Unreachable,  // no connection to the server
    HoldsTables,  // the database is not empty
    Failed,       // the server refused a statement
};

// Makes the three tables with their indexes in an empty database on the server; refuses a
// database that already holds tables. A failure's text is the reason, in the server's words
// where it gave them.
Result<ServerInit> InitServerCatalogue(const ServerSource& source, const QString& password);
