#pragma once

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>

#include "store/IconStore.h"

namespace bookmarks {
struct BookmarkTree;
}

// The sites' own icons: read once from the cache file, looked up from memory, and written to
// the file as they come. A live page's icon (from a link check) is kept for its host; an icon
// that a bookmark file or a browser profile carries is kept for its page's address, and for
// its host only while the host has none, so that one page's icon never replaces the one
// every other site of the host shows. A site shows its page's icon, else its host's.
// The file keys both by the same column: a host never holds a "/", a page's address always.
// An icon is taken only when Qt's image readers decode it as PNG, ICO or SVG within
// kMaxBytes and kMaxPixels; it is kept scaled to the list's kIconSize.
class SiteIcons final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SiteIcons)

public:
    static constexpr int kIconSize = 32;
    static constexpr qsizetype kMaxBytes = 64 * 1024;
    static constexpr int kMaxPixels = 256;

    // The program's cache: $XDG_CACHE_HOME/Velqora/SiteIcons.sqlite (~/.cache when unset).
    static SiteIcons& Instance();
    static QString DefaultPath();

    explicit SiteIcons(const QString& path, QObject* parent = nullptr);

    QString Path() const { return m_file.Path(); }
    // Reads the cache file again (what others wrote to it since).
    void Reload();

    // The icon of the site at the address; null when none is known (the list shows the globe).
    QIcon IconFor(const QString& address) const;
    bool Knows(const QString& host) const;

    // Decodes the bytes and keeps them for the hosts; false when they are no usable icon.
    bool Store(const QStringList& hosts, const QByteArray& bytes);
    // Many (page address, bytes) at once, in one write to the file, each for its page (and
    // its host when the host has no icon yet); returns how many were usable.
    int StoreForAddresses(const QList<std::pair<QString, QByteArray>>& icons);

    // The lower-case host that the address opens; empty for an address without one.
    static QString HostOf(const QString& address);
    // The key of the address's page in the cache (scheme and host in lower case, no
    // fragment, no trailing "/"); empty for an address without a host.
    static QString PageOf(const QString& address);
    // The icon as the cache keeps it: a kIconSize PNG; empty when the bytes are no usable icon.
    static QByteArray Normalize(const QByteArray& bytes);

signals:
    void Changed();

private:
    bool Keep(const QList<std::pair<QString, QByteArray>>& icons);

    IconStore m_file;
    QHash<QString, QByteArray> m_png;
    mutable QHash<QString, QIcon> m_decoded;
};

namespace icons {

// The icons that the links of an imported tree carry, stored into the program's cache for
// the links' pages (and their hosts while those have none); returns how many were usable.
int StoreBookmarkIcons(const bookmarks::BookmarkTree& tree);

}  // namespace icons
