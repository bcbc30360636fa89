#pragma once

#include <QString>
#include <QStringList>

#include "model/BookmarkTree.h"

// A bookmark tree as indented text, for comparing whole trees in one assertion: a folder's
// links ("title <url> clicks"), then its folders ("title", "title[Role]" for the browsers'
// special ones), two spaces deeper per level. Top-level folders named in skip are left out.
inline void AppendTreeText(const bookmarks::Folder& folder, const QString& indent, QString& text,
                           const QStringList& skip = {}) {
    for (const bookmarks::Link& link : folder.links) {
        text += indent + link.title + " <" + link.url + ">";
        if (link.clicks) text += " " + QString::number(*link.clicks);
        text += "\n";
    }
    static const char* const roles[] = {"", "[Toolbar]", "[Unfiled]", "[Mobile]"};
    for (const bookmarks::Folder& child : folder.folders) {
        if (skip.contains(child.title)) continue;
        text += indent + child.title + roles[int(child.role)] + "\n";
        AppendTreeText(child, indent + "  ", text);
    }
}

inline QString TreeText(const bookmarks::BookmarkTree& tree, const QStringList& skip = {}) {
    QString text;
    AppendTreeText(tree.root, QString(), text, skip);
    return text;
}
