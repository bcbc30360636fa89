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
    // The link's place among all links of the source, where the source tells it (a file's
    // order, a profile's toolbar before its menu); links of one place keep the tree's order.
    int order = 0;
    // The address as the program's own export says the site stored it, when that is not the
    // url (an address without a scheme); empty otherwise.
    QString storedAddress = {};
};

struct Folder {
    // The browsers' special folders, which land in the same channels whatever their title.
    enum class Role { Plain, Toolbar, Unfiled, Mobile };

    QString title;
    Role role = Role::Plain;
    // Marked by the program's own export: the folder is a section of its own, not only a
    // step of a deeper section's path.
    bool section = false;
    std::vector<Folder> folders;
    std::vector<Link> links;
};

// The source's top level: its loose links and its top-level folders.
struct BookmarkTree {
    Folder root;
    // Written by the program's own export: every row comes back as it was exported.
    bool ownExport = false;
    // What the source holds that the catalogue has no place for.
    int separators = 0;
    int tagged = 0;  // bookmarks with tags or a keyword
};

}  // namespace bookmarks
