#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "store/CatalogueCheck.h"
#include "store/CatalogueSnapshot.h"
#include "store/EverySite.h"
#include "store/Query.h"

struct sqlite3;

// What one engine operation came to: done, found nothing to read or change (no word to the
// user), or failed (the engine keeps its reason for LogFailure).
enum class EngineOutcome { Done, NoRow, Failed };

// The steps of a CatalogueBatch, each one statement of the engine.
enum class BatchStep {
    AddChannel,
    AddSection,
    AddSite,
    SetClicks,
    MoveSite,
    SetAddress,
    DeleteSite,
    // Records put back as they were (undo and redo): IDs, texts and counts exactly as given.
    PutChannel,
    PutSection,
    PutSite,
    SetChannel,
    SetSection,
    SetSite,
    DeleteChannel,
    DeleteSection
};
inline constexpr int kBatchSteps = 15;

// The steps that add a record and give its ID.
constexpr bool IsAddStep(BatchStep step) {
    return step <= BatchStep::AddSite ||
           (step >= BatchStep::PutChannel && step <= BatchStep::PutSite);
}

// The values a batch step takes: the site it works on, the channel and section it files
// under, a name, an address and a click count, as far as the step uses them. Texts are as
// they are to be stored.
struct BatchValues {
    qint64 siteId = 0;
    qint64 channelId = 0;
    qint64 sectionId = 0;
    QString name;
    QString address;
    int clicks = 0;
    // The put-back steps: a record's "ID" and the texts of "一级ID" and "二级ID" as they stood.
    qint64 recordId = 0;
    QString channelText;
    QString sectionText;
    // PutSite and SetSite on a file: the count as it was stored (a null text for NULL) in
    // place of clicks, where one is given.
    bool storedClicks = false;
    QString clicksText;
};

// The statement of a batch step in SQLite's words ('?n' parameters in the order of
// BatchValues' fields that the step uses, rowid), and the table it writes.
const char* BatchStepSql(BatchStep step);
const char* BatchStepTable(BatchStep step);

// Spaces, tabs and line breaks off both ends, as the C library's isspace knows them.
QString TrimBlanks(const QString& text);

// What a catalogue engine does: one connection to the place the catalogue lives, a local
// SQLite file (SqliteEngine) or a database on a PostgreSQL server (ServerEngine). The store
// (CAdoDatabase) chooses one when it connects and speaks to it only through this interface;
// it keeps the contract around it: reconnecting, reporting a failure once with the designed
// message, telling of changes, the transaction guard's state.
//
// Every operation either works or fails with a reason the engine keeps until LogFailure;
// a failure never shows anything to the user. Values are always bound, never spliced into
// a statement; a Query's condition and order are the store's own SQLite text, which the
// server engine speaks in its own dialect.
class Engine {
public:
    virtual ~Engine() = default;

    // The connection is usable (a server restart or a network cut ends it).
    virtual bool IsOpen() const = 0;
    // Logs the last failure's reason for what ("read", "write", ...): the engine's code and
    // message, or the engine's own finding.
    virtual void LogFailure(const char* what) = 0;

    // The record operations. A read without a row is NoRow; so is a write that found no
    // record to change.
    virtual EngineOutcome FieldValue(const Query& query, const QString& field, QString& value) = 0;
    virtual EngineOutcome Records(const Query& query, const QStringList& fields,
                                  QStringList& values) = 0;
    virtual EngineOutcome Count(const Query& query, int& count) = 0;
    // Inside a transaction: the records the query selects, kept from deletion by other
    // programs until it ends.
    virtual EngineOutcome CountKept(const Query& query, int& count) = 0;
    // The fields of the query's first record; an empty field name is passed over, or is a
    // failure with emptyNameFails. changed counts the records written.
    virtual EngineOutcome SetValues(const Query& query, const QStringList& fields,
                                    const QStringList& values, bool emptyNameFails,
                                    int& changed) = 0;
    // A record added; with parents only while each of them selects a record (NoRow when
    // one is gone), checked in the same statement.
    virtual EngineOutcome Add(const QString& table, const QStringList& fields,
                              const QStringList& values, const QList<Query>& parents) = 0;
    virtual EngineOutcome Delete(const Query& query, int& deleted) = 0;
    // The engine's own number of the row the last Add or batch add made; 0 before any.
    virtual qint64 LastInsertId() const = 0;
    // One click on the one site of the address, in one statement: Done counted, NoRow not
    // (no site or several), Failed with readFailed when the count is NULL or could not be
    // read, else a failed write.
    virtual EngineOutcome CountClick(const QString& address, bool& readFailed) = 0;

