#include "find/QuickFindIndex.h"

#include <algorithm>
#include <QStringDecoder>
#include <bit>

#include "find/FoldedText.h"
#include "find/PinyinTable.h"

namespace {

// In the reading lists beside a name: a blank or a punctuation mark, which a spelling
// passes over. 0 (no readings) stands for a letter or digit that spells only itself.
constexpr quint16 kPassOver = 0xFFFF;
constexpr quint32 kDigitBit = 1u << 26;
// Longer words are looked for as text only.
constexpr int kLongestSpelling = 63;

quint32 LetterBit(char16_t c) {
    if (c >= u'a' && c <= u'z') return 1u << (c - u'a');
    if (c >= u'0' && c <= u'9') return kDigitBit;
    return 0;
}

bool Test(const std::vector<quint64>& bits, quint32 i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void Set(std::vector<quint64>& bits, quint32 i) { bits[i >> 6] |= quint64(1) << (i & 63); }

}  // namespace

// One folded word, ready to be spelled through the characters of a name: a set of
// positions in the word (bit p: the first p letters are spelled) steps from character to
// character. For each syllable and position, the positions it leads to are worked out once
// per word; bit L (the word's length) means the whole word is spelled.
class CQuickFindIndex::Word {
public:
    explicit Word(QStringView word) : m_word(word), m_length(int(word.size())) {
        m_spellable =
            m_length > 0 && m_length <= kLongestSpelling &&
            std::any_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
        if (!m_spellable) return;
        m_done = quint64(1) << m_length;
        for (int p = 0; p < m_length; ++p) {
            const char16_t c = word[p].unicode();
            if (c < 0x80) {
                m_ascii[c] |= quint64(1) << p;
                continue;
            }
            auto found = std::find_if(m_other.begin(), m_other.end(),
                                      [c](const auto& entry) { return entry.first == c; });
            if (found == m_other.end())
                m_other.push_back({c, quint64(1) << p});
            else
                found->second |= quint64(1) << p;
        }
        m_firstBit = LetterBit(word[0].unicode());
        const int syllables = pinyin::SyllableCount();
        m_steps.assign(std::size_t(syllables) * m_length, 0);
        for (int s = 0; s < syllables; ++s) {
            const QLatin1StringView syllable = pinyin::Syllable(s);
            for (int p = 0; p < m_length; ++p) m_steps[s * m_length + p] = Steps(syllable, p);
        }
    }

    bool Spellable() const { return m_spellable; }
    // False when the name cannot hold a spelling of the word (its first letter is neither
    // a reading's initial nor a letter of the name).
    bool MayMatch(quint32 initials) const { return !m_firstBit || (initials & m_firstBit); }

    bool Spells(const char16_t* name, const quint16* readings, qsizetype length) const {
        quint64 at = 1;
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = name[i];
            quint64 next = 0;
            if (c < 0x80) {
                next = (at & m_ascii[c]) << 1;
            } else {
                for (const auto& [unit, positions] : m_other)
                    if (unit == c) next = (at & positions) << 1;
            }
            const quint16 set = readings[i];
            if (set == kPassOver) {
                next |= at;
            } else if (set != pinyin::kNoReadings) {
                const std::span<const quint16> syllables = pinyin::Syllables(set);
                for (quint64 rest = at; rest; rest &= rest - 1) {
                    const int p = std::countr_zero(rest);
                    for (quint16 s : syllables) next |= m_steps[std::size_t(s) * m_length + p];
                }
            }
            if (next & m_done) return true;
            at = next | 1;
        }
        return false;
    }

private:
    static bool Same(char syllable, char16_t typed) {
        return syllable == typed || (syllable == 'v' && typed == u'u');
    }

    // Where spelling one character read as the syllable can lead from position p.
    quint64 Steps(QLatin1StringView syllable, int p) const {
        const int left = m_length - p;
        const int size = int(syllable.size());
        quint64 to = 0;
        if (!Same(syllable[0].toLatin1(), m_word[p].unicode())) return 0;
        to |= quint64(1) << (p + 1);  // the initial
        if (size >= 2 && syllable[1] == u'h' && left >= 2 && m_word[p + 1] == u'h' &&
            (syllable[0] == u'z' || syllable[0] == u'c' || syllable[0] == u's'))
            to |= quint64(1) << (p + 2);  // zh, ch, sh
        int same = 1;
        while (same < size && same < left &&
               Same(syllable[same].toLatin1(), m_word[p + same].unicode()))
            ++same;
        if (same == size) to |= quint64(1) << (p + size);  // the whole syllable
        if (same == left) to |= m_done;                    // the word ends inside it
        return to;
    }

