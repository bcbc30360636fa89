#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

#include "model/SiteRecord.h"

class CAdoDatabase;

namespace tidy {

using Site = SiteRecord;

// Which sites: those filed under one of the channels and one of the sections; an empty list
// stands for any. Nothing in both: the whole catalogue.
struct SiteScope {
    QList<int> channelIds;
    QList<int> sectionIds;
};

// The sites of the scope, most clicked first (equal counts in the catalogue's order). A read
// failure has been reported by the store and gives false.
bool ReadSites(CAdoDatabase& store, const SiteScope& scope, QList<Site>& sites);

// Channel and section names by ID, for showing where a site is filed.
struct CategoryNames {
    QHash<int, QString> channels;
    QHash<int, QString> sections;
};
bool ReadCategoryNames(CAdoDatabase& store, CategoryNames& names);

// The changes a tidy-up writes, each as one transaction of the store's batch writer: nothing is
// written when one step fails (reported by the store).
bool SetAddresses(CAdoDatabase& store, const QList<std::pair<qint64, QString>>& addresses);
bool DeleteSites(CAdoDatabase& store, const QList<qint64>& ids);

}  // namespace tidy
