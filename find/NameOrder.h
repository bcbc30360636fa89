#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>
#include <QStringView>

// Names in one alphabet, as contact lists and input methods order them: a Chinese character
// by its pinyin (the first of its readings in the quick find's table), a Latin letter by
// itself without regard to case or width; names that come out the same go by the Chinese
// collation.
namespace find {

// The letters a name sorts by ("百度" as "baidu", "Ｂing" as "bing").
QString NameSortKey(QStringView name);

class NameOrder {
public:
    NameOrder();
    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(const QString& a, const QString& b) const;
    // The order of the names by which `names` would be sorted (stable for equal names).
    QList<int> SortedPositions(const QStringList& names) const;

private:
    QCollator m_collator;
};

}  // namespace find
