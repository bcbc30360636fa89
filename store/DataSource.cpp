#include "store/DataSource.h"

#include "store/ServerEngine.h"

static QString DataSourceGroup(const QString& dataSource) {
    return QStringLiteral("DataSources/") + dataSource;
}

bool RegisterDataSource(const QString& databasePath, const StoreSettings& store) {
    if (store.dataSource.isEmpty()) return false;
    // A server's data source is the administrator's: the program never writes into it.
    if (ReadServerSource(store.dataSource, nullptr)) return true;
    QSettings s = settings::Open();
    s.beginGroup(DataSourceGroup(store.dataSource));
    // A registration that holds all this already is left as it is: rewriting it would
    // replace the settings file with the same settings.
    const auto holds = [&s](const char* key, const QString& value) {
        return s.contains(key) && s.value(key).toString() == value;
    };
    if (holds("DSN", store.dataSource) && holds("Tessaly", QStringLiteral("Velqora")) &&
        holds("DBQ", databasePath) && holds("FIL", QStringLiteral("MS Access")) &&
        holds("UID", store.userId) && !s.contains("PWD"))
        return s.status() == QSettings::NoError;
    s.setValue("DSN", store.dataSource);
    s.setValue("Tessaly", "Velqora");
    s.setValue("DBQ", databasePath);
    s.setValue("FIL", "MS Access");
    s.setValue("UID", store.userId);
    s.remove("PWD");
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

QString DataSourcePath(const QString& dataSource) {
    if (dataSource.isEmpty()) return QString();
    QSettings s = settings::Open();
    return s.value(DataSourceGroup(dataSource) + QStringLiteral("/DBQ")).toString();
}
