/*
 * Moves a whole catalogue between an SQLite file and lists in memory. Reading takes channels,
 * sections and sites in turn, each with its own statement; writing inserts them in the same order
 * inside one transaction. Both directions keep NULL apart from an empty text by way of a null
 * QString, so the difference survives a round trip.
 */
#include "store/CatalogueRows.h"

#include "store/AdoDatabase.h"
#include "store/SqliteHandle.h"

using sqlite::Statement;

// Earlier contents of rows are dropped first. On false, rows may hold the part read before the
// failure and must not be used as a catalogue.
bool ReadCatalogueRows(sqlite3* db, CatalogueRows& rows) {
    rows = {};
    const auto text = [](const Statement& stmt, int column) {
        return sqlite3_column_type(stmt.Get(), column) == SQLITE_NULL ? QString()
                                                                      : stmt.Text(column);
    };
    // Starting from an error makes a statement that failed to prepare count as a failed read,
    // since its loop never sets rc. An empty table gives SQLITE_DONE on the first step and passes.
    // The value is set again before each statement, or the SQLITE_DONE of the one before would
    // hide a failure.
    int rc = SQLITE_ERROR;
    Statement channels(db, R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")");
    while (channels && (rc = channels.Step()) == SQLITE_ROW)
        rows.channels.append({sqlite3_column_int64(channels.Get(), 0), text(channels, 1), {}});
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_ERROR;
    Statement sections(db, R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")");
    while (sections && (rc = sections.Step()) == SQLITE_ROW)
        rows.sections.append(
            {sqlite3_column_int64(sections.Get(), 0), text(sections, 1), text(sections, 2)});
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_ERROR;
    // Rowids are not kept in the rows, only their order: writing inserts the sites in list order
    // and lets SQLite number them anew.
    Statement sites(db, R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" )"
                        R"(FROM "网址大全" ORDER BY rowid)");
    while (sites && (rc = sites.Step()) == SQLITE_ROW) {
        // The server's count is a number: a text is read as the program reads any count.
        const QString clicks = sqlite3_column_type(sites.Get(), 4) == SQLITE_NULL
                                   ? QString()
                                   : QString::number(TextToInt(sites.Text(4)));
        rows.sites.append({.name = text(sites, 2),
                           .address = text(sites, 3),
                           .channelId = text(sites, 0),
                           .sectionId = text(sites, 1),
                           .clicks = clicks});
    }
    return rc == SQLITE_DONE;
}

// Needs a connection with no transaction open, as BEGIN fails inside another one.
bool WriteCatalogueRows(sqlite3* db, const CatalogueRows& rows) {
    const auto bind = [](Statement& stmt, int index, const QString& text) {
        return text.isNull() ? sqlite3_bind_null(stmt.Get(), index) == SQLITE_OK
                             : stmt.BindText(index, text);
    };
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement channel(db, R"(INSERT INTO "一级类" ("ID", "类名") VALUES (?1, ?2))");
    Statement section(db, R"(INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (?1, ?2, ?3))");
    // Clicks are bound as text and cast, so "42" is stored as the integer 42, while a null count
    // stays NULL.
    Statement site(db,
                   R"(INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") )"
                   R"(VALUES (?1, ?2, ?3, ?4, CAST(?5 AS INTEGER)))");
    bool ok = channel.Prepared() && section.Prepared() && site.Prepared();
    for (const CatalogueRows::Category& c : rows.channels) {
        // Once ok is false the && chain stops at its first term, so later rows are neither bound
        // nor inserted.
        ok = ok && sqlite3_bind_int64(channel.Get(), 1, c.id) == SQLITE_OK &&
             bind(channel, 2, c.name) && channel.Step() == SQLITE_DONE;
        // A statement that has been stepped must be reset before it takes new bindings. The reset
        // keeps the old ones, but every parameter is bound again for each row.
        sqlite3_reset(channel.Get());
    }
    for (const CatalogueRows::Category& c : rows.sections) {
        ok = ok && sqlite3_bind_int64(section.Get(), 1, c.id) == SQLITE_OK &&
             bind(section, 2, c.name) && bind(section, 3, c.channelId) &&
             section.Step() == SQLITE_DONE;
        sqlite3_reset(section.Get());
    }
    for (const CatalogueRows::Site& s : rows.sites) {
        ok = ok && bind(site, 1, s.channelId) && bind(site, 2, s.sectionId) &&
             bind(site, 3, s.name) && bind(site, 4, s.address) && bind(site, 5, s.clicks) &&
             site.Step() == SQLITE_DONE;
        sqlite3_reset(site.Get());
    }
    // The statements are finalized before the transaction ends, so none is still in use at COMMIT
    // or ROLLBACK.
    channel.Finalize();
    section.Finalize();
    site.Finalize();
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // This also covers a COMMIT that failed and left the transaction open. If SQLite has already
    // rolled back by itself, the call only returns an error, which is ignored.
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}
