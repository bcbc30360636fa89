#pragma once

#include <QString>

// Our own string: the catalogue file could not be opened at start-up (%1: the file).
inline constexpr int IDS_CATALOGUE_UNAVAILABLE = 61450;

// The program's string table; empty for an id it does not hold.
QString LoadResString(int id);
