/*
 * Turns catalogue changes into fixed SQL run inside one transaction that the batch holds from
 * construction until Commit or rollback. A Step value ties the parts together: it picks the SQL
 * text, the table reported as written, the cached statement and the kind of failure. Locally, a
 * step fetches its statement, binds every parameter and hands it to Run; RunOnServer sends the
 * same SQL with its values as a list of strings. Adds give back the new row's ID, so a channel has
 * to be added before the sections and sites filed under it.
 */
#include "store/CatalogueBatch.h"

#include "store/AdoDatabase.h"
#include "store/ServerEngine.h"
#include "store/StoreNames.h"

namespace {

// A Step's numeric value is the index into the array of these, so its entries must stay in the
// order of the enum. The table name is what NoteWrite receives once rows have changed.
struct StepText {
    const char* sql;
    const char* table;
};

// Column by column what AddRecord and SetFieldValues would write for the same change.
const StepText kStepText[] = {
    {R"(INSERT INTO "一级类" ("类名") VALUES (?1))", store::kChannelTable},
    {R"(INSERT INTO "二级类" ("一级ID", "类名") VALUES (?1, ?2))", store::kSectionTable},
    {R"(INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") )"
     R"(VALUES (?1, ?2, ?3, ?4, ?5))",
     store::kSiteTable},
    {R"(UPDATE "网址大全" SET "点击率" = ?2 WHERE rowid = ?1)", store::kSiteTable},
    {R"(UPDATE "网址大全" SET "一级ID" = ?2, "二级ID" = ?3 WHERE rowid = ?1)", store::kSiteTable},
    {R"(UPDATE "网址大全" SET "网址" = ?2 WHERE rowid = ?1)", store::kSiteTable},
    {R"(DELETE FROM "网址大全" WHERE rowid = ?1)", store::kSiteTable},
};

// An added text as AddRecord stores it: an empty one becomes two spaces.
QString AddedText(const QString& text) { return text.isEmpty() ? QStringLiteral("  ") : text; }

// IDs stand in the text columns "一级ID" and "二级ID" as their decimal digits.
QString IdText(qint64 id) { return QString::number(id); }

// Binds consecutive parameters from first on and stops at the first failure. MoveSite passes 2:
// its ID already sits in ?1, so the two texts go to ?2 and ?3.
bool BindTexts(sqlite::Statement& stmt, std::initializer_list<QString> texts, int first = 1) {
    int index = first;
    for (const QString& text : texts)
        if (!stmt.BindText(index++, text)) return false;
    return true;
}

}  // namespace

CatalogueBatch::CatalogueBatch(CAdoDatabase& store) : m_store(store), m_transaction(store) {}

CatalogueBatch::~CatalogueBatch() {
    // The statements go before the transaction's guard rolls back.
    for (sqlite::Statement& statement : m_statements) statement.Finalize();
}

// A null result means that preparing failed, and the caller reports it under its own kind of
// access. The slot then stays unprepared, so a later call would try again.
sqlite::Statement* CatalogueBatch::Statement(Step step) {
    sqlite::Statement& statement = m_statements[step];
    if (!statement.Prepared())
        statement = sqlite::Statement(m_store.m_pConnection.Get(), kStepText[step].sql,
                                      SQLITE_PREPARE_PERSISTENT);
    // The pointer leads into the batch's own array: it stays valid between steps, but the
    // statement behind it is gone after Commit.
    return statement.Prepared() ? &statement : nullptr;
}

