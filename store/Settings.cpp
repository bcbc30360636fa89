/*
 * Passes the settings file's path to MakePrivateFile before each open, and to SetPrivateMode once
 * a password is stored.
 */
#include "store/Settings.h"

#include "store/PrivateFiles.h"

namespace settings {

QSettings Open() {
    MakePrivateFile(QSettings(kOrganization, kApplication).fileName());
    return QSettings(kOrganization, kApplication);
}

void KeepPrivate() {
    const QSettings s = Open();
    if (s.contains(kPasswordKey)) SetPrivateMode(s.fileName());
}

}  // namespace settings
