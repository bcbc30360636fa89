#include "sites/LinkRefusal.h"

#include "model/WebAddress.h"
#include "res/Strings.h"
#include "res/resource.h"

QString LinkRefusal(const QString& address) {
    switch (WebAddress::Classify(address)) {
        case WebAddress::Kind::Empty:
            return LoadResString(IDS_NO_ADDRESS);
        case WebAddress::Kind::Disguised:
            return LoadResString(IDS_ADDRESS_DISGUISED);
        case WebAddress::Kind::NotWeb:
            // Only web addresses go to the browser: the desktop's opener would hand other
            // kinds (file:, javascript:, smb: ...) to whatever program is registered for them.
            return LoadResString(IDS_ADDRESS_NOT_WEB).arg(address);
        case WebAddress::Kind::Web:
            break;
    }
    return QString();
}
