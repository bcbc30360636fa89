/*
 * Checks the start page as a client receives it: the page and its section pages, the redirects
 * that count clicks, the JSON of the find, and the icons. Most tests fetch through the shared
 * fixture and compare the answer with the catalogue's known rows. Two build their own objects
 * instead, one to catch the server before its index is loaded and one to fill an index with more
 * matches than an answer holds. The icon tests at the end start the server with an icon cache
 * prepared beforehand.
 */
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "startpage/StartPageContent.h"
#include "store/IconStore.h"
#include "tests/startpage/StartPageFixture.h"

namespace {

using PageTest = StartPageFixture;

// Takes the text of links whose href contains "go/", which covers "go/…" as well as "../go/…", and
// skips an icon before the text. Links to "section/" don't match, so "更多…" isn't counted as a
// site. Escaped names come back still escaped.
QStringList LinkTexts(const QString& html) {
    static const QRegularExpression link(
        QStringLiteral("<a href=\"[^\"]*go/[^>]*>(?:<img[^>]*>)?([^<]*)</a>"));
    QStringList texts;
    for (auto match = link.globalMatch(html); match.hasNext();) texts << match.next().captured(1);
    return texts;
}

TEST_F(PageTest, ThePageShowsTheChannelsInOrderAndEachSectionsFirstSitesMostClickedFirst) {
    const HttpReply page = Get("");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(page.Header("Content-Security-Policy").startsWith("default-src 'none';"));
    EXPECT_EQ(page.Header("Referrer-Policy"), "no-referrer");
    const QString html = QString::fromUtf8(page.body);
    EXPECT_LT(html.indexOf(QStringLiteral("<h2>常用</h2>")),
              html.indexOf(QStringLiteral("<h2>工具</h2>")));
    const QStringList links = LinkTexts(html);
    // 搜索: 必应 (9) before 百度 (5); 新闻: 20 of its 25, most clicked first; then 开发.
    ASSERT_EQ(links.size(), 2 + 20 + 2);
    EXPECT_EQ(links.mid(0, 2), (QStringList{QStringLiteral("必应"), QStringLiteral("百度")}));
    EXPECT_EQ(links.at(2), QStringLiteral("新闻0"));
    // Two search links come first, so the twenty news links fill 2 to 21: 新闻0 with 100 clicks down
    // to 新闻19 with 81.
    EXPECT_EQ(links.at(21), QStringLiteral("新闻19"));
    // News, with 25 sites, is the one section holding more than the 20 shown.
    EXPECT_EQ(html.count(QStringLiteral("更多…")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("title=\"点击 9 次\"")));
    // Names are text, never markup; nothing is fetched from outside the page's own paths.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;代码&amp;&quot;引号&quot;&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>代码")));
    EXPECT_FALSE(html.contains(QStringLiteral("src=\"http")));
    // Site links go through the page's own go/ path, so that a click can be counted before the
    // redirect.
    EXPECT_FALSE(html.contains(QStringLiteral("href=\"http")));

    // "更多…" leads to the whole section, whose links climb back to the page's level.
    const qsizetype more = html.indexOf(QStringLiteral("href=\"section/"));
    ASSERT_GT(more, 0);
    // 6 is the length of href=" and the path runs from there to the closing quote.
    const QString sectionPath =
        html.mid(more + 6, html.indexOf(QLatin1Char('"'), more + 6) - more - 6);
    const HttpReply section = Get(sectionPath.toUtf8());
    ASSERT_EQ(section.status, 200);
    const QStringList all = LinkTexts(QString::fromUtf8(section.body));
    EXPECT_EQ(all.size(), 25);
    EXPECT_EQ(all.last(), QStringLiteral("新闻24"));
    // A section page lies one level deeper, under section/, so its links need "../" to reach the
    // same go/ path.
    EXPECT_TRUE(section.body.contains("href=\"../go/"));
    EXPECT_EQ(Get("section/1-99").status, 404);
    EXPECT_EQ(Get("section/2-2").status, 404);  // a section under another channel
}

TEST_F(PageTest, EachLinkCountsItsOwnSiteAndItsIconIsServedUnderTheToken) {
    const QString html = QString::fromUtf8(Get("").body);
    const qint64 row = Row(QStringLiteral("必应"));
    const QString link = startpage::GoLink(row, u"https://cn.bing.com/");
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"%1\"").arg(link)));
    EXPECT_EQ(Get(link.toUtf8()).Header("Location"), "https://cn.bing.com/");
    // From 9 to exactly 10: loading the page counted nothing, and following the link counted once.
    EXPECT_EQ(Clicks(QStringLiteral("必应")), 10);
    // No icon cache here: the globe.
    const HttpReply icon = Get("icon/" + QByteArray::number(row));
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.Header("Content-Type"), "image/svg+xml");
}

// Missing keys or a body that isn't JSON also give an empty list, so check the status before
// taking that as "nothing found".
QStringList FoundNames(const HttpReply& reply) {
    QStringList names;
    for (const QJsonValue site :
         QJsonDocument::fromJson(reply.body).object().value("sites").toArray())
        names << site.toObject().value("name").toString();
    return names;
}

