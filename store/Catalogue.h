#pragma once

#include <QList>
#include <QString>

#include "model/SiteRecord.h"
#include "store/Query.h"

class CAdoDatabase;
class CatalogueNotifier;

// The catalogue in its own words: channels, their sections, the sites filed under them,
// a click. Every selection the window makes is spelt here, and every read and write goes
// through the store's record operations (on either engine), so their designed results and
// messages are what the callers see: false after a failure the store has reported, false without
// a word where no record was found or the store is not connected.
//
// A Catalogue only borrows the store; it is cheap to make where it is needed.
class Catalogue {
public:
    explicit Catalogue(CAdoDatabase* store) : m_store(store) {}

    // A channel or section as the tree shows it.
    struct Category {
        int id = 0;
        QString name;
    };
    // A site as the list shows it: the texts the catalogue holds.
    using Site = SiteRow;
    // The records a site row stands for: with both IDs known those of its own section,
    // otherwise every record with its name and address.
    struct SiteKey {
        QString name;
        QString address;
        QString channelId;
        QString sectionId;
    };
    enum class SearchField { Name = 0, Address = 1 };
    enum class SearchMatch { Exact = 0, Contains = 1 };

    // Selections of sites, most clicked first, for ReadSites.
    static Query SectionSites(int channelId, int sectionId);
    // The search page's query: the text equal to, or contained in, the name or address.
    // A contained text keeps its own wildcards ("%", "_").
    static Query SiteSearch(SearchField field, SearchMatch match, const QString& text);

    // Channels in the catalogue's order; sections of one channel in theirs. The records
    // read before a failure are kept.
    bool ReadChannels(QList<Category>& channels) const;
    bool ReadSections(int channelId, QList<Category>& sections) const;
    bool ReadSites(const Query& sites, QList<Site>& rows) const;
    bool CountSectionSites(int channelId, int sectionId, int& count) const;

    // Channel names are kept unique by the callers: the number of channels of that name.
    bool CountChannelsNamed(const QString& name, int& count) const;
    // The add operations give the new record's ID.
    bool AddChannel(const QString& name, qint64& id);
    // A channel item's record: by its name, and by its ID where the item knows one (> 0).
    bool RenameChannel(const QString& name, int itemId, const QString& newName);
    bool DeleteChannel(const QString& name, int itemId);

    bool AddSection(int channelId, const QString& name, qint64& id);
    bool RenameSection(int sectionId, const QString& newName);
    bool DeleteSection(int sectionId);

    // A new site has no clicks. Its ID is the row's own number. A section or site is added
    // only while its channel (and section) is still there: see ChangedNothing.
    bool AddSite(int channelId, int sectionId, const QString& name, const QString& address,
                 qint64& id);
    // Writes the first record of the key, most clicked first.
    bool ModifySite(const SiteKey& key, const QString& newName, const QString& newAddress);
    // Deletes every record of the key.
    bool DeleteSite(const SiteKey& key);
    // The number of records of the key.
    bool CountSitesOfKey(const SiteKey& key, int& count) const;
    // Files the first record of each key under another section, all in one transaction: a
    // failure (reported once), or a section that is gone, leaves every site where it was. A
    // key whose record is gone is passed over.
    bool MoveSites(const QList<SiteKey>& keys, int channelId, int sectionId);
    // Deletes every record of each key, all in one transaction: a failure (reported once)
    // leaves every site in place. A key whose records are gone is passed over and counted in
    // gone.
    bool DeleteSites(const QList<SiteKey>& keys, int& gone);

    // What deleting a channel or section with its contents takes with it: the channel's
    // sections, and the sites filed under the channel or under the section.
    bool CountChannelContents(int channelId, int& sections, int& sites) const;
    // A channel with its sections and every site filed under it, or a section of the channel
    // with its sites, in one transaction: a failure (reported once) leaves all of it in place.
    // False without a word when the channel or section is gone already (see ChangedNothing).
    bool DeleteChannelWithContents(int channelId);
    bool DeleteSectionWithContents(int channelId, int sectionId);

    // One click on the site at address: counted only when that address belongs to one
    // record, and never past the largest count. True when a click was counted.
    bool CountClick(const QString& address);

    // The last write ran but found no record to change, or no channel or section to file
    // its record under: another program deleted or changed it meanwhile, and what the window
    // shows of it is out of date.
    bool ChangedNothing() const;

    // Another program changed the catalogue since the last call.
    bool ChangedElsewhere() const;
    // Fires after every committed write; null without a store.
    CatalogueNotifier* Notifier() const;

    CAdoDatabase* Store() const { return m_store; }

private:
    // Deletes in one transaction while every parent selects a record.
    bool DeleteWithContents(const QList<Query>& parents, const QList<Query>& deletions);

    CAdoDatabase* m_store;
    bool m_parentGone = false;  // the last add or move found its section or channel gone
};

namespace store {
// A record ID as the decimal text of its absolute value, as IDs are written into the
// text columns "一级ID" and "二级ID".
QString IdText(qint64 id);
}  // namespace store
