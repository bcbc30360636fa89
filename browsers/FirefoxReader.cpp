#include <sqlite3.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <optional>

#include "browsers/IconPicker.h"
#include "browsers/PrivateCopy.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "text/OutsideText.h"

namespace browsers {
namespace {

using bookmarks::Folder;
using bookmarks::Link;

// Folders nest a handful of levels; a chain longer than this is a damaged file.
constexpr int kDeepestFolder = 100;
// The titles and addresses of the bookmarks, held in memory at once: a few megabytes in the
// largest real profile.
constexpr qint64 kLargestBookmarkText = qint64(256) << 20;

// A NULL column gives an empty string, as SQLite reports a null pointer and a length of 0 for it.
QString ColumnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

struct Item {
    int type = 0;
    QString title;
    QString guid;
    QString url;
    qint64 visits = 0;
    qint64 id = 0;
    qint64 place = 0;  // the address's record (moz_places), which tags and keywords name
};

// The bookmarks table as parent -> children in position order.
struct Places {
    std::vector<Item> items;
    QHash<qint64, std::vector<int>> children;  // parent id -> indexes into items

    // The addresses that carry a tag or a keyword.
    QSet<qint64> tagged;
    // The links in the order they are read: the toolbar, the menu, the others, mobile.
    int order = 0;

    enum Type { Bookmark = 1, FolderType = 2, Separator = 3 };