    QStringView m_word;
    int m_length;
    bool m_spellable = false;
    quint64 m_done = 0;
    quint32 m_firstBit = 0;
    quint64 m_ascii[0x80] = {};
    std::vector<std::pair<char16_t, quint64>> m_other;
    std::vector<quint64> m_steps;
};

CQuickFindIndex::CQuickFindIndex() { Clear(); }

void CQuickFindIndex::Clear() {
    m_ids.clear();
    m_channelRefs.clear();
    m_sectionRefs.clear();
    m_clicks.clear();
    m_names.clear();
    m_foldedNames.clear();
    m_readings.clear();
    m_nameStarts.assign(1, 0);
    m_addresses.clear();
    m_foldedAddresses.clear();
    m_addressStarts.assign(1, 0);
    m_initials.clear();
    m_live.clear();
    m_order.clear();
    m_idTexts.clear();
    m_idRefs.clear();
}

void CQuickFindIndex::Reserve(qsizetype sites, qsizetype nameUnits, qsizetype addressUnits) {
    const std::size_t n = std::size_t(sites);
    m_ids.reserve(n);
    m_channelRefs.reserve(n);
    m_sectionRefs.reserve(n);
    m_clicks.reserve(n);
    m_nameStarts.reserve(n + 1);
    m_addressStarts.reserve(n + 1);
    m_initials.reserve(n);
    m_live.reserve(n / 64 + 1);
    m_order.reserve(n);
    m_names.reserve(nameUnits + sites);
    m_foldedNames.reserve(nameUnits + sites);
    m_readings.reserve(std::size_t(nameUnits + sites));
    m_addresses.reserve(addressUnits + sites);
    m_foldedAddresses.reserve(addressUnits + sites);
}

