#include "find/QuickFindIndex.h"

#include <algorithm>
#include <bit>

#include "find/ByteSearch.h"
#include "find/FoldedText.h"
#include "find/PinyinTable.h"
#include "find/SplitWork.h"

namespace {

// In the reading lists beside a name: a blank or a punctuation mark, which a spelling
// passes over. 0 (no readings) stands for a letter or digit that spells only itself.
constexpr quint16 kPassOver = 0xFFFF;
// The letters take bits 0 to 25, so the ten digits share this one: it says that some digit is
// present, not which.
constexpr quint32 kDigitBit = 1u << 26;
// Longer words are looked for as text only.
constexpr int kLongestSpelling = 63;

// Expects a folded character: a capital gives 0, as does anything outside a-z and 0-9.
quint32 LetterBit(char16_t c) {
    if (c >= u'a' && c <= u'z') return 1u << (c - u'a');
    if (c >= u'0' && c <= u'9') return kDigitBit;
    return 0;
}

// Slot 70 is bit 6 of word 1. Neither helper checks the range, so the caller must know that the
// bit set reaches i.
bool Test(const std::vector<quint64>& bits, quint32 i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void Set(std::vector<quint64>& bits, quint32 i) { bits[i >> 6] |= quint64(1) << (i & 63); }

}  // namespace

// One folded word, ready to be spelled through the characters of a name: a set of
// positions in the word (bit p: the first p letters are spelled) steps from character to
// character. For each syllable and position, the positions it leads to are worked out once
// per word; bit L (the word's length) means the whole word is spelled.
class QuickFindIndex::Word {
public:
    // Keeps only a view of the text, which must outlive this object. A word without a letter a-z,
    // such as a number, is not spellable and is looked for as text only.
    explicit Word(QStringView word) : m_word(word), m_length(int(word.size())) {
        m_spellable =
            m_length > 0 && m_length <= kLongestSpelling &&
            std::any_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
        if (!m_spellable) return;
        // With at most 63 letters this bit still fits in 64: a word of 3 letters is done at bit 3.
        m_done = quint64(1) << m_length;
        for (int p = 0; p < m_length; ++p) {
            const char16_t c = word[p].unicode();
            if (c < 0x80) {
                // One mask per character of the word, holding each place where it stands: in
                // "aba", 'a' has bits 0 and 2.
                m_ascii[c] |= quint64(1) << p;
                continue;
            }
            // Other characters are few in a word, so a short list searched from the front takes
            // the place of a table.
            auto found = std::find_if(m_other.begin(), m_other.end(),
                                      [c](const auto& entry) { return entry.first == c; });
            if (found == m_other.end())
                m_other.push_back({c, quint64(1) << p});
            else
                found->second |= quint64(1) << p;
        }
        // Stays 0 when the word starts with something other than a letter or digit; MayMatch then
        // lets every name through to the full test.
        m_firstBit = LetterBit(word[0].unicode());
        const int syllables = pinyin::SyllableCount();
        // One row per syllable, one column per position, so that Spells only looks up and never
        // compares letters.
        m_steps.assign(std::size_t(syllables) * m_length, 0);
        for (int s = 0; s < syllables; ++s) {
            const QLatin1StringView syllable = pinyin::Syllable(s);
            for (int p = 0; p < m_length; ++p) m_steps[s * m_length + p] = Steps(syllable, p);
        }
    }

    // Must be true before Spells is called: the step table is left empty for a word that is not
    // spellable.
    bool Spellable() const { return m_spellable; }
    // False when the name cannot hold a spelling of the word (its first letter is neither
    // a reading's initial nor a letter of the name).
    bool MayMatch(quint32 initials) const { return !m_firstBit || (initials & m_firstBit); }

