#pragma once

#include <QByteArray>
#include <QString>

#include "bookmarks/BookmarkTree.h"

namespace bookmarks {

// Writes a bookmark file that every reader takes: UTF-8 with its META line, upper-case
// tags, one item per line, HREF the first attribute, each "<DL><p>" and "</DL><p>" on a line
// of its own (line-based readers match "<H3", "<A ... </A>" and "</DL>" on single lines).
// The browsers' special folders carry their markers; a link's known click count its
// attribute; icons are not written. Every item is dated addDate (whole seconds since 1970).
QByteArray WriteBookmarkFile(const BookmarkTree& tree, const QString& documentTitle,
                             qint64 addDate);

}  // namespace bookmarks
