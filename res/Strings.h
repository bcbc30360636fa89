#pragma once

#include <QString>

// The program's string table; empty for an id it does not hold.
QString LoadResString(int id);