    // Follows all ways of spelling at once. For "bj" and two characters read bei and jing: bit 0
    // is set at the start, bei leads from 0 to 1 by its initial, and jing leads from 1 to 2, the
    // length of the word, so the answer is true.
    bool Spells(const char16_t* name, const quint16* readings, qsizetype length) const {
        quint64 at = 1;
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = name[i];
            quint64 next = 0;
            if (c < 0x80) {
                // A character typed as itself moves each position where it is expected on by one.
                next = (at & m_ascii[c]) << 1;
            } else {
                for (const auto& [unit, positions] : m_other)
                    if (unit == c) next = (at & positions) << 1;
            }
            // The readings add to what the literal character allowed, so one word may mix typed
            // characters with spelled ones.
            const quint16 set = readings[i];
            if (set == kPassOver) {
                next |= at;
            } else if (set != pinyin::kNoReadings) {
                const std::span<const quint16> syllables = pinyin::Syllables(set);
                // Visits the set positions from the lowest up, clearing one bit each round.
                for (quint64 rest = at; rest; rest &= rest - 1) {
                    const int p = std::countr_zero(rest);
                    for (quint16 s : syllables) next |= m_steps[std::size_t(s) * m_length + p];
                }
            }
            // Tested after each character, since the spelling may end anywhere in the name.
            if (next & m_done) return true;
            // Bit 0 is put back so that a spelling can start at any later character; without it
            // only the beginning of a name would match.
            at = next | 1;
        }
        return false;
    }

private:
    // A 'v' in the syllable table is met by a typed 'v' or 'u', so "lu" also spells "lv"; a typed
    // 'v' does not stand for a 'u' in the table.
    static bool Same(char syllable, char16_t typed) {
        return syllable == typed || (syllable == 'v' && typed == u'u');
    }

    // Where spelling one character read as the syllable can lead from position p.
    quint64 Steps(QLatin1StringView syllable, int p) const {
        // For "zhong" at the start of "zhongguo" the result has bits 1 (z), 2 (zh) and 5 (the
        // whole syllable). For the word "zho" it has bits 1, 2 and 3, the last because the word
        // ends inside the syllable.
        const int left = m_length - p;
        const int size = int(syllable.size());
        quint64 to = 0;
        if (!Same(syllable[0].toLatin1(), m_word[p].unicode())) return 0;
        // p is below the length, so this is at most the done bit and the shift stays within 64
        // bits.
        to |= quint64(1) << (p + 1);  // the initial
        if (size >= 2 && syllable[1] == u'h' && left >= 2 && m_word[p + 1] == u'h' &&
            (syllable[0] == u'z' || syllable[0] == u'c' || syllable[0] == u's'))
            to |= quint64(1) << (p + 2);  // zh, ch, sh
        // The first letter has been compared above. The count stops at the shorter of the syllable
        // and the rest of the word, so neither is read past its end.
        int same = 1;
        while (same < size && same < left &&
               Same(syllable[same].toLatin1(), m_word[p + same].unicode()))
            ++same;
        if (same == size) to |= quint64(1) << (p + size);  // the whole syllable
        if (same == left) to |= m_done;                    // the word ends inside it
        return to;
    }

    // A view, not a copy; Steps reads it while the constructor fills the table.
    QStringView m_word;
    int m_length;
    bool m_spellable = false;
    quint64 m_done = 0;
    quint32 m_firstBit = 0;
    quint64 m_ascii[0x80] = {};
    // Characters from 0x80 up, each with its positions. Surrogate halves are entries of their own.
    std::vector<std::pair<char16_t, quint64>> m_other;
    // Indexed by syllable * m_length + position.
    std::vector<quint64> m_steps;
};

QuickFindIndex::QuickFindIndex() { Clear(); }

void QuickFindIndex::Clear() {
    m_ids.clear();
    m_channelRefs.clear();
    m_sectionRefs.clear();
    m_clicks.clear();
    m_names.clear();
    m_foldedNames.clear();
    m_readings.clear();
    m_nameStarts.clear();
    m_nameStarts.push_back(0);
    m_addresses.clear();
    m_addressStarts.clear();
    m_addressStarts.push_back(0);
    m_nameBytes.clear();
    m_nameByteStarts.clear();
    m_nameByteStarts.push_back(0);
    m_addressBytes.clear();
    m_addressByteStarts.clear();
    m_addressByteStarts.push_back(0);
    m_initials.clear();
    m_live.clear();
    m_order.clear();
    m_idTexts.clear();
    m_idRefs.clear();
    m_bLoading = false;
}

