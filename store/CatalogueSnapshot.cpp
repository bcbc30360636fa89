/*
 * Hands each bulk read to the store's Run as a read access, with a lambda that lets the engine
 * fill the caller's vector. Each vector is cleared before Run, so a failed read cannot leave
 * entries of an earlier call behind.
 */
#include "store/CatalogueSnapshot.h"

#include "store/AdoDatabase.h"
#include "store/Engine.h"

bool CatalogueSnapshot::ReadCategories(CAdoDatabase& store, std::vector<Channel>& channels) {
    channels.clear();
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.ReadCategories(channels); });
}

bool CatalogueSnapshot::ReadSectionSites(CAdoDatabase& store, qint64 channelId, qint64 sectionId,
                                         std::vector<Site>& sites) {
    sites.clear();
    return store.Run(CAdoDatabase::Access::Read, [&](Engine& engine) {
        return engine.ReadSectionSites(channelId, sectionId, sites);
    });
}

bool CatalogueSnapshot::ReadAllSites(CAdoDatabase& store, std::vector<Site>& sites) {
    sites.clear();
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.ReadAllSites(sites); });
}