    // One step of a batch, inside a transaction: id is an add's new record, changed the
    // records the step touched.
    virtual EngineOutcome RunStep(BatchStep step, const BatchValues& values, qint64& id,
                                  int& changed) = 0;

    // The whole catalogue's reads. Every site (rowId 0) in the order they were added, or
    // the one with that identity.
    virtual EngineOutcome ReadSites(qint64 rowId, const SiteRowSink& sink) = 0;
    // At most `most` sites after the one with identity afterRowId, in the order of their
    // identities (that of ReadSites), in one short read of their own.
    virtual EngineOutcome ReadSitesAfter(qint64 afterRowId, std::size_t most,
                                         const SiteRowSink& sink) = 0;
    // The snapshot reads: channels with their sections in the tree's order, the sites of
    // one section most clicked first, every site in the order they were added.
    virtual EngineOutcome ReadCategories(std::vector<CatalogueSnapshot::Channel>& channels) = 0;
    virtual EngineOutcome ReadSectionSites(qint64 channelId, qint64 sectionId,
                                           std::vector<CatalogueSnapshot::Site>& sites) = 0;
    virtual EngineOutcome ReadAllSites(std::vector<CatalogueSnapshot::Site>& sites) = 0;
    // The sites with these identities that exist, in the order of their identities: one
    // indexed read each, however large the catalogue.
    virtual EngineOutcome ReadSitesAt(const std::vector<qint64>& rowIds,
                                      const SiteRowSink& sink) = 0;

    // The change capture, for a history of changes: an engine that sees its rows change as
    // it writes them notes, from StartCapture on in a transaction, every row the
    // transaction touches as it stood before the first touch; CapturedSites hands each one
    // over with how it stands now, so that what a write costs grows with what it touched,
    // not with the catalogue. The capture ends with the transaction. An engine that has
    // none says so, and a history reads the catalogue whole instead.
    virtual bool CapturesSites() const { return false; }
    virtual void StartCapture() {}
    virtual EngineOutcome CapturedSites(const SiteChangeSink& sink) {
        (void)sink;
        return EngineOutcome::Failed;
    }
    // The channels and sections the transaction touched, as it found them.
    virtual EngineOutcome CapturedCategories(std::vector<TouchedCategory>& touched) {
        (void)touched;
        return EngineOutcome::Failed;
    }

    // Backup and restore. Whether the whole-catalogue work for the catalogue at databasePath
    // goes through this engine (a file engine on that file; a server always, its catalogue
    // standing in for the program folder's file), and whether the file at path is the one
    // this engine works on (a server never).
    virtual bool WorksOn(const QString& databasePath) const = 0;
    virtual bool IsFile(const QString& path) const = 0;
    // Writes the whole catalogue, from one consistent snapshot, into the new file at path
    // (there and empty), as a catalogue file of the delivered format.
    virtual CatalogueResult CopyInto(const QString& path) = 0;
    // Replaces the whole catalogue, in one transaction, with the one of a checked catalogue
    // file open read-only in source. On failure the catalogue stays as it was.
    virtual CatalogueResult ReplaceWith(sqlite3* source) = 0;
    // A hash of what the catalogue holds (CatalogueDigest); empty where the engine has none.
    virtual QByteArray ContentDigest() = 0;

    // Transactions. Begin meets another program's write lock at once, before any change.
    // Rollback ends an open transaction of the connection, if there is one.
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;

    // The change watch. Tells the other programs on the catalogue that it changed (after
    // every write; a file needs no telling), and whether another one committed a change
    // since the last call (the first call only takes note).
    virtual void NoteWrite() = 0;
    virtual bool ChangedElsewhere() = 0;

    // The SQLite connection of a file engine, for tests that reach under the store; null on
    // a server.
    virtual sqlite3* FileHandle() const { return nullptr; }
};
