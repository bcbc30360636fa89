#pragma once

#include <QString>

class CAdoDatabase;

// The delivered starter catalogue, which a new user's catalogue begins as: its example
// channels, sections and sites make way for the user's own at the first import in the window.
namespace bookmarks {

// The installed starter catalogue (share/velqora/LinvexDB.mdb beside the program's bin/),
// unless another was set.
QString StarterCatalogueFile();
// The reference for the check below (tests); empty: the installed one. Setting it starts
// afresh, as a new window would.
void SetStarterCatalogueFile(const QString& path);

// True the first time it is called in the window (after SetStarterCatalogueFile): the
// question is asked once.
bool TakeStarterQuestion();

// The catalogue holds the starter catalogue's channels, sections and sites (names and
// addresses; click counts aside) and nothing else. False when either cannot be read.
bool HoldsOnlyTheStarter(CAdoDatabase& store, const QString& starterFile);

}  // namespace bookmarks
