/*
 * Turns the catalogue's channels, sections and sites into Query objects and runs them through the
 * borrowed CAdoDatabase, without which the operations return false. The small builders at the top
 * are shared by reads, counts, writes and deletions, so a count and the deletion it announces
 * select by the same condition. Reads come back as one flat list of texts that is cut into records
 * here. Operations on several records hold a StoreTransaction, check first that the target still
 * exists, and take effect only at Commit. ChangedNothing reads what the preceding write left
 * behind, so ask it before another write runs.
 */
#include "store/Catalogue.h"

#include "store/AdoDatabase.h"
#include "store/StoreNames.h"
#include "store/StoreTransaction.h"

namespace {

// The channels of one name; the newest first where a caller wants one of them.
Query ChannelByName(const QString& name) {
    return Query(store::kChannelTable, "\"类名\" = ?", "", {name});
}

// With an ID above 0 both name and ID must match, so a channel that another program renamed
// meanwhile is not found under its old name. An ID of 0 or less selects by name alone, which can
// be more than one record.
Query ChannelOfItem(const QString& name, int id) {
    // With its ID, a catalogue that holds two channels of one name never loses the other.
    if (id <= 0) return ChannelByName(name);
    return Query::WithId(store::kChannelTable, "\"类名\" = ? AND \"ID\" = %d", id, "", {name});
}

Query SectionById(int id) { return Query::WithId(store::kSectionTable, "\"ID\" = %d", id); }

Query ChannelById(int id) { return Query::WithId(store::kChannelTable, "\"ID\" = %d", id); }

// The section as the tree shows it: its own record under the channel's, with the channel.
QList<Query> SectionUnder(int channelId, int sectionId) {
    // The section must carry both its own ID and the channel's: section 7 filed under channel 3 is
    // not found for channel 4, and the callers then treat it as gone. The channel is a query of
    // its own because a section record can outlast its channel.
    return {Query::WithId(store::kSectionTable, "\"ID\" = %d AND \"一级ID\" = ?", sectionId, "",
                          {QString::number(channelId)}),
            ChannelById(channelId)};
}

// One empty ID is enough to fall back to name and address in every section. The click order
// matters to the writes that change only the first record, since it decides which of several equal
// sites that is; a deletion takes them all.
Query SiteLookup(const Catalogue::SiteKey& key) {
    if (!key.channelId.isEmpty() && !key.sectionId.isEmpty())
        return Query(store::kSiteTable,
                     "\"一级ID\" = ? AND \"二级ID\" = ? AND \"网站名称\" = ? AND \"网址\" = ?",
                     "\"点击率\" DESC", {key.channelId, key.sectionId, key.name, key.address});
    return Query(store::kSiteTable, "\"网站名称\" = ? AND \"网址\" = ?", "\"点击率\" DESC",
                 {key.name, key.address});
}

Query SectionsOfChannel(int channelId) {
    return Query(store::kSectionTable, "\"一级ID\" = ?", "", {QString::number(channelId)});
}

// Every site filed under the channel, whichever of its sections.
Query SitesOfChannel(int channelId) {
    return Query(store::kSiteTable, "\"一级ID\" = ?", "", {QString::number(channelId)});
}

// A flat ID, name, ID, name ... result as categories; a value left over is dropped.
QList<Catalogue::Category> Categories(const QStringList& values) {
    QList<Catalogue::Category> categories;
    categories.reserve(values.size() / 2);
    // Stepping by two with i + 1 in range keeps at() valid on an odd count: "3", "News", "5" gives
    // the one category 3, "News". An ID text that does not start with a number becomes 0.
    for (qsizetype i = 0; i + 1 < values.size(); i += 2)
        categories.append({TextToInt(values.at(i)), values.at(i + 1)});
    return categories;
}

}  // namespace

// For IDs from 0 up this is the same text that the lookups bind with QString::number, so a section
// filed under channel 12 is written with "12" and found again by ReadSections(12).
QString store::IdText(qint64 id) { return QString::number(qAbs(id)); }

