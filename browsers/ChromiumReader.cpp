#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "browsers/IconPicker.h"
#include "browsers/PrivateCopy.h"
#include "browsers/ProfileFile.h"
#include "browsers/ProfileReader.h"
#include "res/Strings.h"
#include "text/OutsideText.h"

namespace browsers {
namespace {

using bookmarks::Folder;
using bookmarks::Link;

// Bounds the recursion on files nested without limit. The top folders are filled at depth 1, so at
// depth 100 links are still taken but subfolders are dropped with their contents.
constexpr int kDeepestFolder = 100;

// order: the links so far, in the order the browser shows its roots.
void Fill(Folder& folder, const QJsonArray& children, int depth, int& order) {
    for (const QJsonValue& value : children) {
        const QJsonObject node = value.toObject();
        const QString type = node.value(QLatin1String("type")).toString();
        const QString name =
            OutsideText::CleanName(node.value(QLatin1String("name")).toString()).simplified();
        if (type == QLatin1String("url")) {
            const QString url =
                OutsideText::CleanAddress(node.value(QLatin1String("url")).toString()).trimmed();
            if (!url.isEmpty()) folder.links.push_back(Link{name, url, 0, {}, ++order});
        } else if (type == QLatin1String("folder") && depth < kDeepestFolder) {
            Folder child;
            child.title = name;
            Fill(child, node.value(QLatin1String("children")).toArray(), depth + 1, order);
            folder.folders.push_back(std::move(child));
        }
    }
}

// Puts each link's visit count from the History file; a failure when the file is there but
// cannot be read.
ProfileResult ReadVisits(const QString& folder, Folder& root) {
    const QString path = QDir(folder).filePath("History");
    // A profile that has never been used to browse has no history: every count is 0.
    if (!QFileInfo::exists(path)) return {};
    PrivateCopy copy;
    if (ProfileResult opened = copy.Open(path); !opened) return opened;
    const QString shown = QDir::toNativeSeparators(path);
    const ProfileResult damaged(ProfileStatus::Damaged,
                                LoadResString(IDS_BROWSER_FILE_DAMAGED).arg(shown));
    const QStringList missing = copy.Missing("urls", {"url", "visit_count"});
    if (missing.contains("urls")) return damaged;
    if (!missing.isEmpty())
        return ProfileResult(
            ProfileStatus::Damaged,
            LoadResString(IDS_BROWSER_FILE_UNKNOWN_FORMAT).arg(shown, missing.join(", ")));
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(copy.Handle(), "SELECT MAX(visit_count) FROM urls WHERE url = ?", -1,
                           &lookup, nullptr) != SQLITE_OK)
        return damaged;
    bool ok = true;
    std::function<void(Folder&)> visit = [&](Folder& current) {
        for (Link& link : current.links) {
            const QByteArray url = link.url.toUtf8();
            sqlite3_bind_text(lookup, 1, url.constData(), static_cast<int>(url.size()),
                              SQLITE_STATIC);
            const int rc = sqlite3_step(lookup);
            if (rc == SQLITE_ROW)
                link.clicks = std::max<qint64>(0, sqlite3_column_int64(lookup, 0));
            else
                ok = false;
            sqlite3_reset(lookup);
        }
        for (Folder& child : current.folders) visit(child);
    };
    visit(root);
    sqlite3_finalize(lookup);
    return ok ? ProfileResult() : damaged;
}

void ReadIcons(const QString& folder, Folder& root) {
    PrivateCopy icons;
    // Icons are a nicety: a profile without a sound icon store imports without them.
    if (!icons.Open(QDir(folder).filePath("Favicons"))) return;
    if (!icons.Missing("icon_mapping", {"page_url", "icon_id"}).isEmpty() ||
        !icons.Missing("favicon_bitmaps", {"icon_id", "image_data", "width"}).isEmpty())
        return;
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT m.page_url, b.image_data, b.width FROM icon_mapping m "
        "JOIN favicon_bitmaps b ON b.icon_id = m.icon_id WHERE b.image_data IS NOT NULL";
    if (sqlite3_prepare_v2(icons.Handle(), sql, -1, &statement, nullptr) != SQLITE_OK) return;
    IconPicker picker(root);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QByteArray image(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                               sqlite3_column_bytes(statement, 1));
        const QString url = OutsideText::CleanAddress(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        picker.Offer(url, image, sqlite3_column_int(statement, 2));
    }
    sqlite3_finalize(statement);
    picker.Apply(root);
}

}  // namespace

ProfileResult ReadChromiumProfile(const QString& folder, bookmarks::BookmarkTree& tree,
                                  Icons icons) {
    tree = bookmarks::BookmarkTree{};
    const QString path = QDir(folder).filePath("Bookmarks");
    const QString shown = QDir::toNativeSeparators(path);
    // The browser writes the file whole under another name and renames it into place, so
    // reading it at once gives one complete version.
    QByteArray bytes;
    const FileStatus status = ReadProfileFile(path, kLargestTextFile, bytes);
    if (status != FileStatus::Ok && status != FileStatus::Missing)
        return ProfileFileRefusal(status, path, kLargestTextFile);
    if (status == FileStatus::Ok) {
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
        bytes.clear();
        const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
        if (parse.error != QJsonParseError::NoError || roots.isEmpty())
            return ProfileResult(ProfileStatus::Damaged,
                                 LoadResString(IDS_BROWSER_BOOKMARKS_NOT_JSON).arg(shown));
        const std::pair<const char*, Folder::Role> known[] = {
            {"bookmark_bar", Folder::Role::Toolbar},
            {"other", Folder::Role::Unfiled},
            {"synced", Folder::Role::Mobile},
        };
        int order = 0;
        for (const auto& [key, role] : known) {
            const QJsonObject node = roots.value(QLatin1String(key)).toObject();
            Folder root;
            root.role = role;
            root.title =
                OutsideText::CleanName(node.value(QLatin1String("name")).toString()).simplified();
            Fill(root, node.value(QLatin1String("children")).toArray(), 1, order);
            if (!root.links.empty() || !root.folders.empty())
                tree.root.folders.push_back(std::move(root));
        }
    } else if (!IsProfileFolder(Browser::Chromium, folder)) {
        return ProfileResult(ProfileStatus::FileRefused,
                             LoadResString(IDS_BROWSER_FILE_MISSING).arg(shown));
    }
    // A profile that never kept a bookmark has no Bookmarks file: an empty tree.
    if (ProfileResult visits = ReadVisits(folder, tree.root); !visits) return visits;
    if (icons == Icons::Read) ReadIcons(folder, tree.root);
    return {};
}

}  // namespace browsers