namespace {

// Marks a ref as an index into the ID texts. Plain numbers have at most nine digits, so they stay
// below this bit and the two kinds cannot collide.
constexpr quint32 kIdText = 0x80000000u;

int Unit(QChar c) { return c.unicode(); }
// Goes through uchar so that a byte from 0x80 up is not negative where char is signed.
int Unit(char c) { return uchar(c); }

// The number of a canonical decimal text that fits below kIdText, else -1.
template <typename Text>
qint64 CanonicalNumber(const Text& text) {
    // A leading zero is refused because the number must give back the same text: "7" becomes 7,
    // while "07" stays text. A lone "0" is a number.
    if (text.isEmpty() || text.size() > 9 || (text.size() > 1 && Unit(text[0]) == '0')) return -1;
    qint64 value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digit = Unit(text[i]) - '0';
        if (digit < 0 || digit > 9) return -1;
        value = value * 10 + digit;
    }
    return value;
}

// Decodes UTF-8 into out, which has room for as many units as the text has bytes; -1 for
// a text that is not valid UTF-8.
qsizetype DecodeUtf8(QByteArrayView in, char16_t* out) {
    // Checks as it goes and stops at the first bad sequence, so on -1 the units already written
    // are of no use. No NUL is added.
    const auto* p = reinterpret_cast<const uchar*>(in.data());
    const uchar* const end = p + in.size();
    char16_t* o = out;
    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            // Runs of ASCII, the most of every address, unit for unit.
            do *o++ = *p++;
            while (p < end && *p < 0x80);
            continue;
        }
        char32_t code;
        int more;
        // 0xC0 and 0xC1 could only begin an overlong form of an ASCII character, so two-byte leads
        // start at 0xC2.
        if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
            code = lead & 0x1F;
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            more = 3;
        } else {
            return -1;
        }
        // The lead and all its following bytes must be there: with two bytes left, a three-byte
        // sequence is refused before anything past the end is read.
        if (end - p <= more) return -1;
        // Each following byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return -1;
            code = (code << 6) | (p[k] & 0x3F);
        }
        // Refuses overlong forms, codes past the end of Unicode and lone surrogates.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return -1;
        p += more + 1;
        // A surrogate pair takes two units but comes from four bytes, so the room reckoned by
        // bytes still suffices.
        if (code >= 0x10000) {
            *o++ = QChar::highSurrogate(code);
            *o++ = QChar::lowSurrogate(code);
        } else {
            *o++ = char16_t(code);
        }
    }
    return o - out;
}

// Appends the UTF-8 text to the units, decoded.
void AppendUtf8(FlatArray<char16_t>& units, QByteArrayView text) {
    const std::size_t at = units.size();
    // A byte makes at most one unit.
    qsizetype decoded = DecodeUtf8(text, units.Extend(std::size_t(text.size())));
    if (decoded < 0) {
        // Not valid UTF-8: decoded as the rest of the program decodes it.
        const QString lenient = QString::fromUtf8(text);
        units.Truncate(at);
        units.Append(reinterpret_cast<const char16_t*>(lenient.constData()),
                     std::size_t(lenient.size()));
        decoded = lenient.size();
    }
    units.Truncate(at + std::size_t(decoded));
}

// One code point in UTF-8; a lone surrogate as the three bytes of its code point.
inline void PutUtf8(uchar*& o, char32_t code) {
    if (code < 0x80) {
        *o++ = uchar(code);
    } else if (code < 0x800) {
        *o++ = uchar(0xC0 | (code >> 6));
        *o++ = uchar(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *o++ = uchar(0xE0 | (code >> 12));
        *o++ = uchar(0x80 | ((code >> 6) & 0x3F));
        *o++ = uchar(0x80 | (code & 0x3F));
    } else {
        *o++ = uchar(0xF0 | (code >> 18));
        *o++ = uchar(0x80 | ((code >> 12) & 0x3F));
        *o++ = uchar(0x80 | ((code >> 6) & 0x3F));
        *o++ = uchar(0x80 | (code & 0x3F));
    }
}

// Appends UTF-16 units, each taken through `unit` first, as UTF-8.
template <typename Unit>
void AppendAsUtf8(const char16_t* units, std::size_t n, Unit unit, FlatArray<char>& bytes) {
    // A unit makes at most three bytes; a pair of them four.
    char* const begin = bytes.Extend(3 * n);
    auto* o = reinterpret_cast<uchar*>(begin);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = unit(units[i]);
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(unit(units[i + 1])))
            code = QChar::surrogateToUcs4(c, unit(units[++i]));
        PutUtf8(o, code);
    }
    bytes.Truncate(bytes.size() - 3 * n + std::size_t(reinterpret_cast<char*>(o) - begin));
}