Query Catalogue::SectionSites(int channelId, int sectionId) {
    return Query(store::kSiteTable, "\"一级ID\" = ? AND \"二级ID\" = ?", "\"点击率\" DESC",
                 {QString::number(channelId), QString::number(sectionId)});
}

Query Catalogue::SiteSearch(SearchField field, SearchMatch match, const QString& text) {
    const bool byAddress = field == SearchField::Address;
    // The unary plus in the two orders below leaves the count's value as it is, but SQLite then
    // cannot use an index on that column for sorting. Without it the planner is free to walk the
    // click-count index again.
    if (match == SearchMatch::Contains) {
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // No index finds a text inside names: the table is read once and what matched sorted,
        // never the click-count index walked with a look into the table for every site (twice
        // as slow on a large catalogue). Equal counts stay in the order that walk gave them.
        if (byAddress)
            return Query(store::kSiteTable, "\"网址\" LIKE ?", "+\"点击率\" DESC, rowid DESC",
                         {pattern});
        return Query(store::kSiteTable, "\"网站名称\" LIKE ?", "+\"点击率\" DESC, rowid DESC",
                     {pattern});
    }
    if (byAddress) return Query(store::kSiteTable, "\"网址\" = ?", "\"点击率\" DESC", {text});
    return Query(store::kSiteTable, "\"网站名称\" = ?", "\"点击率\" DESC", {text});
}

bool Catalogue::ReadChannels(QList<Category>& channels) const {
    // Emptied before the store is checked, so a caller never goes on showing earlier rows after a
    // false result.
    channels.clear();
    if (!m_store) return false;
    QStringList values;
    const bool ok = m_store->GetRecords(
        Query(store::kChannelTable),
        {QString::fromUtf8(store::kFieldId), QString::fromUtf8(store::kFieldClassName)}, values);
    channels = Categories(values);
    return ok;
}

bool Catalogue::ReadSections(int channelId, QList<Category>& sections) const {
    sections.clear();
    if (!m_store) return false;
    QStringList values;
    const bool ok = m_store->GetRecords(
        Query(store::kSectionTable, "\"一级ID\" = ?", "", {QString::number(channelId)}),
        {QString::fromUtf8(store::kFieldId), QString::fromUtf8(store::kFieldClassName)}, values);
    sections = Categories(values);
    return ok;
}

bool Catalogue::ReadSites(const Query& sites, QList<Site>& rows) const {
    rows.clear();
    if (!m_store) return false;
    // The order of these names is the order of the texts in each record and has to agree with the
    // members of Site filled below. Adding a field means changing the 5 in the arithmetic too.
    static const QStringList fields{
        QString::fromUtf8(store::kFieldSiteName), QString::fromUtf8(store::kFieldAddress),
        QString::fromUtf8(store::kFieldChannelId), QString::fromUtf8(store::kFieldSectionId),
        QString::fromUtf8(store::kFieldClicks)};
    QStringList values;
    // A failure has been reported by the store; the complete rows read before it count.
    const bool ok = m_store->GetRecords(sites, fields, values);
    // Integer division drops an incomplete last record: 12 values give 2 rows, the second from
    // values 5 to 9, and the last two are left out.
    const qsizetype count = values.size() / 5;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append({values.at(5 * i), values.at(5 * i + 1), values.at(5 * i + 2),
                     values.at(5 * i + 3), values.at(5 * i + 4)});
    return ok;
}

bool Catalogue::CountSectionSites(int channelId, int sectionId, int& count) const {
    // A count of 0 is also what a missing store leaves, so only the return value tells an empty
    // section from one that was not counted.
    count = 0;
    return m_store && m_store->GetRecordCount(SectionSites(channelId, sectionId), count);
}

bool Catalogue::CountChannelsNamed(const QString& name, int& count) const {
    count = 0;
    return m_store && m_store->GetRecordCount(ChannelByName(name), count);
}

bool Catalogue::AddChannel(const QString& name, qint64& id) {
    id = 0;
    if (!m_store || !m_store->AddRecord(store::kChannelTable,
                                        {QString::fromUtf8(store::kFieldClassName)}, {name}))
        return false;
    // Read straight after the insert, because the next successful AddRecord on this store replaces
    // the number.
    id = m_store->LastInsertId();
    return true;
}

