#pragma once

#include <QString>
#include <span>

// The ids of the program's texts, one constant per line of the table (res/Texts.def).
#define LINVEX_TEXT(id, number, text) inline constexpr int id = number;
#include "res/Texts.def"
#undef LINVEX_TEXT

// The text of an id; empty for an id the table does not hold.
QString LoadResString(int id);

// One line of the table: its number, the id's name as written, the text in UTF-8.
struct TextEntry {
    int number;
    const char* name;
    const char* text;
};
// The whole table in its written order, for the build's writers of the desktop files and for
// the checks that go over every text.
std::span<const TextEntry> TextTable();
