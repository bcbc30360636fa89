#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class CAdoDatabase;

namespace tidy {

// One site record as the tidy work sees it.
struct Site {
    qint64 id = 0;  // the record's identity
    QString name;
    QString address;
    int channelId = 0;
    int sectionId = 0;
    int clicks = 0;
};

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
