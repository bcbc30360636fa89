#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "bookmarks/BookmarkTree.h"
#include "store/CatalogueSnapshot.h"

class CAdoDatabase;

// A tree of bookmarks (from a bookmark file or a browser profile) filed into the catalogue:
//  - a top-level folder is a channel of its name, the browsers' special folders the channels
//    "书签工具栏", "其他书签" and "移动设备书签" whatever their title; a folder inside it a
//    section, a deeper one the section named by its path below the channel ("开发 / 前端");
//    empty folders are kept; a folder without a name is "未命名";
//  - links directly in a channel's folder go to its section "未分类", links outside any
//    folder to channel "导入的书签", section "未分类";
//  - a channel or section of that name is reused; a link whose address already is a site of
//    its section is a duplicate and not added again (a second import changes nothing);
//  - only addresses the program would open (http, https, ftp with a host) are imported;
//  - names and addresses lose their control characters (C0, DEL, C1; a tab or line break in a
//    name becomes a space), names are trimmed with inner runs of white space made one
//    space, addresses trimmed; an empty title takes
//    the address; a link's known click count (the program's own export, a browser's visits)
//    is the site's.
// Everything is written in one transaction: a cancel or a failure leaves the catalogue as it was.
namespace bookmarks {

struct ImportOptions {
    // A link whose address already is a site of its section also raises that site's click
    // count to the link's, where the link's is higher (never lowers it).
    bool raiseClicks = false;
};

struct ImportSummary {
    int newChannels = 0;
    int newSections = 0;
    int newSites = 0;
    int duplicates = 0;  // links whose address already was a site of their section
    int nonWeb = 0;      // links with an address the program would not open
    int raisedClicks = 0;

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

struct ImportOutcome {
    ImportStatus status = ImportStatus::Failed;
    ImportSummary summary;
    QString reason;  // for Refused, Cancelled and Failed: what to tell the user
};

// The address is one the program would open in a browser: http, https or ftp, with a host.
// Addresses without a scheme are not (in a bookmark file they are relative links).
bool IsWebAddress(const QString& address);

ImportOutcome ImportBookmarkTree(CAdoDatabase& store, const BookmarkTree& tree,
                                 const ImportOptions& options = {},
                                 const ImportProgress& progress = {});

// The largest bookmark file read; a real one of a million links is far smaller.
inline constexpr qint64 kMaxBookmarkFileBytes = qint64(1) << 30;

// Reads, decodes and files a bookmark file, streamed. A file that is no regular file (a
// device, a pipe, a folder, also behind a link) is refused without being read; so are one
// larger than kMaxBookmarkFileBytes, one that cannot be read, and one in which nothing is a
// link or a folder.
ImportOutcome ImportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const ImportProgress& progress = {});

// The one-line summary of the command line, and the figures of the window's message.
QString ImportSummaryLine(const QString& file, const ImportSummary& summary);
QString ImportSummaryMessage(const ImportSummary& summary);

// The import as a plan before anything is written: what to add under which channel and
// section, and the figures it will give.
struct ImportPlan {
    struct Site {
        QString name;
        QString address;
        int clicks = 0;
    };
    struct Raise {
        qint64 siteId = 0;
        int clicks = 0;
    };
    struct Section {
        qint64 id = 0;  // an existing section's; 0 for a new one
        QString name;
        std::vector<Site> sites;
        std::vector<Raise> raises;
    };
    struct Channel {
        qint64 id = 0;  // an existing channel's; 0 for a new one
        QString name;
        std::vector<Section> sections;
    };
    std::vector<Channel> channels;
    ImportSummary summary;
    qint64 steps = 0;  // records to add and counts to raise
};

// The sites of an existing section, for the duplicate check; false when they could not be read.
using SectionSitesReader = std::function<bool(qint64 channelId, qint64 sectionId,
                                              std::vector<CatalogueSnapshot::Site>& sites)>;

// Plans the import of tree into a catalogue of the given channels and sections; false when
// the sites of a section could not be read.
bool PlanImport(const BookmarkTree& tree, const std::vector<CatalogueSnapshot::Channel>& existing,
                const SectionSitesReader& readSites, const ImportOptions& options,
                ImportPlan& plan);

}  // namespace bookmarks
