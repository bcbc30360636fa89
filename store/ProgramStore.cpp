/*
 * Loads the settings afresh on each call and derives from them an opened store, the server's name
 * or a key for the catalogue.
 */
#include "store/ProgramStore.h"

#include "model/Settings.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/ServerEngine.h"

std::unique_ptr<CAdoDatabase> OpenProgramStore(const QString& databasePath) {
    const StoreSettings settings = StoreSettings::Load();
    RegisterDataSource(databasePath, settings);
    auto store = std::make_unique<CAdoDatabase>(settings);
    store->Open();
    return store;
}

bool ProgramServer(QString* server, QString* database) {
    ServerSource source;
    if (!ReadServerSource(StoreSettings::Load().dataSource, &source)) return false;
    if (server) {
        *server = source.server;
        // Host db with port 5433 gives db:5433.
        if (!source.port.isEmpty()) *server += QLatin1Char(':') + source.port;
    }
    if (database) *database = source.database;
    return true;
}

QString ProgramCatalogueKey(const QString& fileKey) {
    ServerSource source;
    if (!ReadServerSource(StoreSettings::Load().dataSource, &source)) return fileKey;
    // One arg call fills all four places in a single pass, so a "%2" within a user name stays as
    // it is.
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(source.user, source.server, source.port, source.database);
}
