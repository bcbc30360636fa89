#pragma once

#include <QByteArray>
#include <functional>

#include "model/BookmarkTree.h"

namespace bookmarks {

// The attribute in which the program's own export keeps a site's click count; browsers
// ignore attributes they do not know.
inline constexpr char kClicksAttribute[] = "LINVEX_CLICKS";
// The attribute by which the export marks a folder that is a section of its own.
inline constexpr char kSectionAttribute[] = "LINVEX_SECTION";
// The attribute in which the export keeps a site's address as stored, where its HREF differs
// (an address without a scheme goes to the browser with http:// in front).
inline constexpr char kAddressAttribute[] = "LINVEX_ADDRESS";

struct BookmarkFileContents {
    BookmarkTree tree;
    // Links and folders recognised in the file; a file with neither is no bookmark file.
    int links = 0;
    int folders = 0;
    // The decoder that read the file.
    QByteArray encoding;
    // The bytes could not all be read (the source failed); what came before is read.
    bool readFailed = false;
    // The file ends inside a tag, an attribute value or a link's element: it was cut
    // short. The tree holds the links up to the last complete one.
    bool truncated = false;
};

// Where the bytes of a bookmark file come from: fills up to capacity bytes into buffer and
// returns how many; 0 at the end, -1 when reading failed.
using ByteSource = std::function<qsizetype(char* buffer, qsizetype capacity)>;

// How much of a streamed file the reader holds: it decodes chunkBytes at a time and sees at
// least lookahead characters past the start of each tag, so a tag, comment or quoted value
// longer than that ends where the reader's view does. Smaller values are for tests.
struct ReadWindow {
    qsizetype chunkBytes = qsizetype(256) << 10;
    qsizetype lookahead = qsizetype(1) << 20;
};

// Reads a bookmark file (the browsers' "Netscape bookmark file" HTML) as browsers do,
// tolerant of what real exports hold: any letter case, unclosed DT, H3 and A, stray or
// missing DL, P and HR anywhere, DD descriptions, attribute values over several lines.
// Titles come with references decoded and white space made single spaces; addresses with
// references decoded, line breaks removed, trimmed. The ICON data of a link (a data: URL)
// comes decoded. Linear in the size of the file, whatever it holds.
BookmarkFileContents ReadBookmarkFile(const QByteArray& bytes);
// The same, read from the source a window at a time: the file's bytes and text are never
// held whole, only the tree that comes of them.
BookmarkFileContents ReadBookmarkStream(const ByteSource& source, const ReadWindow& window = {});

// A title is read up to this many characters, the rest of it dropped.
inline constexpr qsizetype kMaxTitleChars = qsizetype(1) << 16;

// Folders nest at most this deep; the lists of deeper folders join their parent's.
inline constexpr int kMaxFolderDepth = 64;

}  // namespace bookmarks