TEST_F(PageTest, TheFindAnswersWithTheQuickFindsMatchesMostClickedFirst) {
    struct Case {
        const char* typed;
        QStringList names;
    };
    // Expected names stand in order of clicks. For "xinwen 2" these are the news sites with a 2 in
    // their number: 新闻2 has 98, 新闻12 has 88, and 新闻20 to 新闻24 have 80 down to 76.
    const std::vector<Case> cases = {
        // Initials; Latin letters spell themselves, across the punctuation of "<b>代".
        {"bd", {QStringLiteral("百度"), QStringLiteral("<b>代码&\"引号\"</b>")}},
        {"baidu", {QStringLiteral("百度")}},     // syllables
        {"bing.com", {QStringLiteral("必应")}},  // the address
        {"xinwen 2",
         {QStringLiteral("新闻2"), QStringLiteral("新闻12"), QStringLiteral("新闻20"),
          QStringLiteral("新闻21"), QStringLiteral("新闻22"), QStringLiteral("新闻23"),
          QStringLiteral("新闻24")}},
        {"   ", {}},
        {"没有这个", {}},
    };
    for (const Case& c : cases) {
        // Encoding is needed for the spaces and Chinese characters, which can't stand as they are
        // in a request line.
        const HttpReply reply =
            Get("find?q=" + QUrl::toPercentEncoding(QString::fromUtf8(c.typed)));
        ASSERT_EQ(reply.status, 200) << c.typed;
        EXPECT_EQ(reply.Header("Content-Type"), "application/json");
        EXPECT_EQ(FoundNames(reply), c.names) << c.typed;
    }
    const QJsonObject first = QJsonDocument::fromJson(Get("find?q=bd").body)
                                  .object()
                                  .value("sites")
                                  .toArray()
                                  .at(0)
                                  .toObject();
    EXPECT_EQ(first.value("go").toString(),
              startpage::GoLink(Row(QStringLiteral("百度")), u"https://www.baidu.com/"));
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("点击 5 次"));
}

// Builds its own server because the fixture's SetUp loads the index before listening, and the
// state tested here is the one before that.
TEST(StartPageReading, ThePageAsksAgainWhileTheWindowsIndexIsStillRead) {
    TempCatalogue catalogue(StartPageSql());
    std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
    QuickFindCatalogue find(store.get());  // not read yet
    StartPageServer server(store.get(), &find, QStringLiteral("0123456789abcdef0123456789abcdef"),
                           {});
    ASSERT_EQ(server.Listen(0), StartPageServer::Start::Listening);
    const QByteArray page = Request(server.Port(), "/0123456789abcdef0123456789abcdef/");
    const HttpReply waiting = ExchangeServed(server.Port(), page);
    EXPECT_EQ(waiting.status, 503);
    EXPECT_EQ(waiting.Header("Retry-After"), "1");
    EXPECT_TRUE(waiting.body.contains("<meta http-equiv=\"refresh\" content=\"1\">"));
    // The same server sees the loaded index through its pointer, so the same request now succeeds
    // without a restart.
    ASSERT_TRUE(find.Load());
    EXPECT_EQ(ExchangeServed(server.Port(), page).status, 200);
}

TEST(StartPageFind, AnswersWithAtMost200SitesAndTellsHowManyMatched) {
    QuickFindIndex index;
    // All 500 entries match "wz", the initials of 网站, and have clicks from 0 to 499. The first
    // answer having 499 shows that the most clicked are chosen from all matches, not from the
    // first 200 added.
    for (int i = 0; i < 500; ++i)
        index.Add({i + 1, u"1", u"1", u"网站", u"https://example.com/", i});
    const QJsonObject answer = QJsonDocument::fromJson(startpage::FindJson(index, u"wz")).object();
    const QJsonArray sites = answer.value("sites").toArray();
    ASSERT_EQ(sites.size(), 200);
    EXPECT_EQ(answer.value("total").toInt(), 500);
    EXPECT_EQ(sites.at(0).toObject().value("title").toString(), QStringLiteral("点击 499 次"));
}

}  // namespace

namespace {

// Makes a red 16 by 16 PNG, leaves its bytes in png for later comparison, and stores them under
// the host of 必应's address. Returns the path of the icon file.
QString IconFileWithBing(const QTemporaryDir& dir, QByteArray* png) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer(png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString path = dir.filePath(QStringLiteral("SiteIcons.sqlite"));
    EXPECT_TRUE(IconStore(path).Write({{QStringLiteral("cn.bing.com"), *png}}));
    return path;
}

class IconPageTest : public StartPageFixture {
protected:
    // Runs while the arguments of the base constructor are evaluated, before any member of this
    // class exists. That is why the folder and the PNG bytes are static; the folder also has to
    // outlast each server that reads from it.
    static StartPageServer::Options WithIcons() {
        StartPageServer::Options options = DefaultOptions();
        options.iconFile = IconFileWithBing(s_dir, &s_png);
        return options;
    }
    IconPageTest() : StartPageFixture(WithIcons()) {}
    static inline QTemporaryDir s_dir;
    static inline QByteArray s_png;
};

TEST_F(IconPageTest, ASiteShowsItsHostsIconFromTheCacheAndTheGlobeWithoutOne) {
    const HttpReply bing = Get("icon/" + QByteArray::number(Row(QStringLiteral("必应"))));
    EXPECT_EQ(bing.Header("Content-Type"), "image/png");
    EXPECT_EQ(bing.body, s_png);
    const HttpReply baidu = Get("icon/" + QByteArray::number(Row(QStringLiteral("百度"))));
    // 百度's host has no entry, and a missing icon is answered with the globe rather than an error.
    EXPECT_EQ(baidu.Header("Content-Type"), "image/svg+xml");
    EXPECT_TRUE(baidu.body.startsWith("<svg"));
    // "x" is no row number, so here there is no globe but a 404.
    EXPECT_EQ(Get("icon/x").status, 404);
}

}  // namespace
