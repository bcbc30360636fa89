/*
 * Turns each catalogue change into a BatchStep with a filled BatchValues and passes it through one
 * private Run, which lets the store call its engine while the batch's transaction is open. The
 * transaction starts with the object and is shared by all steps, so a failure in one closes the
 * batch for those after it. Add steps and SetAddress pad empty texts and link records by number;
 * the Put and Set steps that restore records take texts untouched and link by text. Parents are
 * added first, because their returned IDs feed the later adds, and Commit comes last.
 */
#include "store/CatalogueBatch.h"

#include "store/AdoDatabase.h"
#include "store/Engine.h"

namespace {

// An added text as AddRecord stores it: an empty one becomes two spaces.
QString AddedText(const QString& text) { return text.isEmpty() ? QStringLiteral("  ") : text; }

// The kind of access under which the store runs a step, which also selects the message for a
// failure. Whatever is neither an add nor a listed deletion counts as Write, as MoveSite does, so
// a new deletion step has to be listed here.
CAdoDatabase::Access AccessOf(BatchStep step) {
    if (IsAddStep(step)) return CAdoDatabase::Access::Insert;
    if (step == BatchStep::DeleteSite || step == BatchStep::DeleteChannel ||
        step == BatchStep::DeleteSection)
        return CAdoDatabase::Access::Delete;
    return CAdoDatabase::Access::Write;
}

}  // namespace

CatalogueBatch::CatalogueBatch(CAdoDatabase& store) : m_store(store), m_transaction(store) {}

// The statements the engine kept for the steps go with the transaction.
CatalogueBatch::~CatalogueBatch() = default;

bool CatalogueBatch::Run(BatchStep step, const BatchValues& values, qint64& id, int& changed) {
    // Cleared before the open test, so that a caller of a closed batch reads zeros and not old
    // values.
    id = 0;
    changed = 0;
    if (!IsOpen()) return false;
    const bool done = m_store.Run(
        AccessOf(step), [&](Engine& engine) { return engine.RunStep(step, values, id, changed); });
    // A step can succeed and touch no row, as SetClicks does for an unknown site; the table is
    // then not noted as written. The note is made at the step, before Commit.
    if (done && changed > 0) m_store.NoteWrite(QString::fromUtf8(BatchStepTable(step)));
    return done;
}

qint64 CatalogueBatch::AddChannel(const QString& name) {
    BatchValues values;
    values.name = AddedText(name);
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::AddChannel, values, id, changed) ? id : 0;
}

qint64 CatalogueBatch::AddSection(qint64 channelId, const QString& name) {
    BatchValues values;
    values.channelId = channelId;
    values.name = AddedText(name);
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::AddSection, values, id, changed) ? id : 0;
}

qint64 CatalogueBatch::AddSite(qint64 channelId, qint64 sectionId, const QString& name,
                               const QString& address, int clicks) {
    BatchValues values;
    values.channelId = channelId;
    values.sectionId = sectionId;
    values.name = AddedText(name);
    values.address = AddedText(address);
    values.clicks = clicks;
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::AddSite, values, id, changed) ? id : 0;
}

bool CatalogueBatch::SetClicks(qint64 siteId, int clicks) {
    BatchValues values;
    values.siteId = siteId;
    values.clicks = clicks;
    qint64 id = 0;
    int changed = 0;
    // For an unknown site Run succeeds with changed at 0: the result is false, yet the batch stays
    // open. IsOpen tells this from a failed step.
    return Run(BatchStep::SetClicks, values, id, changed) && changed > 0;
}

bool CatalogueBatch::MoveSite(qint64 siteId, qint64 channelId, qint64 sectionId) {
    BatchValues values;
    values.siteId = siteId;
    values.channelId = channelId;
    values.sectionId = sectionId;
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::MoveSite, values, id, changed) && changed > 0;
}