char16_t Same(char16_t c) { return c; }

bool HasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!QChar::isSurrogate(c)) continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            return true;
    }
    return false;
}

// Any byte from 0x80 up leaves its top bit in the sum. Empty text counts as ASCII.
bool IsAscii(QByteArrayView text) {
    uchar any = 0;
    for (char c : text) any |= uchar(c);
    return any < 0x80;
}

// ASCII text as units and as folded bytes, where folding only lowers the case of letters;
// each followed by its NUL.
void AppendAscii(QByteArrayView text, FlatArray<char16_t>& units, FlatArray<char>& folded) {
    const std::size_t size = std::size_t(text.size());
    const auto* from = reinterpret_cast<const uchar*>(text.data());
    char16_t* to = units.Extend(size + 1);
    char* lowered = folded.Extend(size + 1);
    for (std::size_t i = 0; i < size; ++i) {
        const uchar c = from[i];
        to[i] = c;
        lowered[i] = char(c + (uchar(c - 'A') < 26 ? 0x20 : 0));
    }
    to[size] = 0;
    lowered[size] = 0;
}

void AppendUtf16(FlatArray<char16_t>& units, QStringView text) {
    units.Append(reinterpret_cast<const char16_t*>(text.data()), std::size_t(text.size()));
}

// A list of slots with their click counts, most-clicked first, equal counts in slot order:
// two passes of a stable radix sort over the count turned into an ascending key.
void SortByClicks(std::vector<quint32>& order, const FlatArray<int>& clicks) {
    std::vector<quint64> keys(order.size());
    std::vector<quint64> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const quint32 descending = ~(quint32(clicks[order[i]]) ^ 0x80000000u);
        keys[i] = (quint64(descending) << 32) | order[i];
    }
    std::vector<std::size_t> counts(0x10000);
    for (int shift : {32, 48}) {
        std::fill(counts.begin(), counts.end(), 0);
        for (quint64 key : keys) ++counts[(key >> shift) & 0xFFFF];
        std::size_t total = 0;
        for (std::size_t& count : counts) total += std::exchange(count, total);
        for (quint64 key : keys) sorted[counts[(key >> shift) & 0xFFFF]++] = key;
        keys.swap(sorted);
    }
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = quint32(keys[i]);
}

}  // namespace

void QuickFindIndex::BeginLoad() {
    Clear();
    m_bLoading = true;
}

void QuickFindIndex::EndLoad() {
    m_bLoading = false;
    SortByClicks(m_order, m_clicks);
    m_ids.shrink_to_fit();
    m_channelRefs.shrink_to_fit();
    m_sectionRefs.shrink_to_fit();
    m_clicks.shrink_to_fit();
    m_names.shrink_to_fit();
    m_foldedNames.shrink_to_fit();
    m_readings.shrink_to_fit();
    m_nameStarts.shrink_to_fit();
    m_addresses.shrink_to_fit();
    m_addressStarts.shrink_to_fit();
    m_nameBytes.shrink_to_fit();
    m_nameByteStarts.shrink_to_fit();
    m_addressBytes.shrink_to_fit();
    m_addressByteStarts.shrink_to_fit();
    m_initials.shrink_to_fit();
    m_live.shrink_to_fit();
    m_order.shrink_to_fit();
}

quint32 QuickFindIndex::IdRef(QStringView text) {
    const qint64 number = CanonicalNumber(text);
    if (number >= 0) return quint32(number);
    const QString key = text.toString();
    auto found = m_idRefs.constFind(key);
    if (found != m_idRefs.constEnd()) return found.value();
    const quint32 ref = quint32(m_idTexts.size()) | kIdText;
    m_idTexts.append(key);
    m_idRefs.insert(key, ref);
    return ref;
}

quint32 QuickFindIndex::IdRef(QByteArrayView text) {
    const qint64 number = CanonicalNumber(text);
    if (number >= 0) return quint32(number);
    return IdRef(QString::fromUtf8(text));
}