// Expects every parameter of the statement to be bound. True means that SQLite finished the
// statement, not that a row was changed; callers that need to know ask sqlite3_changes afterwards.
bool CatalogueBatch::Run(Step step, sqlite::Statement& stmt) {
    const int rc = stmt.Step();
    if (rc == SQLITE_DONE) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next use of this step depends on this call. Old bindings survive it, which is why each
        // step binds all its parameters again.
        sqlite3_reset(stmt.Get());
        // An UPDATE or DELETE for an ID that does not exist also ends in SQLITE_DONE, with 0
        // changes, and then the table is not noted as written.
        if (sqlite3_changes(m_store.m_pConnection.Get()) > 0)
            m_store.NoteWrite(QString::fromUtf8(kStepText[step].table));
        return true;
    }
    // The store logs SQLite's code and message before the statement is reset.
    const CAdoDatabase::Access access = step <= kAddSite      ? CAdoDatabase::Access::Insert
                                        : step == kDeleteSite ? CAdoDatabase::Access::Delete
                                                              : CAdoDatabase::Access::Write;
    m_store.Fail(access);
    sqlite3_reset(stmt.Get());
    return false;
}

// The entry at position 0 of params belongs to ?1, the next to ?2, and so on. Adds pass id and no
// changed; the other steps pass changed and no id.
bool CatalogueBatch::RunOnServer(Step step, const QStringList& params, qint64* id, int* changed) {
    const ServerOutcome outcome =
        m_store.m_server->Run(QString::fromUtf8(kStepText[step].sql), params, id, changed);
    if (outcome == ServerOutcome::Failed) {
        // The comparison relies on the three adds coming first in the enum: a new step placed
        // before kAddSite would be reported as an insert.
        m_store.Fail(step <= kAddSite      ? CAdoDatabase::Access::Insert
                     : step == kDeleteSite ? CAdoDatabase::Access::Delete
                                           : CAdoDatabase::Access::Write);
        return false;
    }
    // Without a count the step is an add, which has written a row if it succeeded, so the table is
    // noted regardless.
    if (!changed || *changed > 0) m_store.NoteWrite(QString::fromUtf8(kStepText[step].table));
    return true;
}

qint64 CatalogueBatch::AddChannel(const QString& name) {
    if (!IsOpen()) return 0;
    if (m_store.OnServer()) {
        qint64 id = 0;
        return RunOnServer(kAddChannel, {AddedText(name)}, &id, nullptr) ? id : 0;
    }
    sqlite::Statement* stmt = Statement(kAddChannel);
    if (!stmt || !BindTexts(*stmt, {AddedText(name)}))
        return m_store.Fail(CAdoDatabase::Access::Insert);
    // The ID has to be read before any other insert on this connection, since SQLite keeps only
    // the latest one.
    return Run(kAddChannel, *stmt) ? m_store.LastInsertId() : 0;
}

qint64 CatalogueBatch::AddSection(qint64 channelId, const QString& name) {
    if (!IsOpen()) return 0;
    if (m_store.OnServer()) {
        qint64 id = 0;
        return RunOnServer(kAddSection, {IdText(channelId), AddedText(name)}, &id, nullptr) ? id
                                                                                            : 0;
    }
    // The channel's ID is bound as text, 12 as "12", to match the column it is stored in.
    sqlite::Statement* stmt = Statement(kAddSection);
    if (!stmt || !BindTexts(*stmt, {IdText(channelId), AddedText(name)}))
        return m_store.Fail(CAdoDatabase::Access::Insert);
    return Run(kAddSection, *stmt) ? m_store.LastInsertId() : 0;
}

qint64 CatalogueBatch::AddSite(qint64 channelId, qint64 sectionId, const QString& name,
                               const QString& address, int clicks) {
    if (!IsOpen()) return 0;
    if (m_store.OnServer()) {
        qint64 id = 0;
        return RunOnServer(kAddSite,
                           {IdText(channelId), IdText(sectionId), AddedText(name),
                            AddedText(address), QString::number(clicks)},
                           &id, nullptr)
                   ? id
                   : 0;
    }
    sqlite::Statement* stmt = Statement(kAddSite);
    // Four texts fill ?1 to ?4, and the clicks go into ?5 as an integer. The server path passes
    // the clicks as digits instead, because its parameters are all strings.
    if (!stmt ||
        !BindTexts(*stmt,
                   {IdText(channelId), IdText(sectionId), AddedText(name), AddedText(address)}) ||
        sqlite3_bind_int(stmt->Get(), 5, clicks) != SQLITE_OK)
        return m_store.Fail(CAdoDatabase::Access::Insert);
    return Run(kAddSite, *stmt) ? m_store.LastInsertId() : 0;
}