bool Catalogue::RenameChannel(const QString& name, int itemId, const QString& newName) {
    return m_store && m_store->SetFieldValue(ChannelOfItem(name, itemId),
                                             QString::fromUtf8(store::kFieldClassName), newName);
}

bool Catalogue::DeleteChannel(const QString& name, int itemId) {
    return m_store && m_store->DeleteRecords(ChannelOfItem(name, itemId));
}

bool Catalogue::AddSection(int channelId, const QString& name, qint64& id) {
    id = 0;
    // Cleared so that an earlier operation's finding does not colour this one. A missing channel
    // shows here as LastChangedRows 0, not through this flag, as the store checks the parent in
    // the insert itself.
    m_parentGone = false;
    if (!m_store ||
        !m_store->AddRecordUnder(
            store::kSectionTable,
            {QString::fromUtf8(store::kFieldChannelId), QString::fromUtf8(store::kFieldClassName)},
            {store::IdText(channelId), name}, {ChannelById(channelId)}))
        return false;
    id = m_store->LastInsertId();
    return true;
}

bool Catalogue::RenameSection(int sectionId, const QString& newName) {
    return m_store && m_store->SetFieldValue(SectionById(sectionId),
                                             QString::fromUtf8(store::kFieldClassName), newName);
}

bool Catalogue::DeleteSection(int sectionId) {
    return m_store && m_store->DeleteRecords(SectionById(sectionId));
}

bool Catalogue::AddSite(int channelId, int sectionId, const QString& name, const QString& address,
                        qint64& id) {
    id = 0;
    m_parentGone = false;
    if (!m_store) return false;
    const QStringList fields{
        QString::fromUtf8(store::kFieldChannelId), QString::fromUtf8(store::kFieldSectionId),
        QString::fromUtf8(store::kFieldSiteName), QString::fromUtf8(store::kFieldAddress),
        QString::fromUtf8(store::kFieldClicks)};
    // The values stand in the order of fields. The click count is written as "0" rather than left
    // out, since the store's CountClick does not raise a NULL count and reports it as a failure.
    if (!m_store->AddRecordUnder(store::kSiteTable, fields,
                                 {store::IdText(channelId), store::IdText(sectionId), name, address,
                                  QStringLiteral("0")},
                                 SectionUnder(channelId, sectionId)))
        return false;
    id = m_store->LastInsertId();
    return true;
}

// The key holds the old name and address. Once they are changed it no longer selects this record,
// so a caller that goes on working with the site needs a key with the new texts.
bool Catalogue::ModifySite(const SiteKey& key, const QString& newName, const QString& newAddress) {
    return m_store && m_store->SetFieldValues(SiteLookup(key),
                                              {QString::fromUtf8(store::kFieldSiteName),
                                               QString::fromUtf8(store::kFieldAddress)},
                                              {newName, newAddress});
}

bool Catalogue::DeleteSite(const SiteKey& key) {
    return m_store && m_store->DeleteRecords(SiteLookup(key));
}

bool Catalogue::CountSitesOfKey(const SiteKey& key, int& count) const {
    count = 0;
    return m_store && m_store->GetRecordCount(SiteLookup(key), count);
}

bool Catalogue::ChangedNothing() const {
    // The flag is needed beside the row count because MoveSites and DeleteWithContents can stop at
    // the parent check, before any write has set LastChangedRows. A failed write leaves -1 there
    // and so does not count as nothing changed.
    return m_store && (m_parentGone || m_store->LastChangedRows() == 0);
}

