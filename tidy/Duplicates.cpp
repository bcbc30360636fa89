/*
 * Groups the catalogue's sites by address key and merges a group into one site. FindDuplicates
 * builds the groups, GroupClicks adds up the clicks of one, and MergeDuplicates writes that sum to
 * the kept site and deletes the rest in one batch. Merging works from the clicks stored in the
 * group.
 */
#include "tidy/Duplicates.h"

#include <QHash>
#include <climits>

#include "model/WebAddress.h"
#include "store/CatalogueBatch.h"

namespace tidy {

bool FindDuplicates(CAdoDatabase& store, QList<DuplicateGroup>& groups) {
    groups.clear();
    QList<Site> sites;
    const bool read = ReadSites(store, SiteScope{}, sites);
    // Maps a key to its position in all, so groups keep the order in which their first site was
    // read, which the hash alone would lose.
    QHash<QString, qsizetype> groupOf;
    QList<DuplicateGroup> all;
    for (const Site& site : std::as_const(sites)) {
        const QString key = WebAddress::SameSiteKey(site.address);
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, all.size());
            all.append({key, {}});
        }
        all[*found].sites.append(site);
    }
    for (DuplicateGroup& group : all) {
        if (group.sites.size() > 1) groups.append(std::move(group));
    }
    return read;
}

int GroupClicks(const DuplicateGroup& group) {
    qint64 clicks = 0;
    for (const Site& site : group.sites) clicks += std::max(site.clicks, 0);
    // The sum is made in 64 bits: two sites with 2147483647 clicks give 4294967294, cut to
    // 2147483647. A negative count adds 0.
    return int(std::min<qint64>(clicks, INT_MAX));
}

bool MergeDuplicates(CAdoDatabase& store, const DuplicateGroup& group, qint64 keep) {
    QList<qint64> others;
    bool kept = false;
    for (const Site& site : group.sites) {
        if (site.id == keep) {
            kept = true;
        } else {
            others.append(site.id);
        }
    }
    // With an id from outside the group, others holds every site of it, and all of them would be
    // deleted.
    if (!kept) return false;
    CatalogueBatch batch(store);
    // A kept site that is gone (another program deleted it) takes the group's clicks nowhere:
    // then nothing is deleted either.
    return batch.SetClicks(keep, GroupClicks(group)) && batch.DeleteSites(others) && batch.Commit();
}

}  // namespace tidy
