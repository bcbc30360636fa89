#pragma once

#include <QList>
#include <QString>

#include "model/SiteRecord.h"

struct sqlite3;

// The whole catalogue as rows, for moving it between a file and a server. A null text
// stands for NULL.
struct CatalogueRows {
    struct Category {
        qint64 id;
        QString name;
        QString channelId;  // sections only
    };
    using Site = SiteRow;  // its click count decimal digits, or null
    QList<Category> channels;
    QList<Category> sections;
    QList<Site> sites;
};

// The rows of a catalogue file (a checked one, open read-only); a count kept as a text is
// read as the program reads any count. False when the file could not be read to its end.
bool ReadCatalogueRows(sqlite3* db, CatalogueRows& rows);
// Writes rows into an empty catalogue file made from the schema, in one transaction.
bool WriteCatalogueRows(sqlite3* db, const CatalogueRows& rows);
