/*
 * Each read here becomes one engine call made under the store's Run with read access, whose bool
 * the caller gets back; only the question about change capture skips Run.
 */
#include "store/EverySite.h"

#include "store/AdoDatabase.h"
#include "store/Engine.h"

// Each engine reads the sites its own way: a file in one scan of its table with nothing
// copied, a server through its record reads.
bool ReadEverySite(CAdoDatabase& store, const SiteRowSink& sink) {
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.ReadSites(0, sink); });
}

bool ReadSitesAfter(CAdoDatabase& store, qint64 afterRowId, std::size_t most,
                    const SiteRowSink& sink) {
    // A slice of no sites counts as read without asking the engine.
    return most == 0 || store.Run(CAdoDatabase::Access::Read, [&](Engine& engine) {
        return engine.ReadSitesAfter(afterRowId, most, sink);
    });
}

bool ReadSite(CAdoDatabase& store, qint64 rowId, const SiteRowSink& sink) {
    // The engine's ReadSites takes 0 for every site, so an identity of 0 must stop here or the
    // whole catalogue would be handed over.
    return rowId > 0 && store.Run(CAdoDatabase::Access::Read,
                                  [&](Engine& engine) { return engine.ReadSites(rowId, sink); });
}

bool ReadSitesAt(CAdoDatabase& store, const std::vector<qint64>& rowIds, const SiteRowSink& sink) {
    if (rowIds.empty()) return true;
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.ReadSitesAt(rowIds, sink); });
}

bool CapturesSiteChanges(const CAdoDatabase& store) {
    // Without an engine the answer is simply no, and nothing is reported.
    const Engine* engine = store.ConnectedEngine();
    return engine && engine->CapturesSites();
}

bool ReadChangedSites(CAdoDatabase& store, const SiteChangeSink& sink) {
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.CapturedSites(sink); });
}

bool ReadTouchedCategories(CAdoDatabase& store, std::vector<TouchedCategory>& touched) {
    // Emptied first, so that a failed read cannot leave an earlier transaction's records behind.
    touched.clear();
    return store.Run(CAdoDatabase::Access::Read,
                     [&](Engine& engine) { return engine.CapturedCategories(touched); });
}
