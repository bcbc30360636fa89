#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/BookmarkTree.h"
#include "model/Result.h"
#include "store/CatalogueSnapshot.h"

class CAdoDatabase;

// A tree of bookmarks (from a bookmark file or a browser profile) filed into the catalogue:
//  - a top-level folder is a channel of its name, the browsers' special folders the channels
//    "书签工具栏", "其他书签" and "移动设备书签" whatever their title; a folder inside it that
//    holds links or is empty a section, a deeper one the section named by its path below the
//    channel ("开发 / 前端"); a folder that holds only folders makes no section of its own;
//    a folder without a name is "未命名";
//  - links directly in a channel's folder go to its section "未分类", links outside any
//    folder to channel "导入的书签", section "未分类";
//  - a channel or section of that name is reused;
//  - one site per address: a link whose address (compared as the duplicate finder compares)
//    already is a site anywhere in the catalogue adds none, and raises that site's click
//    count to the link's where the link's is higher (the first site in tree order, when
//    several share it); the same address in several folders of the source gives one site, in
//    its first folder, with the highest count of its copies;
//  - a file of the program's own export comes back row for row, as it was exported: only a
//    link whose address already is a site of its section is left out;
//  - only web addresses are imported (model/WebAddress.h: http, https or ftp with a host, one
//    without a scheme as http://);
//  - names and addresses lose their control characters (C0, DEL, C1; a tab or line break in a
//    name becomes a space), names are trimmed with inner runs of white space made one
//    space, addresses trimmed; an empty title takes
//    the address; a link's known click count (the program's own export, a browser's visits)
//    is the site's.
// Everything is written in one transaction: a cancel or a failure leaves the catalogue as it was.
namespace bookmarks {

struct ImportOptions {
    // The addresses (as compared) that this source brought in before: not brought in again,
    // whether or not they still are sites; those that are have their counts raised.
    const QSet<QString>* remembered = nullptr;
    // The source was never imported into this catalogue: its empty folders make sections.
    bool firstImport = true;
    // Every channel, section and site of the catalogue is deleted in the import's own
    // transaction before anything is filed (the starter catalogue making room).
    bool clearCatalogue = false;
};

struct ImportSummary {
    int newChannels = 0;
    int newSections = 0;
    int newSites = 0;
    int duplicates = 0;  // links whose address already was a site of the catalogue
    int nonWeb = 0;      // links with an address the program would not open
    int raisedClicks = 0;
    int remembered = 0;  // links this source brought in before
    int separators = 0;
    int tagged = 0;          // bookmarks whose tags or keyword had no place
    bool truncated = false;  // the file was cut short; what followed its last link is left out

    bool operator==(const ImportSummary&) const = default;
};

// Told while the import writes: steps done of all steps (channels, sections, sites and
// click counts to write). Returning false cancels the import.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

enum class ImportStatus {
    Imported,
    Cancelled,  // by the progress callback; nothing written
    Refused,    // the file could not be read or holds no bookmarks; nothing written
    Failed,     // the store failed (and reported it); nothing written
};

// Imported with its figures, or the reason to tell the user (Refused, Cancelled and Failed).
using ImportOutcome = Result<ImportStatus, ImportSummary>;

ImportOutcome ImportBookmarkTree(CAdoDatabase& store, const BookmarkTree& tree,
                                 const ImportOptions& options = {},
                                 const ImportProgress& progress = {});

// The addresses (as compared) of a tree's links that the program would open, in the order
// they are filed (one that is there twice is there twice).
QStringList SourceAddresses(const BookmarkTree& tree);
void EachSourceAddress(const BookmarkTree& tree, const std::function<void(const QString&)>& take);

// A source of the tree, for the import memory: its memory key (SourceMemoryKey) and the
// addresses it holds, or the tree they are taken from once the import is written (a large
// file's are not held while it is filed).
struct RememberedSource {
    QString key;
    QStringList addresses;
    const BookmarkTree* tree = nullptr;
};

// ImportBookmarkTree with the import memory of the sources the tree comes from: what they
// brought into this catalogue before is not brought in again, and what they bring now is
// remembered once the import is written. The program's own export is not remembered: it
// comes back row for row.
ImportOutcome ImportRemembering(CAdoDatabase& store, const BookmarkTree& tree,
                                const std::vector<RememberedSource>& sources,
                                ImportOptions options = {}, const ImportProgress& progress = {});

// The largest bookmark file read; a real one of a million links is far smaller.
inline constexpr qint64 kMaxBookmarkFileBytes = qint64(1) << 30;

// Reads, decodes and files a bookmark file, streamed, remembering it as its source. A file that is
// no regular file (a device, a pipe, a folder, also behind a link) is refused without being read;
// so are one larger than kMaxBookmarkFileBytes, one that cannot be read, and one in which nothing
// is a link or a folder.
ImportOutcome ImportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const ImportProgress& progress = {},
                                 const ImportOptions& options = {});

// The one-line summary of the command line, and the figures of the window's message.
QString ImportSummaryLine(const QString& file, const ImportSummary& summary);
QString ImportSummaryMessage(const ImportSummary& summary);

// The address as the import compares it: the duplicate finder's key.
QString AddressKey(const QString& address);

}  // namespace bookmarks
