// The search by text of the quick find against the plainest search there is: every site's
// folded name and address looked through with QString::contains. Both must find exactly the
// same sites, for Chinese, Latin, mixed, damaged and long texts.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <string_view>

#include "find/ByteSearch.h"
#include "find/FoldedText.h"
#include "find/QuickFindIndex.h"

namespace {

TEST(ByteSearch, FindsWhatStringViewFindsAtEveryPlaceAndLength) {
    // Needles of one byte up to longer than a block, put at every place of texts up to
    // beyond two blocks, with near misses (first and last byte alike) before them.
    const std::string needles[] = {"a",
                                   "ab",
                                   "aba",
                                   "\xE7\xBD\x91",
                                   "e.x.e",
                                   "example",
                                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "xyzzyx",
                                   "\x80\xFF",
                                   "https://www.example.org/path"};
    for (const std::string& needle : needles) {
        const ByteSearch search(needle);
        std::string missed = needle;
        if (missed.size() > 2) missed[missed.size() / 2] = '#';
        for (std::size_t length = 0; length <= 80; ++length) {
            for (std::size_t at = 0; at + needle.size() <= length; ++at) {
                std::string text(length, '.');
                if (missed.size() > 2 && at >= missed.size())
                    text.replace(0, missed.size(), missed);
                text.replace(at, needle.size(), needle);
                for (std::size_t from : {std::size_t(0), at, at + 1}) {
                    if (from > length) continue;
                    const char* found = search.Find(text.data() + from, text.data() + length);
                    const std::size_t expected = std::string_view(text).find(needle, from);
                    ASSERT_EQ(std::size_t(found - text.data()),
                              expected == std::string_view::npos ? length : expected)
                        << "needle " << needle << " in " << text << " from " << from;
                }
            }
            // Absent: the text ends before the needle does.
            const std::string text = std::string(length, '.') + needle;
            const char* end = text.data() + text.size() - 1;
            ASSERT_EQ(search.Find(text.data(), end), end) << needle << " length " << length;
        }
    }
}

struct Site {
    QString name;
    QString address;
};

QString Repeated(const char* piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += QString::fromUtf8(piece);
    return text;
}

const QChar kHigh(char16_t(0xD83D));
const QChar kLow(char16_t(0xDE00));

QList<Site> Sites() {
    return {
        {u"百度"_qs, u"https://www.baidu.com/"_qs},
        {u"新浪网"_qs, u"http://www.sina.com.cn/"_qs},
        {u"网站大全 网址导航"_qs, u"http://hao.example.net/网站"_qs},
        {u"ＢＡＩＤＵ　搜索"_qs, u"http://s.example.net/"_qs},
        {u"QQ音乐"_qs, u"https://y.qq.com/"_qs},
        {u"GitHub Docs"_qs, u"HTTPS://DOCS.GITHUB.COM/"_qs},
        {u"Ärzte Straße ÉCOLE"_qs, u"http://ärzte.example.de/"_qs},
        {u"Ωμέγα"_qs, u"https://el.example.org/ΩΜΈΓΑ"_qs},
        {u"笑脸 "_qs + kHigh + kLow + u" 表情"_qs, u"http://emoji.example/"_qs + kHigh + kLow},
        // Halves of surrogate pairs on their own, and a pair split across two sites.
        {u"半个"_qs + kHigh + u"字"_qs, u"http://half.example/"_qs + kLow},
        {QString(kLow) + u"尾"_qs, u"www.example"_qs + kHigh},
        {QString(), QString()},
        {u"没有地址"_qs, QString()},
        {QString(), u"example.com"_qs},
        {u"\uFFFD坏的\uFFFD"_qs, u"http://bad.example/\uFFFD"_qs},
        // Long texts, the hit at the very end, across a block's border and nowhere.
        {Repeated("很长的名字", 40) + u"网站"_qs, u"http://long.example/"_qs + Repeated("a", 300)},
        {Repeated("x", 31) + u"example"_qs, Repeated("ab", 100) + u"EXAMPLE"_qs},
        {Repeated("网", 200), Repeated("exampl", 50)},
        // Text that only a join of two texts would hold.
        {u"abc"_qs, u"def"_qs},
        {u"ghi网"_qs, u"站jkl"_qs},
    };
}

// The plainest search: every word of the folded text in the folded name or address.
std::vector<QuickFindIndex::Slot> Naive(const QuickFindIndex& index, QStringView text) {
    const QString folded = find::Folded(text);
    QStringList words;
    for (const QString& word : folded.split(u' ', Qt::SkipEmptyParts))
        words += word.split(QChar(0), Qt::SkipEmptyParts);
    std::vector<QuickFindIndex::Slot> found;
    if (words.isEmpty()) return found;
    for (QuickFindIndex::Slot slot : index.Order()) {
        const QString name = find::Folded(index.Name(slot));
        const QString address = find::Folded(index.Address(slot));
        if (std::all_of(words.begin(), words.end(), [&](const QString& word) {
                return name.contains(word) || address.contains(word);
            }))
            found.push_back(slot);
    }
    return found;
}

TEST(QuickFindMatch, FindsByTextExactlyWhatANaiveSearchFinds) {
    QuickFindIndex index;
    qint64 id = 1;
    int clicks = 100;
    // Half the sites as the catalogue file hands them over, in UTF-8 (where a lone
    // surrogate cannot be), half as the window hands them over.
    for (const Site& site : Sites()) {
        const bool utf8 = (id % 2) && !site.name.contains(kHigh) && !site.name.contains(kLow) &&
                          !site.address.contains(kHigh) && !site.address.contains(kLow);
        if (utf8)
            index.AddUtf8(id++, "1", "2", site.name.toUtf8(), site.address.toUtf8(), clicks--);
        else
            index.Add({id++, u"1", u"2", site.name, site.address, clicks--});
    }
    // Damaged UTF-8: a cut sequence, a stray continuation byte, an overlong form.
    index.AddUtf8(id++, "1", "2", "\xE7\xBD\x91\xE7\xAB", "http://cut.example/\xE7", 0);
    index.AddUtf8(id++, "1", "2", "\x80网站", "HTTP://STRAY.EXAMPLE/\xC0\xAF", 0);
    // A changed text and a removed site: the texts are laid out again around them.
    index.SetText(1, u"新浪网站 EXAMPLE"_qs, u"http://www.sina.com.cn/"_qs);
    index.Remove(4);

    const QString words[] = {u"网"_qs,
                             u"网站"_qs,
                             u"站"_qs,
                             u"example"_qs,
                             u"EXAMPLE"_qs,
                             u"ｅｘａｍｐｌｅ"_qs,
                             u"com"_qs,
                             u"http://"_qs,
                             u"baidu 搜索"_qs,
                             u"ärzte"_qs,
                             u"STRASSE"_qs,
                             u"straße"_qs,
                             u"école"_qs,
                             u"ωμέγα"_qs,
                             u"ΩΜΈΓΑ"_qs,
                             u"网站 example"_qs,
                             u"网 站"_qs,
                             QString(kHigh) + kLow,
                             QString(kHigh),
                             QString(kLow),
                             u"个"_qs + kHigh,
                             QString(kLow) + u"尾"_qs,
                             u"\uFFFD"_qs,
                             u"坏的\uFFFD"_qs,
                             u"cd"_qs,
                             u"网站j"_qs,
                             u"很长的名字网站"_qs,
                             Repeated("很长的名字", 40),
                             u"a"_qs + Repeated("a", 299),
                             Repeated("a", 301),
                             u"xexample"_qs,
                             u"babEXAMPLE"_qs,
                             Repeated("网", 200),
                             Repeated("网", 201),
                             u"examplexample"_qs,
                             u"/"_qs,
                             u"."_qs,
                             u" "_qs,
                             u"nothing"_qs,
                             u"zzz 网"_qs,
                             QString(QChar(0)) + u"网"_qs};
    for (const QString& text : words) {
        const auto naive = Naive(index, text);
        EXPECT_EQ(index.FindText(text), naive) << text.toStdString();
        // The readings only ever add sites.
        const auto all = index.Find(text);
        for (QuickFindIndex::Slot slot : naive)
            EXPECT_NE(std::find(all.begin(), all.end(), slot), all.end()) << text.toStdString();
    }
    // Not a word the naive search could get wrong: it does find something.
    EXPECT_EQ(index.FindText(u"网站"_qs).size(), 4u);
}

TEST(QuickFindMatch, ALargeCatalogueSearchedInPiecesFindsEverySiteInListOrder) {
    // Enough sites for the search to be cut into pieces on a machine of several cores: the
    // found sites lie at the borders of the pieces' words of bits and at both ends, and the
    // click counts interleave them, so that the list order mixes the pieces.
    constexpr int kSites = 3 * 65536 + 100;
    const std::vector<int> marked = {0,     1,      63,     64,     65535,  65536,
                                     65537, 131071, 131072, 196607, 196608, kSites - 1};
    QuickFindIndex index;
    index.BeginLoad();
    std::size_t next = 0;
    for (int i = 0; i < kSites; ++i) {
        if (next < marked.size() && marked[next] == i) {
            // By name, by address alone, and by the readings of the name.
            const QString name = next % 3 == 0   ? u"网站 %1"_qs.arg(i)
                                 : next % 3 == 1 ? u"站点 %1"_qs.arg(i)
                                                 : u"王者 %1"_qs.arg(i);
            index.Add(
                {i + 1, u"1", u"2", name, u"http://example.org/%1"_qs.arg(i), int(next % 4) * 10});
            ++next;
        } else {
            index.Add(
                {i + 1, u"1", u"2", u"filler %1"_qs.arg(i), u"http://f.test/%1"_qs.arg(i), 5});
        }
    }
    index.EndLoad();

    // Every marked site, most-clicked first, equal counts in the order they came.
    std::vector<QuickFindIndex::Slot> expected;
    for (int clicks : {30, 20, 10, 0})
        for (std::size_t k = 0; k < marked.size(); ++k)
            if (int(k % 4) * 10 == clicks) expected.push_back(QuickFindIndex::Slot(marked[k]));
    EXPECT_EQ(index.Find(u"example.org"_qs), expected);
    // The marked sites of some kinds of name, in list order.
    const auto named = [&](std::initializer_list<int> kinds) {
        std::vector<QuickFindIndex::Slot> some;
        for (QuickFindIndex::Slot slot : expected) {
            const auto k = std::find(marked.begin(), marked.end(), int(slot)) - marked.begin();
            if (std::find(kinds.begin(), kinds.end(), int(k % 3)) != kinds.end())
                some.push_back(slot);
        }
        return some;
    };
    EXPECT_EQ(index.Find(u"网站"_qs), named({0}));
    // "wz" spells 网站 and 王者 by their initials; 站点 holds no w.
    EXPECT_EQ(index.Find(u"wz"_qs), named({0, 2}));
    EXPECT_EQ(index.Find(u"站 example"_qs), named({0, 1}));
    EXPECT_EQ(index.Find(u"filler"_qs).size(), std::size_t(kSites) - marked.size());
}

}  // namespace
