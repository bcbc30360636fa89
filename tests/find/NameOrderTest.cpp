// Names by one alphabet: Chinese by pinyin, Latin by itself without regard to case.
#include <gtest/gtest.h>

#include <QStringList>

#include "find/NameOrder.h"

namespace {

QStringList Sorted(const QStringList& names) {
    QStringList sorted;
    for (int at : find::NameOrder().SortedPositions(names)) sorted.append(names.at(at));
    return sorted;
}

TEST(NameOrder, ChineseAndLatinNamesShareOneAlphabet) {
    const QStringList names = {"Apple", "百度", "Bing", "淘宝", "知乎",
                               "Zoom",  "阿里", "雅虎", "Yahoo"};
    // "yahoo" before "yahu", "ali" before "apple".
    EXPECT_EQ(Sorted(names), (QStringList{"阿里", "Apple", "百度", "Bing", "淘宝", "Yahoo", "雅虎",
                                          "知乎", "Zoom"}));
}

TEST(NameOrder, KeysAndTies) {
    const struct {
        const char* name;
        const char* key;
    } keys[] = {
        {"百度", "baidu"},
        {"ＢＩＮＧ 网站", "bing wangzhan"},  // full-width Latin as half-width, any case
        {"长安", "changan"},                 // the first reading in alphabetical order
        {"123 网", "123 wang"},
        {"𠀀x", "hex"},  // a character beyond the BMP, by its reading
        {"★", "★"},      // no reading: itself
    };
    for (const auto& k : keys)
        EXPECT_EQ(find::NameSortKey(QString::fromUtf8(k.name)), QString::fromUtf8(k.key)) << k.name;

    // Same letters: the collation decides, and the same name keeps its place.
    const QStringList names = {"apple", "Apple", "apple"};
    const find::NameOrder order;
    EXPECT_NE(order.Compare("apple", "Apple"), 0);
    EXPECT_EQ(order.Compare("apple", "apple"), 0);
    const QList<int> positions = order.SortedPositions(names);
    EXPECT_LT(positions.indexOf(0), positions.indexOf(2));
    EXPECT_LT(order.Compare("百度", "Bing"), 0);
    EXPECT_GT(order.Compare("知乎", "Yahoo"), 0);
}

}  // namespace
