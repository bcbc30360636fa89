#pragma once

#include <QByteArray>

#include "bookmarks/BookmarkTree.h"

namespace bookmarks {

// The attribute in which the program's own export keeps a site's click count; browsers
// ignore attributes they do not know.
inline constexpr char kClicksAttribute[] = "LINVEX_CLICKS";

struct BookmarkFileContents {
    BookmarkTree tree;
    // Links and folders recognised in the file; a file with neither is no bookmark file.
    int links = 0;
    int folders = 0;
    // The decoder that read the file.
    QByteArray encoding;
};

// Reads a bookmark file (the browsers' "Netscape bookmark file" HTML) as browsers do,
// tolerant of what real exports hold: any letter case, unclosed DT, H3 and A, stray or
// missing DL, P and HR anywhere, DD descriptions, attribute values over several lines.
// Titles come with references decoded and white space made single spaces; addresses with
// references decoded, line breaks removed, trimmed. The ICON data of a link (a data: URL)
// comes decoded. Linear in the size of the file, whatever it holds.
BookmarkFileContents ReadBookmarkFile(const QByteArray& bytes);

// Folders nest at most this deep; the lists of deeper folders join their parent's.
inline constexpr int kMaxFolderDepth = 64;

}  // namespace bookmarks