bool CatalogueBatch::SetClicks(qint64 siteId, int clicks) {
    if (!IsOpen()) return false;
    if (m_store.OnServer()) {
        int changed = 0;
        return RunOnServer(kSetClicks, {IdText(siteId), QString::number(clicks)}, nullptr,
                           &changed) &&
               changed > 0;
    }
    sqlite::Statement* stmt = Statement(kSetClicks);
    if (!stmt || sqlite3_bind_int64(stmt->Get(), 1, siteId) != SQLITE_OK ||
        sqlite3_bind_int(stmt->Get(), 2, clicks) != SQLITE_OK)
        return m_store.Fail(CAdoDatabase::Access::Write);
    // The count is asked for only after Run succeeded; after a failed step it would still belong
    // to an earlier statement. Setting the value a site already has counts as a change, so false
    // here means no such site.
    return Run(kSetClicks, *stmt) && sqlite3_changes(m_store.m_pConnection.Get()) > 0;
}

bool CatalogueBatch::MoveSite(qint64 siteId, qint64 channelId, qint64 sectionId) {
    if (!IsOpen()) return false;
    if (m_store.OnServer()) {
        int changed = 0;
        return RunOnServer(kMoveSite, {IdText(siteId), IdText(channelId), IdText(sectionId)},
                           nullptr, &changed) &&
               changed > 0;
    }
    // Both parents are rewritten together. Nothing here checks that the section belongs to the
    // channel, so the caller must pass a matching pair.
    sqlite::Statement* stmt = Statement(kMoveSite);
    if (!stmt || sqlite3_bind_int64(stmt->Get(), 1, siteId) != SQLITE_OK ||
        !BindTexts(*stmt, {IdText(channelId), IdText(sectionId)}, 2))
        return m_store.Fail(CAdoDatabase::Access::Write);
    return Run(kMoveSite, *stmt) && sqlite3_changes(m_store.m_pConnection.Get()) > 0;
}

bool CatalogueBatch::SetAddress(qint64 siteId, const QString& address) {
    if (!IsOpen()) return false;
    sqlite::Statement* stmt = Statement(kSetAddress);
    if (!stmt || sqlite3_bind_int64(stmt->Get(), 1, siteId) != SQLITE_OK ||
        !BindTexts(*stmt, {AddedText(address)}, 2))
        return m_store.Fail(CAdoDatabase::Access::Write);
    return Run(kSetAddress, *stmt) && sqlite3_changes(m_store.m_pConnection.Get()) > 0;
}

bool CatalogueBatch::DeleteSites(const QList<qint64>& siteIds) {
    if (!IsOpen()) return false;
    if (m_store.OnServer()) {
        for (qint64 id : siteIds) {
            // The count is not tested here; it is passed so that RunOnServer does not note a write
            // for an ID that matched nothing.
            int changed = 0;
            if (!RunOnServer(kDeleteSite, {IdText(id)}, nullptr, &changed)) return false;
        }
        return true;
    }
    sqlite::Statement* stmt = Statement(kDeleteSite);
    if (!stmt) return m_store.Fail(CAdoDatabase::Access::Delete);
    // An ID listed twice deletes its row the first time and changes 0 rows the second, which still
    // passes. An empty list succeeds without running a deletion.
    for (qint64 id : siteIds) {
        if (sqlite3_bind_int64(stmt->Get(), 1, id) != SQLITE_OK)
            return m_store.Fail(CAdoDatabase::Access::Delete);
        if (!Run(kDeleteSite, *stmt)) return false;
    }
    return true;
}

bool CatalogueBatch::Commit() {
    // The cached statements are released while the connection still serves the transaction, so
    // none is left open on it once the commit is done.
    for (sqlite::Statement& statement : m_statements) statement.Finalize();
    return m_transaction.Commit();
}
