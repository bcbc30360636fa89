#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "store/Engine.h"
#include "store/SqliteCapture.h"
#include "store/SqliteHandle.h"

// The catalogue in a local SQLite file: the program's one connection to it, opened
// read-write and never created, with a rollback journal synced on every commit.
class SqliteEngine final : public Engine {
public:
    // Opens the catalogue file at path; null (the reason logged) when it cannot be opened
    // or is no catalogue of this program. Removes what an earlier run's cut-off backup or
    // restore left beside it.
    static std::unique_ptr<SqliteEngine> Open(const QString& path);
    ~SqliteEngine() override;

    bool IsOpen() const override { return true; }
    void LogFailure(const char* what) override;

    EngineOutcome FieldValue(const Query& query, const QString& field, QString& value) override;
    EngineOutcome Records(const Query& query, const QStringList& fields,
                          QStringList& values) override;
    EngineOutcome Count(const Query& query, int& count) override;
    // The file's write lock, held by the transaction, keeps the records.
    EngineOutcome CountKept(const Query& query, int& count) override { return Count(query, count); }
    EngineOutcome SetValues(const Query& query, const QStringList& fields,
                            const QStringList& values, bool emptyNameFails, int& changed) override;
    EngineOutcome Add(const QString& table, const QStringList& fields, const QStringList& values,
                      const QList<Query>& parents) override;
    EngineOutcome Delete(const Query& query, int& deleted) override;
    qint64 LastInsertId() const override;
    EngineOutcome CountClick(const QString& address, bool& readFailed) override;

    EngineOutcome RunStep(BatchStep step, const BatchValues& values, qint64& id,
                          int& changed) override;

    EngineOutcome ReadSites(qint64 rowId, const SiteRowSink& sink) override;
    EngineOutcome ReadSitesAfter(qint64 afterRowId, std::size_t most,
                                 const SiteRowSink& sink) override;
    EngineOutcome ReadCategories(std::vector<CatalogueSnapshot::Channel>& channels) override;
    EngineOutcome ReadSectionSites(qint64 channelId, qint64 sectionId,
                                   std::vector<CatalogueSnapshot::Site>& sites) override;
    EngineOutcome ReadAllSites(std::vector<CatalogueSnapshot::Site>& sites) override;
    EngineOutcome ReadSitesAt(const std::vector<qint64>& rowIds, const SiteRowSink& sink) override;

    // The rows a transaction touches are caught as SQLite changes them.
    bool CapturesSites() const override { return true; }
    void StartCapture() override;
    EngineOutcome CapturedSites(const SiteChangeSink& sink) override;
    EngineOutcome CapturedCategories(std::vector<TouchedCategory>& touched) override;

    bool WorksOn(const QString& databasePath) const override { return IsFile(databasePath); }
    bool IsFile(const QString& path) const override;
    CatalogueResult CopyInto(const QString& path) override;
    CatalogueResult ReplaceWith(sqlite3* source) override;
    QByteArray ContentDigest() override;

    bool Begin() override;
    bool Commit() override;
    void Rollback() override;

    void NoteWrite() override {}
    bool ChangedElsewhere() override;

    sqlite3* FileHandle() const override { return m_db.Get(); }

private:
    SqliteEngine(sqlite::Connection db, const QString& path);
    // Keeps the reason of a failure for LogFailure: the connection's code and message, or
    // the store's own finding.
    EngineOutcome Fail(const char* reason = nullptr);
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
    // The batch step's statement, prepared on first use and kept until the transaction ends.
    sqlite::Statement* StepStatement(BatchStep step);
    void FinishBatch();
    // After a batch's transaction: the page cache fits the catalogue again.
    void FitCache();
    // The site at each row number, in the list's order, through one statement: take gets the
    // row, or null for a row number with no site.
    EngineOutcome ReadRowsAt(const std::vector<qint64>& rowIds,
                             const std::function<void(qint64, const SiteRowView*)>& take);

    sqlite::Connection m_db;
    QString m_path;
    SqliteRowCapture m_capture;            // after m_db: it goes first
    sqlite3_stmt* m_pRecordset = nullptr;  // the running operation's cursor: kept or own
    sqlite::Statement m_ownedCursor;
    std::unordered_map<std::string, sqlite::Statement> m_keptStatements;
    sqlite::Statement m_steps[kBatchSteps];
    bool m_batchCache = false;  // the batch's larger page cache is set
    qint64 m_dataVersion = -1;  // PRAGMA data_version last seen; -1 none yet
    const char* m_reason = nullptr;
    int m_errorCode = 0;
    QByteArray m_errorMessage;
};

// Copies the catalogue open in source into the new file at path (there, empty) from one
// snapshot, through SQLite's backup.
CatalogueResult CopyCatalogueFile(sqlite3* source, const QString& path);
