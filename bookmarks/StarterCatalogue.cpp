/*
 * Tells whether a catalogue still holds exactly the rows of the starter file, and keeps track of
 * whether the question about it was already taken. Starter and catalogue are both turned into text
 * rows of the same form, then sorted and compared. The path override and the asked flag are shared
 * by the whole process, and setting the path also resets the flag.
 */
#include "bookmarks/StarterCatalogue.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <vector>

#include "store/CatalogueSnapshot.h"
#include "store/EverySite.h"

#ifndef LINVEX_STARTER_FROM_BIN
// Relative to the folder of the running program; a build can define another place.
#define LINVEX_STARTER_FROM_BIN "../share/velqora"
#endif

namespace bookmarks {

namespace {

QString& StarterOverride() {
    static QString path;
    return path;
}

bool& StarterAsked() {
    static bool asked = false;
    return asked;
}

// The starter's rows: "channel", "channel|section" and "channel|section|name|address".
bool ReadStarter(const QString& path, QStringList& rows) {
    const QFileInfo info(path);
    // The installed file is small; anything else is not the starter.
    if (!info.isFile() || info.size() > (qint64(16) << 20)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle to release; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    // The inner joins drop sections and sites whose parent is not there. Ids are cast to text to
    // match the parent columns.
    for (const char* sql : {
             R"(SELECT "类名" FROM "一级类")",
             R"(SELECT c."类名" || '|' || s."类名" FROM "二级类" s JOIN "一级类" c
                ON CAST(c."ID" AS TEXT) = s."一级ID")",
             R"(SELECT c."类名" || '|' || s."类名" || '|' || w."网站名称" || '|' || w."网址"
                FROM "网址大全" w JOIN "一级类" c ON CAST(c."ID" AS TEXT) = w."一级ID"
                JOIN "二级类" s ON CAST(s."ID" AS TEXT) = w."二级ID")",
         }) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0)));
        // The loop also ends on an error; only SQLITE_DONE means that every row was read.
        ok = rc == SQLITE_DONE;
        sqlite3_finalize(statement);
        if (!ok) break;
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

QString StarterCatalogueFile() {
    if (!StarterOverride().isEmpty()) return StarterOverride();
    return QDir(QCoreApplication::applicationDirPath() + u'/' +
                QStringLiteral(LINVEX_STARTER_FROM_BIN))
        .absoluteFilePath(QStringLiteral("LinvexDB.mdb"));
}

void SetStarterCatalogueFile(const QString& path) {
    StarterOverride() = path;
    StarterAsked() = false;
}

// True on the first call and false afterwards, until SetStarterCatalogueFile resets the flag.
bool TakeStarterQuestion() {
    const bool first = !StarterAsked();
    StarterAsked() = true;
    return first;
}

// A starter or catalogue that cannot be read gives false, the same answer as a catalogue that
// differs.
bool HoldsOnlyTheStarter(CAdoDatabase& store, const QString& starterFile) {
    QStringList starter;
    if (!ReadStarter(starterFile, starter)) return false;
    std::vector<CatalogueSnapshot::Channel> channels;
    if (!CatalogueSnapshot::ReadCategories(store, channels)) return false;
    QStringList rows;
    QHash<QString, QString> sectionOf;  // "channel-id section-id" -> "channel|section"
    for (const CatalogueSnapshot::Channel& channel : channels) {
        rows.append(channel.name);
        for (const CatalogueSnapshot::Section& section : channel.sections) {
            rows.append(channel.name + u'|' + section.name);
            // The space keeps id pairs apart: channel 1 with section 23 and channel 12 with
            // section 3 would otherwise both be "123".
            sectionOf.insert(QString::number(channel.id) + u' ' + QString::number(section.id),
                             rows.back());
        }
    }
    // A catalogue far larger than the starter is not it: the read stops counting there.
    bool other = false;
    const bool read = ReadEverySite(store, [&](const SiteRowView& site) {
        // The callback returns nothing to end the read, so later sites are merely skipped.
        if (other) return;
        const auto place = sectionOf.constFind(QString::fromUtf8(site.channelId) + u' ' +
                                               QString::fromUtf8(site.sectionId));
        // A site outside the known sections has no counterpart in the starter. With 10 starter
        // rows, the first site met once 11 are gathered settles it.
        if (place == sectionOf.cend() || rows.size() > starter.size()) {
            other = true;
            return;
        }
        rows.append(*place + u'|' + QString::fromUtf8(site.name) + u'|' +
                    QString::fromUtf8(site.address));
    });
    if (!read || other) return false;
    // Sorting makes the reading order irrelevant but keeps duplicates, so a site held twice does
    // not equal one held once.
    rows.sort();
    starter.sort();
    return rows == starter;
}

}  // namespace bookmarks
