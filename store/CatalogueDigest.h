#pragma once

#include <QByteArray>
#include <QString>

class CAdoDatabase;
struct sqlite3;

// A hash of what a catalogue holds: every row of the three tables in the order of their
// rows, each value with its type. Two files with the same channels, sections and sites
// give the same hash, whatever their headers and page layout. Empty when the catalogue
// cannot be read.
QByteArray CatalogueDigest(CAdoDatabase* store);
// The same of a catalogue file, read through a read-only connection of its own.
QByteArray CatalogueFileDigest(const QString& path);
// The same of a catalogue file open in db (a file engine's connection).
QByteArray CatalogueDigestOf(sqlite3* db);
