#pragma once

#include <QString>

// The key shown beside a menu item ("\tF2"), for the items whose command a key also runs;
// empty for the others.
QString MenuKeyText(int commandId);
