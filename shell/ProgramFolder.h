#pragma once

#include <QString>

#include "store/CatalogueFile.h"  // CataloguePath

// The program folder, with a trailing "/": LINVEX_HOME when set; else the executable's
// folder when it holds a "Database" folder (the build tree, a portable copy); else the
// per-user data folder ($XDG_DATA_HOME/Velqora/), seeded once with the delivered catalogue.
QString ProgramFolder();