    void Fill(Folder& folder, qint64 id, int depth, QSet<qint64>& seen,
              bookmarks::BookmarkTree& tree) {
        for (int index : children.value(id)) {
            const Item& item = items[index];
            if (seen.contains(item.id)) continue;
            seen.insert(item.id);
            if (item.type == Bookmark) {
                // Queries (place:) are views of the bookmarks, not bookmarks of their own.
                if (item.url.isEmpty() || item.url.startsWith(QLatin1String("place:"))) continue;
                folder.links.push_back(Link{item.title, item.url, item.visits, {}, ++order});
                if (tagged.contains(item.place)) ++tree.tagged;
            } else if (item.type == FolderType && depth < kDeepestFolder) {
                Folder child;
                child.title = item.title;
                Fill(child, item.id, depth + 1, seen, tree);
                folder.folders.push_back(std::move(child));
            } else if (item.type == Separator) {
                ++tree.separators;
            }
        }
    }
};

bool ReadPlaces(sqlite3* db, Places& places) {
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT b.id, b.type, b.parent, b.title, b.guid, p.url, p.visit_count, b.fk "
        "FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk "
        "ORDER BY b.parent, b.position, b.id";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int rc;
    qint64 text = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        text += sqlite3_column_bytes(statement, 3) + sqlite3_column_bytes(statement, 5);
        if (text > kLargestBookmarkText) break;
        Item item;
        item.id = sqlite3_column_int64(statement, 0);
        item.type = sqlite3_column_int(statement, 1);
        item.title = OutsideText::CleanName(ColumnText(statement, 3)).simplified();
        item.guid = ColumnText(statement, 4);
        item.url = OutsideText::CleanAddress(ColumnText(statement, 5)).trimmed();
        item.visits = std::max<qint64>(0, sqlite3_column_int64(statement, 6));
        item.place = sqlite3_column_int64(statement, 7);
        places.children[sqlite3_column_int64(statement, 2)].push_back(
            static_cast<int>(places.items.size()));
        places.items.push_back(std::move(item));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The addresses with a keyword (moz_keywords, where the profile has it) or a tag (a
// bookmark inside a folder of the tags root).
void ReadTagged(sqlite3* db, Places& places) {
    std::optional<qint64> tagsRoot;
    for (const Item& item : places.items)
        if (item.type == Places::FolderType && item.guid == QLatin1String("tags________"))
            tagsRoot = item.id;
    if (tagsRoot)
        for (int tag : places.children.value(*tagsRoot))
            for (int index : places.children.value(places.items[tag].id))
                if (places.items[index].type == Places::Bookmark)
                    places.tagged.insert(places.items[index].place);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT place_id FROM moz_keywords", -1, &statement, nullptr) !=
        SQLITE_OK)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW)
        places.tagged.insert(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
}

void ReadIcons(const QString& folder, bookmarks::BookmarkTree& tree) {
    PrivateCopy icons;
    // Icons are a nicety: a profile without a sound icon store imports without them.
    if (!icons.Open(QDir(folder).filePath("favicons.sqlite"))) return;
    if (!icons.Missing("moz_icons", {"id", "data", "width"}).isEmpty() ||
        !icons.Missing("moz_pages_w_icons", {"id", "page_url"}).isEmpty() ||
        !icons.Missing("moz_icons_to_pages", {"page_id", "icon_id"}).isEmpty())
        return;
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT p.page_url, i.data, i.width FROM moz_pages_w_icons p "
        "JOIN moz_icons_to_pages ip ON ip.page_id = p.id JOIN moz_icons i ON i.id = ip.icon_id "
        "WHERE i.data IS NOT NULL";
    if (sqlite3_prepare_v2(icons.Handle(), sql, -1, &statement, nullptr) != SQLITE_OK) return;
    IconPicker picker(tree.root);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QByteArray image(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                               sqlite3_column_bytes(statement, 1));
        picker.Offer(OutsideText::CleanAddress(ColumnText(statement, 0)), image,
                     sqlite3_column_int(statement, 2));
    }
    sqlite3_finalize(statement);
    picker.Apply(tree.root);
}

}  // namespace

ProfileResult ReadFirefoxProfile(const QString& folder, bookmarks::BookmarkTree& tree,
                                 Icons icons) {
    const QString path = QDir(folder).filePath("places.sqlite");
    const QString shown = QDir::toNativeSeparators(path);
    const ProfileResult damaged(ProfileStatus::Damaged,
                                LoadResString(IDS_BROWSER_FILE_DAMAGED).arg(shown));
    PrivateCopy copy;
    if (ProfileResult opened = copy.Open(path); !opened) return opened;

    QStringList missing =
        copy.Missing("moz_bookmarks", {"id", "type", "fk", "parent", "position", "title", "guid"});
    missing += copy.Missing("moz_places", {"id", "url", "visit_count"});
    if (missing.contains("moz_bookmarks") || missing.contains("moz_places")) return damaged;
    if (!missing.isEmpty())
        return ProfileResult(
            ProfileStatus::Damaged,
            LoadResString(IDS_BROWSER_FILE_UNKNOWN_FORMAT).arg(shown, missing.join(", ")));
    Places places;
    if (!ReadPlaces(copy.Handle(), places)) return damaged;
    ReadTagged(copy.Handle(), places);

    auto rootId = [&](const char* guid) -> std::optional<qint64> {
        for (const Item& item : places.items)
            if (item.type == Places::FolderType && item.guid == QLatin1String(guid)) return item.id;
        return std::nullopt;
    };
    tree = bookmarks::BookmarkTree{};
    QSet<qint64> seen;
    auto addRoot = [&](const char* guid, Folder::Role role) {
        const std::optional<qint64> id = rootId(guid);
        if (!id) return;
        seen.insert(*id);
        Folder root;
        root.role = role;
        for (const Item& item : places.items)
            if (item.id == *id) root.title = item.title;
        places.Fill(root, *id, 1, seen, tree);
        if (!root.links.empty() || !root.folders.empty()) tree.root.folders.push_back(root);
    };
    // The order of Firefox's own bookmark file: the toolbar, the menu, the other bookmarks.
    addRoot("toolbar_____", Folder::Role::Toolbar);
    if (const std::optional<qint64> menu = rootId("menu________")) {
        seen.insert(*menu);
        places.Fill(tree.root, *menu, 0, seen, tree);
    }
    addRoot("unfiled_____", Folder::Role::Unfiled);
    addRoot("mobile______", Folder::Role::Mobile);

    if (icons == Icons::Read) ReadIcons(folder, tree);
    return {};
}

}  // namespace browsers
