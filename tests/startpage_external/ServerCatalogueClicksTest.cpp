// The start page on a catalogue server of the throwaway cluster: the clicks of eight clients
// at once are all counted, as on a file (whose run is in the start page's own suite).
#include <gtest/gtest.h>

#include "find/QuickFindCatalogue.h"
#include "startpage/StartPageContent.h"
#include "startpage/StartPageServer.h"
#include "tests/server/EngineFixture.h"
#include "tests/startpage/HttpExchange.h"

namespace {

TEST(StartPageOnServer, EightClientsTimesFiveHundredGoRequestsCountExactlyFourThousand) {
    // 百度 starts at 5 clicks and is the one clicked; 必应 starts at 9 and should stay there.
    EngineCatalogue catalogue(
        Place::Server,
        QStringLiteral("INSERT INTO \"一级类\" (\"类名\") VALUES ('常用');"
                       "INSERT INTO \"二级类\" (\"类名\", \"一级ID\") VALUES ('搜索', '1');"
                       "INSERT INTO \"网址大全\" (\"一级ID\", \"二级ID\", \"网站名称\", \"网址\", "
                       "\"点击率\") VALUES ('1', '1', '百度', "
                       "'https://www.baidu.com/', 5), ('1', '1', '必应', "
                       "'https://cn.bing.com/', 9);"));
    MessageRecorder messages;
    std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
    ASSERT_TRUE(store->IsConnected());
    // The server is given plain pointers to the store and the find. Declared in this order, it is
    // destroyed before both of them.
    QuickFindCatalogue find(store.get());
    ASSERT_TRUE(find.Load());
    StartPageServer server(store.get(), &find, QStringLiteral("0123456789abcdef0123456789abcdef"),
                           {});
    // Port 0 lets the system choose, so Port() is asked after Listen has succeeded.
    ASSERT_EQ(server.Listen(0), StartPageServer::Start::Listening);
    const quint16 port = server.Port();
    const qint64 row =
        catalogue
            .Scalar(QStringLiteral("SELECT rowid FROM \"网址大全\" WHERE \"网站名称\" = '百度'"))
            .toLongLong();
    // The path starts with the same token the server was built with; with another the requests
    // would not be redirected.
    const QByteArray request =
        Request(port, "/0123456789abcdef0123456789abcdef/" +
                          startpage::GoLink(row, u"https://www.baidu.com/").toUtf8());

    // Waits for 8 times 500 requests, each of which should be answered with a redirect.
    EXPECT_EQ(RedirectsFromClientsAtOnce(port, request, 8, 500, 600'000), 4000);
    // 5 from the start and 4000 clicks make 4005; an update lost between two clients would leave
    // less.
    EXPECT_EQ(catalogue.Scalar(QStringLiteral(
                  "SELECT \"点击率\" FROM \"网址大全\" WHERE \"网站名称\" = '百度'")),
              QStringLiteral("4005"));
    // An update that missed its condition on the row would have raised this count as well.
    EXPECT_EQ(catalogue.Scalar(QStringLiteral(
                  "SELECT \"点击率\" FROM \"网址大全\" WHERE \"网站名称\" = '必应'")),
              QStringLiteral("9"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

}  // namespace
