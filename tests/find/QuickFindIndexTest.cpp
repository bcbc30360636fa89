// The quick-find index on its own: matching by text and by reading, the list order, and
// the index after each kind of change.
#include <gtest/gtest.h>

#include <QStringList>

#include "find/PinyinTable.h"
#include "find/QuickFindIndex.h"
#include "tests/support/Fixtures.h"

namespace {

struct Row {
    const char* name;
    const char* address;
    int clicks;
};

// Most-clicked first, as the catalogue hands them over.
const Row kSites[] = {
    {"百度", "https://www.baidu.com/", 50},           {"新浪网", "http://www.sina.com.cn/", 40},
    {"长安汽车", "http://www.changan.com.cn/", 30},   {"中国银行", "www.boc.cn", 20},
    {"ＢＡＩＤＵ 搜索", "http://s.example.net/", 10}, {"QQ音乐", "https://y.qq.com/", 5},
    {"GitHub Docs", "https://docs.github.com/", 3},   {"绿色软件", "http://lvse.example.org/", 1},
};

void Fill(QuickFindIndex& index) {
    qint64 id = 1;
    for (const Row& row : kSites) {
        const QString name = QString::fromUtf8(row.name);
        const QString address = QString::fromUtf8(row.address);
        index.Add({id++, u"1", u"2", name, address, row.clicks});
    }
}

QStringList Names(const QuickFindIndex& index, const std::vector<QuickFindIndex::Slot>& found) {
    QStringList names;
    for (QuickFindIndex::Slot slot : found) names.append(index.Name(slot).toString());
    return names;
}

QStringList Found(const QuickFindIndex& index, const char* text) {
    return Names(index, index.Find(QString::fromUtf8(text)));
}

QStringList List(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list.append(QString::fromUtf8(name));
    return list;
}

struct Case {
    const char* typed;
    std::initializer_list<const char*> found;
};

class QuickFindIndexTest : public testing::Test {
protected:
    void SetUp() override { Fill(m_index); }
    QuickFindIndex m_index;
};

TEST_F(QuickFindIndexTest, FindsByTextAndByReadingMostClickedFirst) {
    const Case cases[] = {
        // Text in the name or the address, case and width folded both ways.
        {"度", {"百度"}},
        {"baidu", {"百度", "ＢＡＩＤＵ 搜索"}},
        {"BaiDu", {"百度", "ＢＡＩＤＵ 搜索"}},
        {"ｂａｉｄｕ", {"百度", "ＢＡＩＤＵ 搜索"}},
        {"com.cn", {"新浪网", "长安汽车"}},
        {"EXAMPLE", {"ＢＡＩＤＵ 搜索", "绿色软件"}},
        // Whole syllables, the last cut short, initials, from any character on.
        {"xinlang", {"新浪网"}},
        {"xinlangwang", {"新浪网"}},
        {"xinl", {"新浪网"}},
        {"xl", {"新浪网"}},
        {"langw", {"新浪网"}},
        {"lw", {"新浪网"}},
        {"bdu", {"百度"}},
        {"guoyinh", {"中国银行"}},
        {"zgyh", {"中国银行"}},
        {"zhgyh", {"中国银行"}},
        // Several readings: any of them spells the character.
        {"changan", {"长安汽车"}},
        {"zhangan", {"长安汽车"}},
        {"zaqc", {"长安汽车"}},
        {"yinhang", {"中国银行"}},
        {"yinxing", {"中国银行"}},
        {"yinyue", {"QQ音乐"}},
        {"yinle", {"QQ音乐"}},
        // Latin letters spell themselves; blanks are passed over; ü typed as v or u.
        {"qqyy", {"QQ音乐"}},
        {"baidus", {"ＢＡＩＤＵ 搜索"}},
        {"githubdocs", {"GitHub Docs"}},
        {"luse", {"绿色软件"}},
        {"lsrj", {"绿色软件"}},
        // All words must match.
        {"sina 新浪", {"新浪网"}},
        {"bd 百", {"百度"}},
        {"baidu　搜", {"ＢＡＩＤＵ 搜索"}},  // an ideographic space parts words too
        {"baidu sina", {}},
        // What must not match: a letter that starts no reading, a spelling that skips
        // a character, a syllable cut short before the end.
        {"ad", {}},
        {"xw", {}},
        {"xinlanw", {}},
        {"qqyinyueq", {}},
        {"  ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(m_index, c.typed), List(c.found)) << "typed: " << c.typed;
}

TEST_F(QuickFindIndexTest, ReadingTableComesFromUnihan) {
    // 长 has both readings; 绿 is read lü, written lv; U+20000 lies beyond the BMP.
    QStringList readings;
    for (quint16 s : pinyin::Syllables(pinyin::ReadingsOf(U'长')))
        readings.append(QString(pinyin::Syllable(s)));
    EXPECT_EQ(readings, (QStringList{"chang", "zhang"}));
    readings.clear();
    for (quint16 s : pinyin::Syllables(pinyin::ReadingsOf(U'绿')))
        readings.append(QString(pinyin::Syllable(s)));
    EXPECT_TRUE(readings.contains("lv"));
    ASSERT_NE(pinyin::ReadingsOf(U'\U00020000'), pinyin::kNoReadings);
    EXPECT_EQ(pinyin::Syllable(pinyin::Syllables(pinyin::ReadingsOf(U'\U00020000'))[0]), "he");
    EXPECT_EQ(pinyin::ReadingsOf(U'a'), pinyin::kNoReadings);
    EXPECT_GT(pinyin::SyllableCount(), 390);
}

TEST_F(QuickFindIndexTest, KeepsInStepWithEveryChange) {
    // A new site with more clicks than the others goes first.
    const auto added = m_index.Add({99, u"3", u"4", u"网易", u"http://www.163.com/", 60});
    EXPECT_EQ(Found(m_index, "wy"), List({"网易"}));
    EXPECT_EQ(m_index.Order().front(), added);
    EXPECT_EQ(m_index.ChannelId(added), u"3");
    EXPECT_EQ(m_index.SectionId(added), u"4");
    EXPECT_EQ(m_index.Id(added), 99);

    // A new name and address: found by the new ones only; the others are untouched.
    const auto sina = m_index.Find(u"新浪网").front();
    m_index.SetText(sina, u"搜狐", u"http://www.sohu.com/");
    EXPECT_EQ(Found(m_index, "xinlang"), List({}));
    EXPECT_EQ(Found(m_index, "souhu"), List({"搜狐"}));
    EXPECT_EQ(Found(m_index, "sohu.com"), List({"搜狐"}));
    EXPECT_EQ(Found(m_index, "zhangan"), List({"长安汽车"}));
    EXPECT_EQ(m_index.Clicks(sina), 40);

    // A click count that grows moves the site ahead of those it passed.
    const auto music = m_index.Find(u"qqyy").front();
    m_index.SetClicks(music, 30);
    EXPECT_EQ(Found(m_index, "com"),
              List({"网易", "百度", "搜狐", "长安汽车", "QQ音乐", "GitHub Docs"}));

    // A removed site is found no more; its slot's neighbours keep their numbers.
    m_index.Remove(sina);
    EXPECT_FALSE(m_index.IsLive(sina));
    EXPECT_EQ(Found(m_index, "souhu"), List({}));
    EXPECT_EQ(m_index.Name(music), u"QQ音乐");
    EXPECT_EQ(m_index.Count(), qsizetype(std::size(kSites)));
}

TEST_F(QuickFindIndexTest, LooksUpSitesAsTheStoreSelectsThem) {
    m_index.Add({20, u"7", u"8", u"百度", u"https://www.baidu.com/", 80});
    // Without IDs: the most-clicked site with that name and address anywhere.
    const qint64 anywhere = m_index.FirstMatching(u"", u"", u"百度", u"https://www.baidu.com/");
    ASSERT_GE(anywhere, 0);
    EXPECT_EQ(m_index.Id(QuickFindIndex::Slot(anywhere)), 20);
    const qint64 inSection = m_index.FirstMatching(u"1", u"2", u"百度", u"https://www.baidu.com/");
    ASSERT_GE(inSection, 0);
    EXPECT_EQ(m_index.Id(QuickFindIndex::Slot(inSection)), 1);
    EXPECT_EQ(m_index.FirstMatching(u"1", u"2", u"百度", u"https://baidu.com/"), -1);
    EXPECT_EQ(m_index.WithAddress(u"https://www.baidu.com/").size(), 2u);
}

TEST_F(QuickFindIndexTest, EqualClickCountsKeepTheOrderTheyCameIn) {
    QuickFindIndex index;
    index.Add({1, u"1", u"1", u"甲网", u"a", 5});
    index.Add({2, u"1", u"1", u"乙网", u"b", 5});
    index.Add({3, u"1", u"1", u"丙网", u"c", 5});
    index.Add({4, u"1", u"1", u"丁网", u"d", 7});
    EXPECT_EQ(Found(index, "网"), List({"丁网", "甲网", "乙网", "丙网"}));
    index.SetClicks(0, 7);
    EXPECT_EQ(Found(index, "w"), List({"丁网", "甲网", "乙网", "丙网"}));
}

// The catalogue file's UTF-8, decoded by the index itself (ASCII addresses by a short way of
// their own), gives the index the same texts and matches as the decoded text would.
TEST_F(QuickFindIndexTest, TextsReadAsUtf8AreTheSameAsDecodedText) {
    struct Bytes {
        const char* name;
        const char* address;
    };
    const Bytes rows[] = {
        {"百度", "HTTP://WWW.Example.COM/Path"},   {"例子", "http://例子.测试/ＡＢ"},
        {"坏\xff字节", "http://bad.example/\xfe"}, {"Ｗeb 网站", ""},
        {"", "mailto:Someone@Example.org"},
    };
    QuickFindIndex decoded;
    QuickFindIndex read;
    read.BeginLoad();
    qint64 id = 1;
    for (const Bytes& row : rows) {
        decoded.Add(
            {id, u"1", u"2", QString::fromUtf8(row.name), QString::fromUtf8(row.address), 1});
        read.AddUtf8(id, "1", "2", row.name, row.address, 1);
        ++id;
    }
    read.EndLoad();
    ASSERT_EQ(read.Count(), decoded.Count());
    for (QuickFindIndex::Slot slot = 0; slot < QuickFindIndex::Slot(read.Count()); ++slot) {
        EXPECT_EQ(read.Name(slot), decoded.Name(slot));
        EXPECT_EQ(read.Address(slot), decoded.Address(slot));
    }
    for (const char* typed : {"example.com/path", "www", "例子.测试", "ab", "bad.example/", "坏",
                              "web", "someone@example", "bd", "lz"})
        EXPECT_EQ(Found(read, typed), Found(decoded, typed)) << "typed: " << typed;
    EXPECT_EQ(Found(read, "example.com/path"), List({"百度"}));
    EXPECT_EQ(Found(read, "ab"), List({"例子"}));
}

}  // namespace
