#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// What an import brings in, whatever its source (a bookmark file, a browser profile): a tree
// of folders and links, in the order the source has them. The importers produce it; the
// catalogue import turns it into channels, sections and sites.
namespace bookmarks {

struct Link {
    QString title;
    QString url;
    // Clicks the source knows of: the program's own export, a browser's visit count.
    std::optional<qint64> clicks;
    // The raw bytes of the site's icon, when the source carries one (PNG, ICO, SVG, ...).
    QByteArray icon;
};

struct Folder {
    // The browsers' special folders, which land in the same channels whatever their title.
    enum class Role { Plain, Toolbar, Unfiled, Mobile };

    QString title;
    Role role = Role::Plain;
    std::vector<Folder> folders;
    std::vector<Link> links;
};

// The source's top level: its loose links and its top-level folders.
struct BookmarkTree {
    Folder root;
};

}  // namespace bookmarks
