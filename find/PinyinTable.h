#pragma once

#include <QLatin1StringView>
#include <QtGlobal>
#include <span>

// The Mandarin readings of Chinese characters, compiled in from Unicode's Unihan data:
// toneless syllables in lower-case letters, "v" standing for ü. Each character maps to one
// reading list; characters with the same readings share it.
namespace pinyin {

// A reading list; 0 is the empty one.
using ReadingSet = quint16;
inline constexpr ReadingSet kNoReadings = 0;

ReadingSet ReadingsOf(char32_t code);
// The syllable numbers of a list, in alphabetical order of the syllables.
std::span<const quint16> Syllables(ReadingSet set);
// Bit n set when a reading of the list starts with the letter 'a' + n.
quint32 Initials(ReadingSet set);

int SyllableCount();
QLatin1StringView Syllable(int number);

}  // namespace pinyin