QString QuickFindIndex::IdText(quint32 ref) const {
    return (ref & kIdText) ? m_idTexts[ref & ~kIdText] : QString::number(ref);
}

void QuickFindIndex::AppendText(QStringView name, QStringView address) {
    const std::size_t nameAt = m_names.size();
    AppendUtf16(m_names, name);
    FinishName(nameAt);
    const std::size_t addressAt = m_addresses.size();
    AppendUtf16(m_addresses, address);
    FinishAddress(addressAt);
}

QuickFindIndex::Slot QuickFindIndex::AddUtf8(qint64 id, QByteArrayView channelId,
                                             QByteArrayView sectionId, QByteArrayView name,
                                             QByteArrayView address, int clicks) {
    const Slot slot = Slot(m_ids.size());
    AddNameUtf8(name);
    AddSiteUtf8(id, channelId, sectionId, address, clicks);
    return slot;
}

void QuickFindIndex::AddNameUtf8(QByteArrayView name) {
    const std::size_t at = m_names.size();
    AppendUtf8(m_names, name);
    FinishName(at);
}

void QuickFindIndex::AddSiteUtf8(qint64 id, QByteArrayView channelId, QByteArrayView sectionId,
                                 QByteArrayView address, int clicks) {
    const quint32 channelRef = IdRef(channelId);
    const quint32 sectionRef = IdRef(sectionId);
    if (IsAscii(address)) {
        // Most addresses.
        AppendAscii(address, m_addresses, m_addressBytes);
        m_addressStarts.push_back(quint32(m_addresses.size()));
        m_addressByteStarts.push_back(quint32(m_addressBytes.size()));
    } else {
        const std::size_t at = m_addresses.size();
        AppendUtf8(m_addresses, address);
        FinishAddress(at);
    }
    AddSlot(id, channelRef, sectionRef, clicks);
}

void QuickFindIndex::FinishName(std::size_t at) {
    // The name from `at` to the end: its NUL, its folded text, the readings of every
    // character of the folded text, and the folded text in UTF-8, all in one pass.
    const std::size_t end = m_names.size();
    m_names.push_back(0);
    // The folded names and the readings line up with the names: they gain the same room.
    const std::size_t length = end - at;
    const char16_t* name = m_names.data() + at;
    char16_t* folded = m_foldedNames.Extend(length + 1);
    quint16* readings = m_readings.Extend(length + 1);
    // A unit makes at most three bytes, a pair of them four.
    char* const bytes = m_nameBytes.Extend(3 * length + 1);
    uchar* o = reinterpret_cast<uchar*>(bytes);
    quint32 initials = 0;
    bool pairEnd = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = find::FoldUnit(name[i]);
        folded[i] = c;
        quint16 set = pinyin::kNoReadings;
        if (c < 0x80) {
            *o++ = uchar(c);
            const quint32 bit = LetterBit(c);
            initials |= bit;
            if (!bit) set = kPassOver;
        } else {
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(name[i + 1]))
                code = QChar::surrogateToUcs4(c, name[i + 1]);
            if (!std::exchange(pairEnd, code >= 0x10000)) PutUtf8(o, code);
            set = pinyin::ReadingsOf(code);
            if (set != pinyin::kNoReadings)
                initials |= pinyin::Initials(set);
            else if (!QChar::isLetterOrNumber(code))
                set = kPassOver;
        }
        readings[i] = set;
    }
    *o++ = 0;
    m_nameBytes.Truncate(m_nameBytes.size() - (3 * length + 1) +
                         std::size_t(reinterpret_cast<char*>(o) - bytes));
    folded[length] = 0;
    readings[length] = kPassOver;
    m_initials.push_back(initials);
    m_nameStarts.push_back(quint32(m_names.size()));
    m_nameByteStarts.push_back(quint32(m_nameBytes.size()));
}

void QuickFindIndex::FinishAddress(std::size_t at) {
    const std::size_t end = m_addresses.size();
    m_addresses.push_back(0);
    const std::size_t length = end - at;
    AppendAsUtf8(
        m_addresses.data() + at, length, [](char16_t c) { return find::FoldUnit(c); },
        m_addressBytes);
    m_addressBytes.push_back(0);
    m_addressStarts.push_back(quint32(m_addresses.size()));
    m_addressByteStarts.push_back(quint32(m_addressBytes.size()));
}

