#include "icons/SiteIcons.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QUrl>

#include "model/BookmarkTree.h"
#include "model/WebAddress.h"
#include "text/OutsideText.h"

namespace {

bool Fits(const QSize& size) {
    return size.isValid() && !size.isEmpty() && size.width() <= SiteIcons::kMaxPixels &&
           size.height() <= SiteIcons::kMaxPixels;
}

// Of the images in the file (an ICO holds several), the smallest that is at least the list's
// size, else the largest; images beyond kMaxPixels are not considered.
int BestImage(QImageReader& reader) {
    const int count = std::max(reader.imageCount(), 1);
    int best = -1;
    int bestSide = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QSize size = reader.size();
        if (!Fits(size)) continue;
        const int side = std::max(size.width(), size.height());
        const bool better = best < 0 || (side >= SiteIcons::kIconSize
                                             ? bestSide < SiteIcons::kIconSize || side < bestSide
                                             : bestSide < SiteIcons::kIconSize && side > bestSide);
        if (better) {
            best = i;
            bestSide = side;
        }
    }
    return best;
}

QByteArray ToPng(const QImage& image) {
    if (image.isNull()) return QByteArray();
    QImage canvas(SiteIcons::kIconSize, SiteIcons::kIconSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QImage scaled =
        image.scaled(canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&canvas);
        painter.drawImage((canvas.width() - scaled.width()) / 2,
                          (canvas.height() - scaled.height()) / 2, scaled);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.save(&buffer, "PNG")) return QByteArray();
    return png;
}

QUrl UrlOf(const QString& address) { return QUrl(WebAddress::WithScheme(address.trimmed())); }

// www.example.com and example.com are one site to the eye.
QString TwinOf(const QString& host) {
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : QStringLiteral("www.") + host;
}

QString PageKey(const QUrl& url) {
    if (url.host().isEmpty()) return QString();
    return url.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash)
        .toString(QUrl::FullyEncoded);
}

void CollectIcons(const bookmarks::Folder& folder, QList<std::pair<QString, QByteArray>>& icons) {
    // Keyed by the address the site gets in the catalogue, which has no control characters.
    for (const bookmarks::Link& link : folder.links) {
        if (!link.icon.isEmpty())
            icons.append({OutsideText::CleanAddress(link.url).trimmed(), link.icon});
    }
    for (const bookmarks::Folder& child : folder.folders) CollectIcons(child, icons);
}

}  // namespace

SiteIcons& SiteIcons::Instance() {
    static SiteIcons icons(DefaultPath());
    return icons;
}

QString SiteIcons::DefaultPath() {
    QString folder = qEnvironmentVariable("XDG_CACHE_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = QDir::homePath() + QStringLiteral("/.cache");
    }
    return folder + QStringLiteral("/Velqora/SiteIcons.sqlite");
}

SiteIcons::SiteIcons(const QString& path, QObject* parent) : QObject(parent), m_file(path) {
    Reload();
}

void SiteIcons::Reload() {
    m_png = m_file.ReadAll();
    m_decoded.clear();
    emit Changed();
}

QString SiteIcons::HostOf(const QString& address) { return UrlOf(address).host().toLower(); }

QString SiteIcons::PageOf(const QString& address) { return PageKey(UrlOf(address)); }

QIcon SiteIcons::IconFor(const QString& address) const {
    if (m_png.isEmpty()) return QIcon();
    const QUrl url = UrlOf(address);
    QString key = PageKey(url);
    if (!m_png.contains(key)) {
        key = url.host().toLower();
        if (!m_png.contains(key)) {
            key = TwinOf(key);
            if (!m_png.contains(key)) return QIcon();
        }
    }
    auto decoded = m_decoded.constFind(key);
    if (decoded == m_decoded.constEnd()) {
        QPixmap pixmap;
        pixmap.loadFromData(m_png.value(key), "PNG");
        decoded = m_decoded.insert(key, pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
    return *decoded;
}

bool SiteIcons::Knows(const QString& host) const { return m_png.contains(host.toLower()); }

QByteArray SiteIcons::Normalize(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxBytes) return QByteArray();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format == "svg" || format == "svgz") {
        // Text in a drawing needs the fonts of a graphical application; without one (the
        // command line) drawings are left out.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QByteArray();
        QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) size = QSize(kIconSize, kIconSize);
        reader.setScaledSize(size.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio));
        return ToPng(reader.read());
    }
    if (format != "png" && format != "ico") return QByteArray();
    const int best = BestImage(reader);
    if (best < 0) return QByteArray();
    // The choice has moved the reader on: read the chosen image with a fresh one.
    QBuffer again;
    again.setData(bytes);
    again.open(QIODevice::ReadOnly);
    QImageReader chosen(&again, format);
    if (best > 0 && !chosen.jumpToImage(best)) return QByteArray();
    if (!Fits(chosen.size())) return QByteArray();
    const QImage image = chosen.read();
    if (!Fits(image.size())) return QByteArray();
    return ToPng(image);
}

bool SiteIcons::Store(const QStringList& hosts, const QByteArray& bytes) {
    const QByteArray png = Normalize(bytes);
    if (png.isEmpty()) return false;
    QList<std::pair<QString, QByteArray>> icons;
    for (const QString& host : hosts) {
        if (!host.isEmpty()) icons.append({host.toLower(), png});
    }
    return Keep(icons);
}

int SiteIcons::StoreForAddresses(const QList<std::pair<QString, QByteArray>>& icons) {
    QList<std::pair<QString, QByteArray>> usable;
    QHash<QString, int> seen;
    // A browser's export gives every page of a host the same icon: decoded once, kept once.
    QHash<QByteArray, QByteArray> normalized;
    int pages = 0;
    for (const auto& [address, bytes] : icons) {
        const QUrl url = UrlOf(address);
        const QString page = PageKey(url);
        if (page.isEmpty() || seen.contains(page)) continue;
        auto png = normalized.constFind(bytes);
        if (png == normalized.cend()) png = normalized.insert(bytes, Normalize(bytes));
        if (png->isEmpty()) continue;
        seen.insert(page, 1);
        usable.append({page, *png});
        ++pages;
        // The host's icon is what every other site of the host shows: taken only when it
        // has none, never replaced by one page's.
        const QString host = url.host().toLower();
        if (!m_png.contains(host) && !m_png.contains(TwinOf(host)) && !seen.contains(host) &&
            !seen.contains(TwinOf(host))) {
            seen.insert(host, 1);
            usable.append({host, *png});
        }
    }
    Keep(usable);
    return pages;
}

bool SiteIcons::Keep(const QList<std::pair<QString, QByteArray>>& icons) {
    if (icons.isEmpty()) return false;
    for (const auto& [host, png] : icons) {
        m_png.insert(host, png);
        m_decoded.remove(host);
    }
    // The file is only a cache: what could not be written still shows until the program ends.
    m_file.Write(icons);
    emit Changed();
    return true;
}

namespace icons {

int StoreBookmarkIcons(const bookmarks::BookmarkTree& tree) {
    QList<std::pair<QString, QByteArray>> found;
    CollectIcons(tree.root, found);
    if (found.isEmpty()) return 0;
    return SiteIcons::Instance().StoreForAddresses(found);
}

}  // namespace icons
