/*
 * Reads sites and category names out of the catalogue and writes address changes and deletions
 * back. The readers fill the caller's containers and may leave them partly filled when they return
 * false. The writers put a whole list into one batch and reach Commit only if the steps before it
 * succeeded.
 */
#include "tidy/TidySites.h"

#include <QHash>
#include <algorithm>

#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "store/CatalogueBatch.h"
#include "store/EverySite.h"

namespace tidy {

bool ReadSites(CAdoDatabase& store, const SiteScope& scope, QList<Site>& sites) {
    sites.clear();
    const bool read = ReadEverySite(store, [&](const SiteRowView& row) {
        const int channel = TextToInt(QString::fromUtf8(row.channelId));
        const int section = TextToInt(QString::fromUtf8(row.sectionId));
        // Both tests must pass: with channels {2} and sections {5}, a site in channel 2, section 7
        // is left out.
        if (!scope.channelIds.isEmpty() && !scope.channelIds.contains(channel)) return;
        if (!scope.sectionIds.isEmpty() && !scope.sectionIds.contains(section)) return;
        sites.append({row.rowId, QString::fromUtf8(row.channelId), QString::fromUtf8(row.sectionId),
                      QString::fromUtf8(row.name), QString::fromUtf8(row.address), row.clicks});
    });
    // Clicks 5, 9, 5 become 9, 5, 5 with the two fives in reading order. Rows gathered before a
    // failed read are sorted too.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const Site& a, const Site& b) { return a.clicks > b.clicks; });
    return read;
}

bool ReadCategoryNames(CAdoDatabase& store, CategoryNames& names) {
    const Catalogue catalogue(&store);
    QList<Catalogue::Category> channels;
    if (!catalogue.ReadChannels(channels)) return false;
    for (const Catalogue::Category& channel : std::as_const(channels)) {
        // Names are added to what the caller passed in; an ID already there takes the new name.
        names.channels.insert(channel.id, channel.name);
        QList<Catalogue::Category> sections;
        if (!catalogue.ReadSections(channel.id, sections)) return false;
        for (const Catalogue::Category& section : std::as_const(sections)) {
            names.sections.insert(section.id, section.name);
        }
    }
    return true;
}

bool SetAddresses(CAdoDatabase& store, const QList<std::pair<qint64, QString>>& addresses) {
    CatalogueBatch batch(store);
    for (const auto& [id, address] : addresses) {
        batch.SetAddress(id, address);
        // Checked after each address, so a batch that has closed ends the loop before Commit.
        if (!batch.IsOpen()) return false;
    }
    return batch.Commit();
}

bool DeleteSites(CAdoDatabase& store, const QList<qint64>& ids) {
    CatalogueBatch batch(store);
    return batch.DeleteSites(ids) && batch.Commit();
}

}  // namespace tidy
