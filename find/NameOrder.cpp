/*
 * Turns names into keys of pinyin and folded letters and orders them by key, then by the collator
 * on the original names where keys are equal. Compare makes both keys on every call, while
 * SortedPositions makes each once and sorts positions, so the names themselves are not moved.
 */
#include "find/NameOrder.h"

#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

#include "find/FoldedText.h"
#include "find/PinyinTable.h"

namespace find {

QString NameSortKey(QStringView name) {
    QString key;
    key.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        char32_t code = c.unicode();
        qsizetype units = 1;
        // A surrogate pair is looked up as one character; a lone surrogate goes through as a
        // single unit.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name[i + 1]);
            units = 2;
        }
        const pinyin::ReadingSet readings = pinyin::ReadingsOf(code);
        const std::span<const quint16> syllables = pinyin::Syllables(readings);
        if (readings != pinyin::kNoReadings && !syllables.empty()) {
            key += pinyin::Syllable(syllables.front());
        } else {
            for (qsizetype u = 0; u < units; ++u) key += QChar(FoldUnit(name[i + u].unicode()));
        }
        // Steps over the low surrogate of a pair; the loop adds the other one.
        i += units - 1;
    }
    return key;
}

NameOrder::NameOrder() : m_collator(QLocale(QLocale::Chinese, QLocale::China)) {}

int NameOrder::Compare(const QString& a, const QString& b) const {
    const int byKey = NameSortKey(a).compare(NameSortKey(b));
    return byKey != 0 ? byKey : m_collator.compare(a, b);
}

QList<int> NameOrder::SortedPositions(const QStringList& names) const {
    // Each key made once, not once per comparison.
    std::vector<QString> keys;
    keys.reserve(names.size());
    for (const QString& name : names) keys.push_back(NameSortKey(name));
    // Holds indexes into names, in sorted order: "百度", "Apple" have the keys "baidu", "apple" and
    // give 1, 0.
    QList<int> positions(names.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int byKey = keys[a].compare(keys[b]);
        if (byKey != 0) return byKey < 0;
        return m_collator.compare(names[a], names[b]) < 0;
    });
    return positions;
}

}  // namespace find