QuickFindIndex::Slot QuickFindIndex::Add(const SiteView& site) {
    const quint32 channelRef = IdRef(site.channelId);
    const quint32 sectionRef = IdRef(site.sectionId);
    AppendText(site.name, site.address);
    return AddSlot(site.id, channelRef, sectionRef, site.clicks);
}

QuickFindIndex::Slot QuickFindIndex::AddSlot(qint64 id, quint32 channelRef, quint32 sectionRef,
                                             int clicks) {
    const Slot slot = Slot(m_ids.size());
    m_ids.push_back(id);
    m_channelRefs.push_back(channelRef);
    m_sectionRefs.push_back(sectionRef);
    m_clicks.push_back(clicks);
    if (m_live.size() * 64 <= slot) m_live.push_back(0);
    Set(m_live, slot);
    PlaceInOrder(slot);
    return slot;
}

void QuickFindIndex::PlaceInOrder(Slot slot) {
    // The catalogue hands its sites most-clicked first: then a site goes to the end.
    const int clicks = m_clicks[slot];
    if (m_bLoading || m_order.empty() || m_clicks[m_order.back()] >= clicks) {
        m_order.push_back(slot);
        return;
    }
    const auto place = std::upper_bound(m_order.begin(), m_order.end(), clicks,
                                        [this](int c, Slot s) { return c > m_clicks[s]; });
    m_order.insert(place, slot);
}

bool QuickFindIndex::IsLive(Slot slot) const { return slot < m_ids.size() && Test(m_live, slot); }

QStringView QuickFindIndex::Name(Slot slot) const {
    return QStringView(m_names.data() + m_nameStarts[slot],
                       m_nameStarts[slot + 1] - m_nameStarts[slot] - 1);
}

QStringView QuickFindIndex::Address(Slot slot) const {
    return QStringView(m_addresses.data() + m_addressStarts[slot],
                       m_addressStarts[slot + 1] - m_addressStarts[slot] - 1);
}

void QuickFindIndex::SetText(Slot slot, QStringView name, QStringView address) {
    if (!IsLive(slot)) return;
    // The texts are laid out again around the changed one; the other slots' folded texts
    // and readings are copied, not worked out anew.
    const FlatArray<char16_t> names = std::exchange(m_names, {});
    const FlatArray<char16_t> foldedNames = std::exchange(m_foldedNames, {});
    const FlatArray<quint16> readings = std::exchange(m_readings, {});
    const FlatArray<quint32> nameStarts = std::exchange(m_nameStarts, {});
    const FlatArray<quint32> initials = std::exchange(m_initials, {});
    const FlatArray<char16_t> addresses = std::exchange(m_addresses, {});
    const FlatArray<quint32> addressStarts = std::exchange(m_addressStarts, {});
    const FlatArray<char> nameBytes = std::exchange(m_nameBytes, {});
    const FlatArray<quint32> nameByteStarts = std::exchange(m_nameByteStarts, {});
    const FlatArray<char> addressBytes = std::exchange(m_addressBytes, {});
    const FlatArray<quint32> addressByteStarts = std::exchange(m_addressByteStarts, {});
    m_nameStarts.push_back(0);
    m_addressStarts.push_back(0);
    m_nameByteStarts.push_back(0);
    m_addressByteStarts.push_back(0);
    m_names.reserve(names.size() + std::size_t(name.size()));
    m_foldedNames.reserve(m_names.capacity());
    m_readings.reserve(m_names.capacity());
    m_nameStarts.reserve(nameStarts.size());
    m_initials.reserve(initials.size());
    m_addresses.reserve(addresses.size() + std::size_t(address.size()));
    m_addressStarts.reserve(addressStarts.size());
    m_nameBytes.reserve(nameBytes.size() + 3 * std::size_t(name.size()));
    m_nameByteStarts.reserve(nameByteStarts.size());
    m_addressBytes.reserve(addressBytes.size() + 3 * std::size_t(address.size()));
    m_addressByteStarts.reserve(addressByteStarts.size());
    const auto copy = [](const auto& from, auto& to, std::size_t begin, std::size_t end) {
        to.Append(from.data() + begin, end - begin);
    };
    const std::size_t count = m_ids.size();
    for (Slot s = 0; s < count; ++s) {
        if (s == slot) {
            AppendText(name, address);
            continue;
        }
        copy(names, m_names, nameStarts[s], nameStarts[s + 1]);
        copy(foldedNames, m_foldedNames, nameStarts[s], nameStarts[s + 1]);
        copy(readings, m_readings, nameStarts[s], nameStarts[s + 1]);
        m_nameStarts.push_back(quint32(m_names.size()));
        m_initials.push_back(initials[s]);
        copy(addresses, m_addresses, addressStarts[s], addressStarts[s + 1]);
        m_addressStarts.push_back(quint32(m_addresses.size()));
        copy(nameBytes, m_nameBytes, nameByteStarts[s], nameByteStarts[s + 1]);
        m_nameByteStarts.push_back(quint32(m_nameBytes.size()));
        copy(addressBytes, m_addressBytes, addressByteStarts[s], addressByteStarts[s + 1]);
        m_addressByteStarts.push_back(quint32(m_addressBytes.size()));
    }
}

