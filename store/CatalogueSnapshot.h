#pragma once

#include <QString>
#include <vector>

#include "model/SiteRecord.h"

class CAdoDatabase;

// The catalogue read in bulk, for work on many records at once (a bookmark import merging
// into it, an export writing all of it): one statement per read, rows as the window would
// show them, alike on both engines. A failure is the store's read failure: reported once,
// false.
class CatalogueSnapshot {
public:
    struct Section {
        qint64 id = 0;
        QString name;
    };
    struct Channel {
        qint64 id = 0;
        QString name;
        std::vector<Section> sections;
    };
    using Site = SiteRecord;

    // Channels in the tree's order, each with the sections the tree shows under it, in theirs.
    static bool ReadCategories(CAdoDatabase& store, std::vector<Channel>& channels);
    // The sites of one section, most clicked first.
    static bool ReadSectionSites(CAdoDatabase& store, qint64 channelId, qint64 sectionId,
                                 std::vector<Site>& sites);
    // Every site, in the order they were added.
    static bool ReadAllSites(CAdoDatabase& store, std::vector<Site>& sites);
};
