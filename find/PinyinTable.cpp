/*
 * Looks up readings in compiled-in tables: a character's code gives a list number, which leads to
 * the list's syllable numbers and initials, and a syllable number to its letters.
 */
#include "find/PinyinTable.h"

#include <algorithm>

namespace pinyin {
namespace {
#include "PinyinData.inc"
}  // namespace

ReadingSet ReadingsOf(char32_t code) {
    if (code >= kDenseFirst && code <= kDenseLast) return kDenseSets[code - kDenseFirst];
    const auto* end = std::end(kSparseCodes);
    // Needs kSparseCodes in ascending order.
    const auto* found = std::lower_bound(std::begin(kSparseCodes), end, code);
    if (found == end || *found != code) return kNoReadings;
    return kSparseSets[found - std::begin(kSparseCodes)];
}

std::span<const quint16> Syllables(ReadingSet set) {
    // A list ends where the next one starts, so the last list needs a start entry after it.
    return {kSetSyllables + kSetStart[set], kSetSyllables + kSetStart[set + 1]};
}

quint32 Initials(ReadingSet set) { return kSetInitials[set]; }

int SyllableCount() { return kSyllableCount; }

QLatin1StringView Syllable(int number) {
    return QLatin1StringView(kSyllableText + kSyllableStart[number],
                             kSyllableStart[number + 1] - kSyllableStart[number]);
}

}  // namespace pinyin
