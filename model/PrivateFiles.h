#pragma once

#include <QString>

// The user's data is the user's alone: the folders the program makes for it are 0700 and
// its new files 0600, whatever the umask. What exists already keeps its mode.

// Makes folder and every missing folder above it, each new one 0700; true when folder is
// a folder afterwards.
bool MakePrivateFolder(const QString& folder);

// Makes an empty file of mode 0600 (and its missing folders, 0700) where there is nothing;
// never follows or replaces what is there. True when path names a regular file afterwards.
bool MakePrivateFile(const QString& path);

// Gives an existing file mode 0600.
bool SetPrivateMode(const QString& path);