bool Catalogue::MoveSites(const QList<SiteKey>& keys, int channelId, int sectionId) {
    m_parentGone = false;
    if (!m_store) return false;
    StoreTransaction transaction(*m_store);
    if (!transaction.IsActive()) return false;
    // The section and its channel are looked for inside the transaction, which keeps them
    // until the sites are filed under them.
    for (const Query& parent : SectionUnder(channelId, sectionId)) {
        int count = 0;
        if (!m_store->CountKeptRecords(parent, count)) return false;
        if (count == 0) {
            // Sets a vanished section or channel apart from a failure, which also returns false;
            // the store has reported only the latter.
            m_parentGone = true;
            return false;
        }
    }
    const QStringList fields{QString::fromUtf8(store::kFieldChannelId),
                             QString::fromUtf8(store::kFieldSectionId)};
    const QStringList values{store::IdText(channelId), store::IdText(sectionId)};
    // Each key is looked up afresh, after the moves before it. If a section holds two records of
    // one key with both IDs, listing the key twice moves both to another section: the most clicked
    // goes first and no longer matches, so the second lookup finds the other.
    for (const SiteKey& key : keys) {
        // False with the guard still active: no record of the key, nothing to move.
        if (!m_store->SetFieldValues(SiteLookup(key), fields, values) && !transaction.IsActive())
            return false;
    }
    return transaction.Commit();
}

bool Catalogue::DeleteSites(const QList<SiteKey>& keys, int& gone) {
    gone = 0;
    if (!m_store) return false;
    StoreTransaction transaction(*m_store);
    if (!transaction.IsActive()) return false;
    for (const SiteKey& key : keys) {
        if (!m_store->DeleteRecords(SiteLookup(key))) return false;
        // Has to be read before the next deletion overwrites it. A key listed twice is counted
        // here once, as its first turn already removed the records. After a false result gone may
        // hold a partial count, though nothing was deleted.
        if (m_store->LastChangedRows() == 0) ++gone;
    }
    return transaction.Commit();
}

bool Catalogue::CountChannelContents(int channelId, int& sections, int& sites) const {
    sections = sites = 0;
    // The sites are counted only if counting the sections succeeded, so after false either number
    // may still be 0. Sites are selected by channel alone and include those whose section record
    // no longer exists.
    return m_store && m_store->GetRecordCount(SectionsOfChannel(channelId), sections) &&
           m_store->GetRecordCount(SitesOfChannel(channelId), sites);
}

bool Catalogue::DeleteChannelWithContents(int channelId) {
    // The channel's own record goes last, so LastChangedRows ends on a record known to exist. With
    // the sites last, deleting an empty channel would leave 0 there and ChangedNothing would
    // wrongly say true.
    return DeleteWithContents(
        {ChannelById(channelId)},
        {SitesOfChannel(channelId), SectionsOfChannel(channelId), ChannelById(channelId)});
}

bool Catalogue::DeleteSectionWithContents(int channelId, int sectionId) {
    return DeleteWithContents(SectionUnder(channelId, sectionId),
                              {SectionSites(channelId, sectionId), SectionById(sectionId)});
}

bool Catalogue::DeleteWithContents(const QList<Query>& parents, const QList<Query>& deletions) {
    m_parentGone = false;
    if (!m_store) return false;
    StoreTransaction transaction(*m_store);
    if (!transaction.IsActive()) return false;
    // What is to go is looked for inside the transaction: another program that deleted it
    // meanwhile leaves nothing to do, and none can file anything under it until the end.
    for (const Query& parent : parents) {
        int count = 0;
        if (!m_store->CountKeptRecords(parent, count)) return false;
        if (count == 0) {
            m_parentGone = true;
            return false;
        }
    }
    // A deletion that selects nothing still succeeds, so an empty section or channel passes
    // through. Returning early on a failure skips Commit, and the deletions already made do not
    // take effect.
    for (const Query& deletion : deletions)
        if (!m_store->DeleteRecords(deletion)) return false;
    return transaction.Commit();
}

bool Catalogue::CountClick(const QString& address) {
    return m_store && m_store->CountClick(address);
}

// Asking uses up the answer: the store compares with its last call, so of two callers sharing one
// store only the first hears of a given change.
bool Catalogue::ChangedElsewhere() const { return m_store && m_store->ChangedElsewhere(); }

CatalogueNotifier* Catalogue::Notifier() const { return m_store ? m_store->Notifier() : nullptr; }