bool CatalogueBatch::SetAddress(qint64 siteId, const QString& address) {
    BatchValues values;
    values.siteId = siteId;
    values.address = AddedText(address);
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::SetAddress, values, id, changed) && changed > 0;
}

bool CatalogueBatch::DeleteSites(const QList<qint64>& siteIds) {
    // Needed for an empty list, which never reaches Run: without this test a closed batch would
    // report success.
    if (!IsOpen()) return false;
    for (qint64 siteId : siteIds) {
        BatchValues values;
        values.siteId = siteId;
        qint64 id = 0;
        int changed = 0;
        // The count in changed is ignored on purpose: with the list 5, 5 the second deletion finds
        // no row and the loop goes on. A real failure ends it, the earlier deletions being rolled
        // back with the batch.
        if (!Run(BatchStep::DeleteSite, values, id, changed)) return false;
    }
    return true;
}

namespace {

BatchValues Category(qint64 id, const QString& name, const QString& channelText = {}) {
    BatchValues values;
    values.recordId = id;
    values.name = name;
    values.channelText = channelText;
    return values;
}

BatchValues StoredSite(const QString& channelText, const QString& sectionText, const QString& name,
                       const QString& address, int clicks,
                       const std::optional<QString>& storedClicks) {
    BatchValues values;
    // The flag keeps two cases apart that both give a null clicksText: no stored count passed
    // (false, clicks applies) and a stored NULL (true).
    values.storedClicks = storedClicks.has_value();
    values.clicksText = storedClicks.value_or(QString());
    values.channelText = channelText;
    values.sectionText = sectionText;
    values.name = name;
    values.address = address;
    values.clicks = clicks;
    return values;
}

}  // namespace

bool CatalogueBatch::RunOnRecord(BatchStep step, const BatchValues& values) {
    qint64 added = 0;
    int changed = 0;
    return Run(step, values, added, changed) && changed > 0;
}

bool CatalogueBatch::PutChannel(qint64 id, const QString& name) {
    return RunOnRecord(BatchStep::PutChannel, Category(id, name));
}

bool CatalogueBatch::PutSection(qint64 id, const QString& name, const QString& channelText) {
    return RunOnRecord(BatchStep::PutSection, Category(id, name, channelText));
}

// The site does not get its former number back, so later steps on it must use the returned one.
qint64 CatalogueBatch::PutSite(const QString& channelText, const QString& sectionText,
                               const QString& name, const QString& address, int clicks,
                               const std::optional<QString>& storedClicks) {
    qint64 id = 0;
    int changed = 0;
    return Run(BatchStep::PutSite,
               StoredSite(channelText, sectionText, name, address, clicks, storedClicks), id,
               changed)
               ? id
               : 0;
}

bool CatalogueBatch::SetChannel(qint64 id, const QString& name) {
    return RunOnRecord(BatchStep::SetChannel, Category(id, name));
}

bool CatalogueBatch::SetSection(qint64 id, const QString& name, const QString& channelText) {
    return RunOnRecord(BatchStep::SetSection, Category(id, name, channelText));
}

bool CatalogueBatch::SetSite(qint64 siteId, const QString& channelText, const QString& sectionText,
                             const QString& name, const QString& address, int clicks,
                             const std::optional<QString>& storedClicks) {
    BatchValues values = StoredSite(channelText, sectionText, name, address, clicks, storedClicks);
    // StoredSite leaves siteId unset because PutSite shares it and has no number to give.
    values.siteId = siteId;
    return RunOnRecord(BatchStep::SetSite, values);
}

bool CatalogueBatch::DeleteChannel(qint64 id) {
    return RunOnRecord(BatchStep::DeleteChannel, Category(id, {}));
}

bool CatalogueBatch::DeleteSection(qint64 id) {
    return RunOnRecord(BatchStep::DeleteSection, Category(id, {}));
}

bool CatalogueBatch::Commit() { return m_transaction.Commit(); }
