#pragma once

#include <QDateTime>
#include <QString>
#include <atomic>
#include <mutex>

#include "store/CatalogueCheck.h"

class CAdoDatabase;

// Whole-catalogue work: telling a catalogue file of this program from any other file,
// taking a backup, bringing one back. A backup is always a catalogue file; the catalogue it
// is taken from, and the one a restore replaces, is the store's on its engine (a file or a
// server) or a file of its own. Nothing here ever leaves a damaged catalogue: a backup is
// made from one consistent snapshot, under a temporary name, and checked before it is
// renamed into place; a restore checks a private copy of the chosen file before anything
// is replaced, and replaces the catalogue in one transaction.

// Removes what a backup or a restore cut off by a crash or a kill left in folder beside
// fileName: files of the program's own temporary naming for that name (with their
// journals), last changed before olderThan and open in no process. The store does this
// when it opens the catalogue, a backup before it writes into a folder.
void RemoveLeftovers(const QString& folder, const QString& fileName, const QDateTime& olderThan);
// When the running program started: what is older was left by an earlier run.
QDateTime ProgramStart();

// Checks a file for a catalogue of this program: read-only, on a private copy, so that
// the file itself is never touched (no journal of it is ever replayed).
CatalogueResult CheckCatalogueFile(const QString& path);

// Writes a complete, consistent copy of the catalogue at databasePath to targetPath,
// replacing a file there. Reads through the store's engine when it works on that
// catalogue (a file engine on that file; a server's catalogue stands in for the program
// folder's file), else through a connection of its own on the file; a change left half
// done by a crash is rolled back first, as any reader of the catalogue does.
// A backup made in a worker thread gives up when stop is set: the check of the copy is
// cut short and the unfinished copy removed (no file is put in place).
CatalogueResult BackupCatalogue(CAdoDatabase* store, const QString& databasePath,
                                const QString& targetPath, const std::atomic<bool>* stop = nullptr);

// The program's whole-catalogue work one at a time: a worker thread that backs the catalogue
// up holds this for its run, and a restore waits for it (the restore holds it too).
std::recursive_mutex& WholeCatalogueWork();

// Replaces the catalogue at databasePath with the catalogue in sourcePath, after checking
// a private copy of it. With the store's engine working on that catalogue (its file, or a
// server) the copy goes into the live connection in one transaction, which reads the
// restored data at once; otherwise the store is closed, the old file's journals removed
// and the checked copy renamed into place. On any failure the catalogue is left as it was.
CatalogueResult RestoreCatalogue(CAdoDatabase* store, const QString& databasePath,
                                 const QString& sourcePath);
