#pragma once

#include "model/Result.h"

struct sqlite3;

// What a file, or a connection, is to this program; the store and the whole-file work
// (backup, restore, imports) tell a catalogue of ours from anything else in one way.
enum class CatalogueStatus {
    Ok,
    // A file that is no catalogue of ours.
    Missing,      // nothing there
    NotAFile,     // a folder or a special file
    Unreadable,   // cannot be read
    InUse,        // a journal beside it: open elsewhere, or left in the middle of a change
    NotDatabase,  // not an SQLite file (text, empty, cut short)
    Damaged,      // an SQLite file that fails its check
    Foreign,      // another program's database
    TooNew,       // a catalogue of a newer layout than this program reads
    BadVersion,   // ours by its mark, with a layout number no program of ours writes
    Unusable,     // the tables are there but built so that this program cannot work on them
    NoCatalogue,  // ours by its mark, but without the three tables and their columns
    // The operation itself.
    SameFile,      // the other file is the catalogue itself under another name
    SourceFailed,  // the catalogue could not be read
    WriteFailed,   // the new file could not be written or put in place
};

// A catalogue operation done, or the status that stopped it. The store words no text: the
// caller tells the user, naming the file or the command.
using CatalogueResult = Result<CatalogueStatus>;

// Whether a database without the program's mark (application_id 0) may pass: the store
// opens the user's own catalogue even when it was made by hand from the table layout;
// a file brought in from outside must carry the mark.
enum class UnmarkedCatalogue { Accepted, Refused };

// The catalogue's layout on an open connection: marked as ours (or unmarked, where that
// is accepted), of a layout this program reads, with the three tables and the columns
// the program uses. Reads only.
CatalogueResult CheckCatalogueLayout(sqlite3* db, UnmarkedCatalogue unmarked);
