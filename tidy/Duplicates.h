#pragma once

#include <QList>
#include <QString>

#include "tidy/TidySites.h"

class CAdoDatabase;

namespace tidy {

// Sites that share an address (WebAddress::SameSiteKey), most clicked first.
struct DuplicateGroup {
    QString key;
    QList<Site> sites;
};

// Every group of two and more sites across the catalogue, in the order of their most clicked
// site. A read failure has been reported by the store and gives false.
bool FindDuplicates(CAdoDatabase& store, QList<DuplicateGroup>& groups);

// Keeps the site keep of the group (its name, section and address) with the clicks of the whole
// group added up, and deletes the others, in one transaction. The clicks are those the
// group was found with; false when the store failed (reported; nothing written).
bool MergeDuplicates(CAdoDatabase& store, const DuplicateGroup& group, qint64 keep);

// The clicks of the group added up, never beyond the largest count.
int GroupClicks(const DuplicateGroup& group);

}  // namespace tidy
