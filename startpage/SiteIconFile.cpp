#include "startpage/SiteIconFile.h"

#include <QFileInfo>

#include "icons/SiteIcons.h"
#include "store/IconStore.h"

SiteIconFile::SiteIconFile(QString path) : m_path(std::move(path)) {}

void SiteIconFile::Refresh() {
    // Looked at no more than once a second: a page asks for many icons at once.
    if (m_sinceCheck.isValid() && m_sinceCheck.elapsed() < 1000) return;
    m_sinceCheck.start();
    const QDateTime modified = QFileInfo(m_path).lastModified();
    if (modified == m_readModified && !m_png.isEmpty()) return;
    m_readModified = modified;
    m_png = IconStore(m_path).ReadAll();
}

QByteArray SiteIconFile::PngFor(const QString& address) {
    Refresh();
    if (m_png.isEmpty()) return {};
    auto found = m_png.constFind(SiteIcons::PageOf(address));
    if (found != m_png.constEnd()) return *found;
    const QString host = SiteIcons::HostOf(address);
    if (host.isEmpty()) return {};
    found = m_png.constFind(host);
    if (found != m_png.constEnd()) return *found;
    // www.example.com and example.com are one site to the eye.
    found = m_png.constFind(host.startsWith(QLatin1String("www.")) ? host.mid(4)
                                                                   : QStringLiteral("www.") + host);
    return found != m_png.constEnd() ? *found : QByteArray();
}
