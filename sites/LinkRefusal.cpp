#include "sites/LinkRefusal.h"

#include <QUrl>

#include "platform/Launcher.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// Characters that can hide or disguise what an address really is: control characters,
// line and paragraph separators, and the invisible format characters (zero-width spaces and
// joiners, the byte-order mark, the soft hyphen, the marks that reorder how text is shown).
bool IsDisguising(char32_t u) {
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Other_Control || category == QChar::Other_Format) return true;
    return u == 0x2028 || u == 0x2029;
}

}  // namespace

QString LinkRefusal(const QString& address) {
    if (address.trimmed().isEmpty()) return LoadResString(IDS_NO_ADDRESS);
    for (char32_t u : address.toUcs4()) {
        if (IsDisguising(u)) return LoadResString(IDS_ADDRESS_DISGUISED);
    }
    // Only web addresses go to the browser: the desktop's opener would hand other kinds
    // (file:, javascript:, smb: ...) to whatever program is registered for them.
    const QUrl url(LaunchAddress(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("ftp");
    if (!url.isValid() || !web || url.host().isEmpty())
        return LoadResString(IDS_ADDRESS_NOT_WEB).arg(address);
    return QString();
}
