#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "model/BookmarkTree.h"

// A tree as indented lines, for whole-structure comparisons:
//   "+ title [toolbar]" a folder, "- title | address {clicks}" a link, two spaces per level.
inline void OutlineFolder(const bookmarks::Folder& folder, int depth, QStringList& lines) {
    const QString indent(2 * depth, u' ');
    for (const bookmarks::Folder& child : folder.folders) {
        QString line = indent + QStringLiteral("+ ") + child.title;
        if (child.role == bookmarks::Folder::Role::Toolbar) line += QStringLiteral(" [toolbar]");
        if (child.role == bookmarks::Folder::Role::Unfiled) line += QStringLiteral(" [unfiled]");
        if (child.role == bookmarks::Folder::Role::Mobile) line += QStringLiteral(" [mobile]");
        lines << line;
        OutlineFolder(child, depth + 1, lines);
    }
    for (const bookmarks::Link& link : folder.links) {
        // The address as the site stores it, where the program's own export gave it apart.
        const QString address = link.storedAddress.isEmpty() ? link.url : link.storedAddress;
        QString line = indent + QStringLiteral("- ") + link.title + QStringLiteral(" | ") + address;
        if (link.clicks) line += QStringLiteral(" {%1}").arg(*link.clicks);
        lines << line;
    }
}

inline QStringList Outline(const bookmarks::BookmarkTree& tree) {
    QStringList lines;
    OutlineFolder(tree.root, 0, lines);
    return lines;
}

// Gives empty bytes when the fixture cannot be opened.
inline QByteArray FixtureBytes(const QString& name) {
    QFile file(QStringLiteral(LINVEX_BOOKMARK_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}
