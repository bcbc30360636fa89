#pragma once

#include <QString>

#include "store/CatalogueFile.h"  // CataloguePath

// The program folder, with a trailing "/": LINVEX_HOME when set; else the executable's
// folder when it holds a "Database" folder (the build tree, a portable copy); else the
// per-user data folder ($XDG_DATA_HOME/Velqora/), seeded once with the delivered catalogue.
QString ProgramFolder();

// Makes the user's own catalogue in dataFolder (with its trailing "/") from the delivered
// file, when there is none yet: the folders it makes are 0700, the copy 0600 whatever the
// delivered file's mode. A catalogue that is there already is left as it is.
void SeedCatalogue(const QString& dataFolder, const QString& delivered);
