/*
 * Expands the text definitions into one compile-time table, which serves look-up by number through
 * a hash and iteration in written order.
 */
#include "res/Strings.h"

#include <QHash>

namespace {

constexpr TextEntry kTable[] = {
#define LINVEX_TEXT(id, number, text) {number, #id, text},
#include "res/Texts.def"
#undef LINVEX_TEXT
};

// Compares each pair once at compile time; with a repeated number, the later text would silently
// replace the earlier one in the hash.
constexpr bool NumbersAreDistinct() {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        for (std::size_t j = i + 1; j < std::size(kTable); ++j)
            if (kTable[i].number == kTable[j].number) return false;
    return true;
}
static_assert(NumbersAreDistinct(), "two texts of res/Texts.def share a number");

}  // namespace

QString LoadResString(int id) {
    // Made once, on the first look-up; a QString handed out shares the table's.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> made;
        made.reserve(qsizetype(std::size(kTable)));
        for (const TextEntry& entry : kTable)
            made.insert(entry.number, QString::fromUtf8(entry.text));
        return made;
    }();
    return texts.value(id);
}

std::span<const TextEntry> TextTable() { return kTable; }