void QuickFindIndex::SetClicks(Slot slot, int clicks) {
    if (!IsLive(slot) || m_clicks[slot] == clicks) return;
    m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
    m_clicks[slot] = clicks;
    PlaceInOrder(slot);
}

void QuickFindIndex::Remove(Slot slot) {
    if (!IsLive(slot)) return;
    m_live[slot >> 6] &= ~(quint64(1) << (slot & 63));
    m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
}

qint64 QuickFindIndex::FirstMatching(QStringView channelId, QStringView sectionId, QStringView name,
                                     QStringView address) const {
    const bool anySection = channelId.isEmpty() || sectionId.isEmpty();
    for (Slot slot : m_order) {
        if (Name(slot) != name || Address(slot) != address) continue;
        if (anySection || (ChannelId(slot) == channelId && SectionId(slot) == sectionId))
            return slot;
    }
    return -1;
}

std::vector<QuickFindIndex::Slot> QuickFindIndex::WithAddress(QStringView address) const {
    std::vector<Slot> found;
    for (Slot slot : m_order)
        if (Address(slot) == address) found.push_back(slot);
    return found;
}

namespace {

// Marks the candidates among slots [first, last) whose text holds the word: texts one after
// another, each followed by a NUL, text k from starts[k] on. The word holds no NUL, so a hit
// lies inside one text; the search goes on after that text.
void MatchBytes(const FlatArray<char>& texts, const FlatArray<quint32>& starts,
                const ByteSearch& word, const std::vector<quint64>& candidates,
                std::vector<quint64>& hits, std::size_t first, std::size_t last) {
    const char* const begin = texts.data();
    const quint32* const start = starts.data();
    const char* const end = begin + start[last];
    std::size_t slot = first;
    for (const char* p = begin + start[first]; (p = word.Find(p, end)) != end;) {
        const auto at = quint32(p - begin);
        if (start[slot + 1] <= at) {
            // The next hit is often near, sometimes far: steps that double, then halving.
            std::size_t low = slot + 1;
            std::size_t step = 1;
            std::size_t high = low + 1;
            while (high < last && start[high] <= at) {
                low = high;
                step *= 2;
                high = low + step;
            }
            high = std::min(high, last);
            slot = std::size_t(std::upper_bound(start + low, start + high, at) - start) - 1;
        }
        if (Test(candidates, quint32(slot))) Set(hits, quint32(slot));
        p = begin + start[slot + 1];
    }
}

// A piece of a find's work over the slots or the list order: large enough to be worth a
// thread of its own (some 32,000 sites, a few hundred microseconds of scanning).
constexpr std::size_t kLeastSlotsApart = 1 << 15;

}  // namespace

