#pragma once

#include <QString>

#include "model/Settings.h"

// Registers the data source: under the data-source name the settings file keeps the database
// path, the driver attributes and the user id. The password is never written there.
// The settings file is written only when the registration it holds differs. Returns true
// when the settings hold the registration.
bool RegisterDataSource(const QString& databasePath, const StoreSettings& settings);

// The database path registered for a data-source name; empty when none is registered.
QString DataSourcePath(const QString& dataSource);