namespace {

constexpr quint32 kIdText = 0x80000000u;

// The number of a canonical decimal text that fits below kIdText, else -1.
template <typename Text>
qint64 CanonicalNumber(const Text& text) {
    if (text.isEmpty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return -1;
    qint64 value = 0;
    for (auto c : text) {
        const int digit = int(c) - '0';
        if (digit < 0 || digit > 9) return -1;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

void CQuickFindIndex::Squeeze() {
    m_ids.shrink_to_fit();
    m_channelRefs.shrink_to_fit();
    m_sectionRefs.shrink_to_fit();
    m_clicks.shrink_to_fit();
    m_names.squeeze();
    m_foldedNames.squeeze();
    m_readings.shrink_to_fit();
    m_nameStarts.shrink_to_fit();
    m_addresses.squeeze();
    m_foldedAddresses.squeeze();
    m_addressStarts.shrink_to_fit();
    m_initials.shrink_to_fit();
    m_live.shrink_to_fit();
    m_order.shrink_to_fit();
}

quint32 CQuickFindIndex::IdRef(QStringView text) {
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

quint32 CQuickFindIndex::IdRef(QByteArrayView text) {
    const qint64 number = CanonicalNumber(text);
    if (number >= 0) return quint32(number);
    return IdRef(QString::fromUtf8(text));
}

QString CQuickFindIndex::IdText(quint32 ref) const {
    return (ref & kIdText) ? m_idTexts[ref & ~kIdText] : QString::number(ref);
}

void CQuickFindIndex::AppendText(QStringView name, QStringView address) {
    const qsizetype at = m_names.size();
    m_names.append(name);
    m_names.append(QChar(0));
    find::AppendFolded(name, m_foldedNames);
    m_foldedNames.append(QChar(0));
    m_nameStarts.push_back(quint32(m_names.size()));
    m_addresses.append(address);
    m_addresses.append(QChar(0));
    find::AppendFolded(address, m_foldedAddresses);
    m_foldedAddresses.append(QChar(0));
    m_addressStarts.push_back(quint32(m_addresses.size()));
    AppendFoldedName(at);
}

void CQuickFindIndex::AppendUtf8(QString& to, QString& folded, QByteArrayView text) {
    const qsizetype at = to.size();
    // A UTF-8 text never has more UTF-16 units than bytes.
    if (to.capacity() < at + text.size() + 1) to.reserve((at + text.size() + 1) * 3 / 2);
    to.resize(at + text.size());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QChar* end = decoder.appendToBuffer(to.data() + at, text);
    to.truncate(end - to.constData());
    to.append(QChar(0));
    if (folded.capacity() < to.size()) folded.reserve(to.capacity());
    find::AppendFolded(QStringView(to).sliced(at), folded);
}

CQuickFindIndex::Slot CQuickFindIndex::AddUtf8(qint64 id, QByteArrayView channelId,
                                               QByteArrayView sectionId, QByteArrayView name,
                                               QByteArrayView address, int clicks) {
    const quint32 channelRef = IdRef(channelId);
    const quint32 sectionRef = IdRef(sectionId);
    const qsizetype at = m_names.size();
    AppendUtf8(m_names, m_foldedNames, name);
    m_nameStarts.push_back(quint32(m_names.size()));
    AppendUtf8(m_addresses, m_foldedAddresses, address);
    m_addressStarts.push_back(quint32(m_addresses.size()));
    AppendFoldedName(at);
    return AddSlot(id, channelRef, sectionRef, clicks);
}

void CQuickFindIndex::AppendFoldedName(qsizetype at) {
    // The readings of every character of the folded name that ends before the last NUL.
    const char16_t* folded = reinterpret_cast<const char16_t*>(m_foldedNames.constData());
    const qsizetype end = m_foldedNames.size() - 1;
    quint32 initials = 0;
    for (qsizetype i = at; i < end; ++i) {
        const char16_t c = folded[i];
        quint16 set = pinyin::kNoReadings;
        if (c < 0x80) {
            const quint32 bit = LetterBit(c);
            initials |= bit;
            if (!bit) set = kPassOver;
        } else {
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i + 1 < end && QChar::isLowSurrogate(folded[i + 1]))
                code = QChar::surrogateToUcs4(c, folded[i + 1]);
            set = pinyin::ReadingsOf(code);
            if (set != pinyin::kNoReadings)
                initials |= pinyin::Initials(set);
            else if (!QChar::isLetterOrNumber(code))
                set = kPassOver;
        }
        m_readings.push_back(set);
    }
    m_readings.push_back(kPassOver);  // the NUL after the name
    m_initials.push_back(initials);
}

CQuickFindIndex::Slot CQuickFindIndex::Add(const SiteView& site) {
    const quint32 channelRef = IdRef(site.channelId);
    const quint32 sectionRef = IdRef(site.sectionId);
    AppendText(site.name, site.address);
    return AddSlot(site.id, channelRef, sectionRef, site.clicks);
}

CQuickFindIndex::Slot CQuickFindIndex::AddSlot(qint64 id, quint32 channelRef, quint32 sectionRef,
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

void CQuickFindIndex::PlaceInOrder(Slot slot) {
    // The catalogue hands its sites most-clicked first: then a site goes to the end.
    const int clicks = m_clicks[slot];
    if (m_order.empty() || m_clicks[m_order.back()] >= clicks) {
        m_order.push_back(slot);
        return;
    }
    const auto place = std::upper_bound(m_order.begin(), m_order.end(), clicks,
                                        [this](int c, Slot s) { return c > m_clicks[s]; });
    m_order.insert(place, slot);
}

bool CQuickFindIndex::IsLive(Slot slot) const { return slot < m_ids.size() && Test(m_live, slot); }

QStringView CQuickFindIndex::Name(Slot slot) const {
    return QStringView(m_names).sliced(m_nameStarts[slot],
                                       m_nameStarts[slot + 1] - m_nameStarts[slot] - 1);
}

QStringView CQuickFindIndex::Address(Slot slot) const {
    return QStringView(m_addresses)
        .sliced(m_addressStarts[slot], m_addressStarts[slot + 1] - m_addressStarts[slot] - 1);
}

void CQuickFindIndex::SetText(Slot slot, QStringView name, QStringView address) {
    if (!IsLive(slot)) return;
    // The texts are laid out again around the changed one; the other slots' readings are
    // copied, not worked out anew.
    const QString oldNames = std::exchange(m_names, QString());
    const QString oldAddresses = std::exchange(m_addresses, QString());
    const std::vector<quint16> oldReadings = std::exchange(m_readings, {});
    const std::vector<quint32> oldNameStarts = std::exchange(m_nameStarts, {0});
    const std::vector<quint32> oldAddressStarts = std::exchange(m_addressStarts, {0});
    const QString oldFoldedNames = std::exchange(m_foldedNames, QString());
    const QString oldFoldedAddresses = std::exchange(m_foldedAddresses, QString());
    const std::vector<quint32> oldInitials = std::exchange(m_initials, {});
    m_names.reserve(oldNames.size() + name.size());
    m_foldedNames.reserve(oldNames.size() + name.size());
    m_readings.reserve(oldReadings.size() + std::size_t(name.size()));
    m_addresses.reserve(oldAddresses.size() + address.size());
    m_foldedAddresses.reserve(oldAddresses.size() + address.size());
    m_nameStarts.reserve(oldNameStarts.size());
    m_addressStarts.reserve(oldAddressStarts.size());
    m_initials.reserve(oldInitials.size());
    const std::size_t count = m_ids.size();
    for (Slot s = 0; s < count; ++s) {
        if (s == slot) {
            AppendText(name, address);
            continue;
        }
        const qsizetype nameAt = oldNameStarts[s];
        const qsizetype nameSize = oldNameStarts[s + 1] - nameAt;
        m_names.append(QStringView(oldNames).sliced(nameAt, nameSize));
        m_foldedNames.append(QStringView(oldFoldedNames).sliced(nameAt, nameSize));
        m_readings.insert(m_readings.end(), oldReadings.begin() + nameAt,
                          oldReadings.begin() + nameAt + nameSize);
        m_nameStarts.push_back(quint32(m_names.size()));
        const qsizetype addressAt = oldAddressStarts[s];
        const qsizetype addressSize = oldAddressStarts[s + 1] - addressAt;
        m_addresses.append(QStringView(oldAddresses).sliced(addressAt, addressSize));
        m_foldedAddresses.append(QStringView(oldFoldedAddresses).sliced(addressAt, addressSize));
        m_addressStarts.push_back(quint32(m_addresses.size()));
        m_initials.push_back(oldInitials[s]);
    }
}

void CQuickFindIndex::SetClicks(Slot slot, int clicks) {
    if (!IsLive(slot) || m_clicks[slot] == clicks) return;
    m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
    m_clicks[slot] = clicks;
    PlaceInOrder(slot);
}

void CQuickFindIndex::Remove(Slot slot) {
    if (!IsLive(slot)) return;
    m_live[slot >> 6] &= ~(quint64(1) << (slot & 63));
    m_order.erase(std::find(m_order.begin(), m_order.end(), slot));
}

qint64 CQuickFindIndex::FirstMatching(QStringView channelId, QStringView sectionId,
                                      QStringView name, QStringView address) const {
    const bool anySection = channelId.isEmpty() || sectionId.isEmpty();
    for (Slot slot : m_order) {
        if (Name(slot) != name || Address(slot) != address) continue;
        if (anySection || (ChannelId(slot) == channelId && SectionId(slot) == sectionId))
            return slot;
    }
    return -1;
}

std::vector<CQuickFindIndex::Slot> CQuickFindIndex::WithAddress(QStringView address) const {
    std::vector<Slot> found;
    for (Slot slot : m_order)
        if (Address(slot) == address) found.push_back(slot);
    return found;
}

void CQuickFindIndex::MatchSubstring(const QString& haystack, const std::vector<quint32>& starts,
                                     QStringView word, const Bits& candidates, Bits& hits) const {
    const QStringView text(haystack);
    Slot slot = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(word, from)) >= 0) {
        // The slot whose text holds the hit; the search goes on after that text.
        while (starts[slot + 1] <= from) ++slot;
        if (Test(candidates, slot)) Set(hits, slot);
        from = starts[slot + 1];
    }
}

std::vector<CQuickFindIndex::Slot> CQuickFindIndex::Find(QStringView text) const {
    const QString folded = find::Folded(text);
    QList<QStringView> words;
    for (QStringView word : QStringView(folded).split(u' ', Qt::SkipEmptyParts))
        for (QStringView part : word.split(QChar(0), Qt::SkipEmptyParts)) words.append(part);
    if (words.isEmpty() || m_order.empty()) return {};

    Bits candidates = m_live;
    const char16_t* names = reinterpret_cast<const char16_t*>(m_foldedNames.constData());
    for (QStringView typed : words) {
        Bits hits(candidates.size(), 0);
        MatchSubstring(m_foldedNames, m_nameStarts, typed, candidates, hits);
        MatchSubstring(m_foldedAddresses, m_addressStarts, typed, candidates, hits);
        const Word word(typed);
        if (word.Spellable()) {
            for (std::size_t w = 0; w < candidates.size(); ++w) {
                for (quint64 rest = candidates[w] & ~hits[w]; rest; rest &= rest - 1) {
                    const Slot slot = Slot(w * 64 + std::countr_zero(rest));
                    if (!word.MayMatch(m_initials[slot])) continue;
                    const quint32 at = m_nameStarts[slot];
                    if (word.Spells(names + at, m_readings.data() + at,
                                    m_nameStarts[slot + 1] - 1 - at))
                        hits[w] |= quint64(1) << (slot & 63);
                }
            }
        }
        candidates = std::move(hits);
    }

    std::vector<Slot> found;
    for (Slot slot : m_order)
        if (Test(candidates, slot)) found.push_back(slot);
    return found;
}

qsizetype CQuickFindIndex::MemoryBytes() const {
    const auto bytes = [](const auto& v) { return qsizetype(v.capacity() * sizeof(v[0])); };
    return bytes(m_ids) + bytes(m_channelRefs) + bytes(m_sectionRefs) + bytes(m_clicks) +
           (m_names.capacity() + m_foldedNames.capacity() + m_addresses.capacity() +
            m_foldedAddresses.capacity()) *
               2 +
           bytes(m_readings) + bytes(m_nameStarts) + bytes(m_addressStarts) + bytes(m_initials) +
           bytes(m_live) + bytes(m_order);
}
