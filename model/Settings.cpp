#include "model/Settings.h"

#include <mutex>

#include "model/PrivateFiles.h"

namespace settings {
namespace {

std::mutex& PrivateMutex() {
    static std::mutex mutex;
    return mutex;
}

// The settings file, found and made private once per process (again after UseFolder).
QString& FileName() {
    static QString name;
    return name;
}

}  // namespace

QSettings Open() {
    QString name;
    {
        const std::lock_guard<std::mutex> lock(PrivateMutex());
        if (FileName().isEmpty()) {
            FileName() = QSettings(kOrganization, kApplication).fileName();
            MakePrivateFile(FileName());
        }
        name = FileName();
    }
    // The one file, without the organisation's and the system's files beside it that
    // QSettings would look for on every construction: the program never keeps settings there.
    return QSettings(name, QSettings::IniFormat);
}

void UseFolder(const QString& folder) {
    const std::lock_guard<std::mutex> lock(PrivateMutex());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    FileName().clear();
}

void KeepPrivate() {
    const QSettings s = Open();
    if (s.contains(kPasswordKey)) SetPrivateMode(s.fileName());
}

}  // namespace settings

StoreSettings StoreSettings::Load() {
    QSettings s = settings::Open();
    StoreSettings result;
    result.dataSource = s.value(settings::kDataSourceKey, settings::kDefaultDataSource).toString();
    if (result.dataSource.isEmpty()) result.dataSource = settings::kDefaultDataSource;
    result.userId = s.value(settings::kUserIdKey, settings::kDefaultUserId).toString();
    result.password = s.value(settings::kPasswordKey, QString()).toString();
    return result;
}