void QuickFindIndex::MatchText(QStringView word, const Bits& candidates, Bits& hits,
                               std::size_t first, std::size_t last) const {
    if (first >= last) return;
    if (!HasLoneSurrogate(word)) {
        FlatArray<char> utf8;
        AppendAsUtf8(reinterpret_cast<const char16_t*>(word.data()), std::size_t(word.size()), Same,
                     utf8);
        const ByteSearch search(std::string_view(utf8.data(), utf8.size()));
        MatchBytes(m_nameBytes, m_nameByteStarts, search, candidates, hits, first, last);
        MatchBytes(m_addressBytes, m_addressByteStarts, search, candidates, hits, first, last);
        return;
    }
    // Half a surrogate pair has no UTF-8 of its own: the folded texts unit by unit.
    for (std::size_t w = first / 64; w * 64 < last; ++w) {
        for (quint64 rest = candidates[w]; rest; rest &= rest - 1) {
            const Slot slot = Slot(w * 64 + std::countr_zero(rest));
            const quint32 at = m_nameStarts[slot];
            const QStringView name(m_foldedNames.data() + at, m_nameStarts[slot + 1] - 1 - at);
            if (name.contains(word) || find::Folded(Address(slot)).contains(word))
                hits[w] |= quint64(1) << (slot & 63);
        }
    }
}

std::vector<QuickFindIndex::Slot> QuickFindIndex::Find(QStringView text) const {
    return FindWords(text, true);
}

std::vector<QuickFindIndex::Slot> QuickFindIndex::FindText(QStringView text) const {
    return FindWords(text, false);
}

std::vector<QuickFindIndex::Slot> QuickFindIndex::FindWords(QStringView text,
                                                            bool byReadings) const {
    const QString folded = find::Folded(text);
    QList<QStringView> words;
    for (QStringView word : QStringView(folded).split(u' ', Qt::SkipEmptyParts))
        for (QStringView part : word.split(QChar(0), Qt::SkipEmptyParts)) words.append(part);
    if (words.isEmpty() || m_order.empty()) return {};

    // The slots are cut into pieces of whole words of bits, each piece's hits written by one
    // thread alone; a large catalogue is searched on several cores at once.
    const std::size_t slotCount = m_ids.size();
    const std::size_t pieces = find::PieceCount(slotCount, kLeastSlotsApart);
    Bits candidates = m_live;
    const char16_t* names = m_foldedNames.data();
    for (QStringView typed : words) {
        Bits hits(candidates.size(), 0);
        const Word word(typed);
        const bool spell = byReadings && word.Spellable();
        find::SplitWork(
            slotCount, pieces, 64, [&](std::size_t, std::size_t first, std::size_t last) {
                MatchText(typed, candidates, hits, first, last);
                if (!spell) return;
                for (std::size_t w = first / 64; w * 64 < last; ++w) {
                    for (quint64 rest = candidates[w] & ~hits[w]; rest; rest &= rest - 1) {
                        const Slot slot = Slot(w * 64 + std::countr_zero(rest));
                        if (!word.MayMatch(m_initials[slot])) continue;
                        const quint32 at = m_nameStarts[slot];
                        if (word.Spells(names + at, m_readings.data() + at,
                                        m_nameStarts[slot + 1] - 1 - at))
                            hits[w] |= quint64(1) << (slot & 63);
                    }
                }
            });
        candidates = std::move(hits);
    }

    // The found slots in list order, each piece of the order on its own, then joined.
    std::vector<std::vector<Slot>> parts(pieces);
    find::SplitWork(m_order.size(), pieces, 1,
                    [&](std::size_t piece, std::size_t first, std::size_t last) {
                        std::vector<Slot>& part = parts[piece];
                        for (std::size_t i = first; i < last; ++i)
                            if (Test(candidates, m_order[i])) part.push_back(m_order[i]);
                    });
    if (pieces == 1) return std::move(parts[0]);
    std::size_t total = 0;
    for (const std::vector<Slot>& part : parts) total += part.size();
    std::vector<Slot> found;
    found.reserve(total);
    for (const std::vector<Slot>& part : parts) found.insert(found.end(), part.begin(), part.end());
    return found;
}

qsizetype QuickFindIndex::MemoryBytes() const {
    const auto bytes = [](const auto& v) { return qsizetype(v.capacity() * sizeof(v[0])); };
    return bytes(m_ids) + bytes(m_channelRefs) + bytes(m_sectionRefs) + bytes(m_clicks) +
           bytes(m_names) + bytes(m_foldedNames) + bytes(m_addresses) + bytes(m_readings) +
           bytes(m_nameStarts) + bytes(m_addressStarts) + bytes(m_nameBytes) +
           bytes(m_nameByteStarts) + bytes(m_addressBytes) + bytes(m_addressByteStarts) +
           bytes(m_initials) + bytes(m_live) + bytes(m_order);
}
