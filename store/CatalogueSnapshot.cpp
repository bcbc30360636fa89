/*
 * Reads the catalogue's tables over the store's own connection into vectors that the caller
 * supplies. Each public read empties its vector, makes sure the store is open, and lets ReadRows
 * step one statement while a lambda turns the current row into a struct. A statement that fails
 * goes to the store's Fail, and the vector may then hold the rows read before the failure.
 */
#include "store/CatalogueSnapshot.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "store/AdoDatabase.h"
#include "store/ExactText.h"
#include "store/SqliteHandle.h"

namespace {

// The tree lists channels and each channel's sections in the order the engine keeps them.
constexpr char kChannels[] = R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")";
constexpr char kSections[] = R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")";
constexpr char kSectionSites[] =
    R"(SELECT rowid, "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" )"
    R"(WHERE "一级ID" = ?1 AND "二级ID" = ?2 ORDER BY "点击率" DESC)";
constexpr char kAllSites[] =
    R"(SELECT rowid, "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY rowid)";

QString Text(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length, because sqlite3_column_text may convert the value and
    // sqlite3_column_bytes then counts the converted UTF-8 bytes. NULL becomes a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return store::ExactText(text, sqlite3_column_bytes(stmt, column));
}

// A click count as the program reads one: a number as it is, a text as atoi reads it.
int Clicks(sqlite3_stmt* stmt, int column) {
    // The type is asked before any text is fetched, since a conversion would make SQLite's answer
    // undefined.
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            // Integers are held to 0 and above and to what an int can carry: -5 gives 0, and
            // 3000000000 gives 2147483647.
            return int(std::clamp<sqlite3_int64>(sqlite3_column_int64(stmt, column), 0,
                                                 std::numeric_limits<int>::max()));
        case SQLITE_NULL:
            return 0;
        default:
            return TextToInt(Text(stmt, column));
    }
}

}  // namespace

// Runs one statement over its rows; each row goes to take. False when the statement
// could not be prepared or stepped to its end.
template <typename Take>
static bool ReadRows(sqlite3* db, const char* sql, const QStringList& values, Take take) {
    sqlite::Statement stmt(db, sql);
    if (!stmt) return false;
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] fills ?1.
        if (!stmt.BindText(i + 1, values[i])) return false;
    }
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) take(stmt.Get());
    // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that the rows were read to
    // the end.
    return rc == SQLITE_DONE;
}

// The column numbers follow the SELECT lists of kSectionSites and kAllSites, which must keep the
// same order.
static CatalogueSnapshot::Site SiteOf(sqlite3_stmt* stmt) {
    CatalogueSnapshot::Site site;
    site.id = sqlite3_column_int64(stmt, 0);
    site.channelId = Text(stmt, 1);
    site.sectionId = Text(stmt, 2);
    site.name = Text(stmt, 3);
    site.address = Text(stmt, 4);
    site.clicks = Clicks(stmt, 5);
    return site;
}

bool CatalogueSnapshot::ReadCategories(CAdoDatabase& store, std::vector<Channel>& channels) {
    channels.clear();
    if (!store.IsConnected()) return false;
    if (!store.EnsureOpen(CAdoDatabase::Access::Read)) return false;
    QHash<QString, size_t> byIdText;
    bool read = ReadRows(store.m_pConnection.Get(), kChannels, {}, [&](sqlite3_stmt* stmt) {
        Channel channel;
        channel.id = sqlite3_column_int64(stmt, 0);
        channel.name = Text(stmt, 1);
        // The map holds a position, not a pointer, because push_back may move the channels. It is
        // taken before the push, so it is the index the new channel is about to get.
        byIdText.insert(QString::number(channel.id), channels.size());
        channels.push_back(std::move(channel));
    });
    // A section belongs to the channel whose ID text its "一级ID" holds, as the tree's
    // selection compares them.
    read = read && ReadRows(store.m_pConnection.Get(), kSections, {}, [&](sqlite3_stmt* stmt) {
               // The comparison is by text: channel 7 is found under "7", while a section holding
               // "07" finds no owner and is left out.
               const auto owner = byIdText.constFind(Text(stmt, 2));
               if (owner == byIdText.cend()) return;
               channels[*owner].sections.push_back({sqlite3_column_int64(stmt, 0), Text(stmt, 1)});
           });
    // Fail is reached only when one of the two statements failed; a failed channel read also skips
    // the section read.
    return read || store.Fail(CAdoDatabase::Access::Read);
}

bool CatalogueSnapshot::ReadSectionSites(CAdoDatabase& store, qint64 channelId, qint64 sectionId,
                                         std::vector<Site>& sites) {
    sites.clear();
    if (!store.IsConnected()) return false;
    if (!store.EnsureOpen(CAdoDatabase::Access::Read)) return false;
    const bool read = ReadRows(store.m_pConnection.Get(), kSectionSites,
                               {QString::number(channelId), QString::number(sectionId)},
                               [&](sqlite3_stmt* stmt) { sites.push_back(SiteOf(stmt)); });
    return read || store.Fail(CAdoDatabase::Access::Read);
}

bool CatalogueSnapshot::ReadAllSites(CAdoDatabase& store, std::vector<Site>& sites) {
    sites.clear();
    if (!store.IsConnected()) return false;
    if (!store.EnsureOpen(CAdoDatabase::Access::Read)) return false;
    const bool read = ReadRows(store.m_pConnection.Get(), kAllSites, {},
                               [&](sqlite3_stmt* stmt) { sites.push_back(SiteOf(stmt)); });
    return read || store.Fail(CAdoDatabase::Access::Read);
}
