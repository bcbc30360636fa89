/*
 * Loads the settings once for both steps and registers the path before opening the store; the
 * results of registering and opening are not checked here.
 */
#include "store/ProgramStore.h"

#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/Settings.h"

std::unique_ptr<CAdoDatabase> OpenProgramStore(const QString& databasePath) {
    const StoreSettings settings = StoreSettings::Load();
    RegisterDataSource(databasePath, settings);
    auto store = std::make_unique<CAdoDatabase>(settings);
    store->Open();
    return store;
}
