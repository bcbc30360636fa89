#include "store/CatalogueCheck.h"

#include <QStringList>

#include "store/SqliteHandle.h"
#include "store/StoreNames.h"

namespace {

// Columns beyond the required ones are accepted. Names are compared without regard to case, as
// SQLite itself treats column names.
bool HasColumns(sqlite3* db, const char* table, const QStringList& columns) {
    sqlite::Statement kind(db, "SELECT type FROM sqlite_master WHERE name = ?1");
    if (!kind.Prepared() || !kind.BindText(1, table) || kind.Step() != SQLITE_ROW ||
        kind.Text(0) != QLatin1String("table"))
        return false;
    sqlite::Statement info(db, "SELECT name FROM pragma_table_info(?1)");
    if (!info.Prepared() || !info.BindText(1, table)) return false;
    QStringList found;
    while (info.Step() == SQLITE_ROW) found.append(info.Text(0).toCaseFolded());
    for (const QString& column : columns)
        if (!found.contains(column.toCaseFolded())) return false;
    return true;
}

bool HasRowId(sqlite3* db, const char* table) {
    // The wr column is 1 for a table made WITHOUT ROWID. The schema is fixed to main because a
    // temporary table may bear the same name.
    sqlite::Statement list(db, "SELECT wr FROM pragma_table_list(?1) WHERE schema = 'main'");
    if (!list.Prepared() || !list.BindText(1, table) || list.Step() != SQLITE_ROW) return false;
    return sqlite3_column_int(list.Get(), 0) == 0;
}

// "ID" is the table's INTEGER PRIMARY KEY, the one name of its rowid.
bool HasRowIdAsId(sqlite3* db, const char* table) {
    if (!HasRowId(db, table)) return false;
    sqlite::Statement info(db, "SELECT name, type, pk FROM pragma_table_info(?1) WHERE pk > 0");
    if (!info.Prepared() || !info.BindText(1, table)) return false;
    int keys = 0;
    bool idIsKey = false;
    // pk is a column's place in the primary key, counted from 1. A key over two columns gives keys
    // = 2 and fails, whichever column comes last. The type must read INTEGER in full, since SQLite
    // makes no rowid alias of an INT PRIMARY KEY.
    while (info.Step() == SQLITE_ROW) {
        ++keys;
        idIsKey = info.Text(0).compare(QLatin1String(store::kFieldId), Qt::CaseInsensitive) == 0 &&
                  info.Text(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    return keys == 1 && idIsKey;
}

CatalogueResult CheckLayout(sqlite3* db, UnmarkedCatalogue unmarked) {
    {
        sqlite::Statement id(db, "PRAGMA application_id");
        if (!id.Prepared() || id.Step() != SQLITE_ROW) return CatalogueStatus::Unreadable;
        const int mark = sqlite3_column_int(id.Get(), 0);
        const bool accepted =
            mark == store::kApplicationId || (mark == 0 && unmarked == UnmarkedCatalogue::Accepted);
        if (!accepted) return CatalogueStatus::Foreign;
    }
    {
        sqlite::Statement version(db, "PRAGMA user_version");
        if (!version.Prepared() || version.Step() != SQLITE_ROW) return CatalogueStatus::Unreadable;
        const int value = sqlite3_column_int(version.Get(), 0);
        if (value > store::kUserVersion) return CatalogueStatus::TooNew;
        if (value < 0) return CatalogueStatus::BadVersion;
    }
    using namespace store;
    const bool tables =
        HasColumns(db, kChannelTable, {kFieldId, kFieldClassName}) &&
        HasColumns(db, kSectionTable, {kFieldId, kFieldClassName, kFieldChannelId}) &&
        HasColumns(db, kSiteTable,
                   {kFieldChannelId, kFieldSectionId, kFieldSiteName, kFieldAddress, kFieldClicks});
    if (!tables) return CatalogueStatus::NoCatalogue;
    // Every write finds its row by rowid, and a new channel's or section's "ID" is the row's
    // own number: tables without rowid, or an "ID" that is not the rowid, cannot be used.
    const bool usable = HasRowId(db, kSiteTable) && HasRowIdAsId(db, kChannelTable) &&
                        HasRowIdAsId(db, kSectionTable);
    return usable ? CatalogueStatus::Ok : CatalogueStatus::Unusable;
}

}  // namespace

CatalogueResult CheckCatalogueLayout(sqlite3* db, UnmarkedCatalogue unmarked) {
    // The statements read in one transaction where none is open: the file is locked and its
    // schema read once, not once per statement.
    const bool own = sqlite3_get_autocommit(db) != 0 &&
                     sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const CatalogueResult status = CheckLayout(db, unmarked);
    if (own) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return status;
}
