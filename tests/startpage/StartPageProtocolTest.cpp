/*
 * Sends HTTP requests to a start page server on a loopback port and checks the status, headers and
 * body of the replies, then the click counts in the catalogue behind it. Ordinary requests go
 * through Get; those that need an unusual method, Host or size are written out as bytes and go
 * through ExchangeServed. Most cases run on the fixture's default options, and one class tightens
 * the limits so that they are reached quickly. Counts are compared with what the catalogue starts
 * with, so 百度 goes from 5 to 6 after one click.
 */
#include <QTcpSocket>
#include <vector>

#include "startpage/StartPageContent.h"
#include "tests/startpage/StartPageFixture.h"
#include "tests/support/Wait.h"

namespace {

using ProtocolTest = StartPageFixture;

// The address goes into the link beside the row number, so the link redirects while the row still
// holds that address. The result is relative to the page's root, the form that Get and Path take.
QByteArray GoPath(qint64 row, const QString& address) {
    return startpage::GoLink(row, address).toUtf8();
}

TEST_F(ProtocolTest, AnythingButTheTokensPathsFromALoopbackHostByGetOrHeadIs404WithoutABody) {
    const QByteArray P = QByteArray::number(port);
    const QByteArray page = Path();
    struct Case {
        const char* what;
        QByteArray request;
    };
    // HTTP/1.1 requires a Host header, so the case without one is sent as HTTP/1.0, where it may
    // be left out. The token's slash is cut off with chopped(1), which leaves the rest of the path
    // as it was.
    const std::vector<Case> cases = {
        {"no token", "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
        {"another token",
         "GET /0123456789abcdef0123456789abcdee/ HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
        {"the token without its slash",
         "GET " + page.chopped(1) + " HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
        {"an unknown path", "GET " + page + "admin HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
        {"a rebinding name",
         "GET " + page + " HTTP/1.1\r\nHost: attacker.example:" + P + "\r\n\r\n"},
        {"another port", "GET " + page + " HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n"},
        {"no port", "GET " + page + " HTTP/1.1\r\nHost: localhost\r\n\r\n"},
        {"no Host", "GET " + page + " HTTP/1.0\r\n\r\n"},
        {"POST",
         "POST " + page + " HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\nContent-Length: 3\r\n\r\nabc"},
        {"PUT",
         "PUT " + page + " HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\nContent-Length: 0\r\n\r\n"},
        {"DELETE", "DELETE " + page + " HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
        {"OPTIONS", "OPTIONS " + page + " HTTP/1.1\r\nHost: 127.0.0.1:" + P + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const HttpReply reply = ExchangeServed(port, c.request);
        // One status covers these refusals, so the reply does not tell a wrong token from a wrong
        // host or method.
        EXPECT_EQ(reply.status, 404) << c.what;
        EXPECT_TRUE(reply.body.isEmpty()) << c.what;
    }
    // The three loopback names of the port, on both addresses.
    for (const QByteArray& host :
         {"127.0.0.1:" + P, "localhost:" + P, "LocalHost:" + P, "[::1]:" + P}) {
        // LocalHost shows that the case of the name does not matter, and the brackets keep the
        // colons of ::1 apart from the one before the port.
        const HttpReply reply =
            ExchangeServed(port, "GET " + page + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        EXPECT_EQ(reply.status, 200) << host.constData();
        EXPECT_TRUE(reply.body.contains("<input id=\"find\" type=\"search\"")) << host.constData();
    }
    EXPECT_EQ(ExchangeServed(port, Request(port, page), true).status, 200);
    const HttpReply head = ExchangeServed(port, Request(port, page, "HEAD"));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // HEAD has to state the length a GET would bring. A figure above 1000 shows that it is the
    // page's length and not that of the empty body.
    EXPECT_GT(head.Header("Content-Length").toInt(), 1000);
}

TEST_F(ProtocolTest, OversizedRequestsAreRefusedAndTheServerGoesOn) {
    // The long address and the long header are refused with different statuses, so the two limits
    // are told apart.
    const HttpReply longUrl = Get("find?q=" + QByteArray(5000, 'a'));
    EXPECT_EQ(longUrl.status, 414);
    const HttpReply bigHeaders = Get("", {"X-Padding: " + QByteArray(12'000, 'b')});
    EXPECT_EQ(bigHeaders.status, 431);
    // More than one request may bring: the connection is closed, nothing is answered.
    const HttpReply flood = ExchangeServed(
        port, "POST " + Path() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                  "\r\nContent-Length: 2000000\r\n\r\n" + QByteArray(2'000'000, 'c'));
    // The server may close while the client is still sending, so the check rules out a served page
    // and asks for no particular outcome.
    EXPECT_NE(flood.status, 200);
    // A header of 12,000 bytes still gets its 431; at 200,000 the connection ends without a reply.
    const HttpReply hugeHeader = Get("", {"X-Padding: " + QByteArray(200'000, 'd')});
    EXPECT_FALSE(hugeHeader.answered);
    EXPECT_EQ(Get("").status, 200);
}

// The options have to reach the base constructor, so a changed limit needs a class of its own
// rather than a line in the test body.
class BoundedProtocolTest : public StartPageFixture {
protected:
    // Static, because it is called before the base object exists. It starts from DefaultOptions,
    // so the two limits set here are the difference from the other tests.
    static StartPageServer::Options Tight() {
        StartPageServer::Options options = DefaultOptions();
        options.limits.connections = 4;
        options.limits.requestMillis = 400;
        return options;
    }
    BoundedProtocolTest() : StartPageFixture(Tight()) {}
};

TEST_F(BoundedProtocolTest, ConnectionsPastTheBoundAndSlowRequestsAreClosed) {
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 4; ++i) {
        // A socket cannot be copied or moved, so the vector holds pointers; keeping them there
        // holds the four connections open.
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(idle.back()->waitForConnected(2000));
        idle.back()->write("GET / HTTP/1.1\r\n");  // and never the rest
    }
    // waitForConnected can return before the server has taken the connection up. Without this wait
    // the next client could be counted among the first four.
    LINVEX_TRY_COMPARE(server->OpenConnections(), 4);
    // A fifth connection is closed unanswered while four are open.
    EXPECT_FALSE(ExchangeServed(port, Request(port, Path())).answered);
    // A request that never ends is cut off when its time is up; then a new one is served.
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(server->OpenConnections(), 0, 3000);
    // waitForDisconnected returns false on a socket that is already unconnected, so the state is
    // looked at first.
    for (auto& socket : idle)
        EXPECT_TRUE(socket->state() == QAbstractSocket::UnconnectedState ||
                    socket->waitForDisconnected(1000));
    EXPECT_EQ(ExchangeServed(port, Request(port, Path())).status, 200);
}

TEST_F(ProtocolTest, AGoLinkCountsOneClickAndRedirectsWhileHeadAndPrefetchCountNothing) {
    const qint64 row = Row(QStringLiteral("百度"));
    const QByteArray go = GoPath(row, QStringLiteral("https://www.baidu.com/"));
    const HttpReply click = Get(go);
    EXPECT_EQ(click.status, 302);
    EXPECT_EQ(click.Header("Location"), "https://www.baidu.com/");
    // With no-store a second click comes to the server again and is counted; no-referrer keeps the
    // page's address, token included, from the site.
    EXPECT_EQ(click.Header("Cache-Control"), "no-store");
    EXPECT_EQ(click.Header("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(Clicks(QStringLiteral("百度")), 6);
    // The index follows: the find shows the new count.
    EXPECT_TRUE(Get("find?q=bd").body.contains("点击 6 次"));

    // HEAD gets the redirect that a click gets, yet the count below stays at 6.
    const HttpReply head = ExchangeServed(port, Request(port, Path(go), "HEAD"));
    EXPECT_EQ(head.status, 302);
    for (const char* purpose :
         {"Sec-Purpose: prefetch", "Sec-Purpose: prefetch;prerender", "Purpose: prefetch"}) {
        const HttpReply prefetch = Get(go, {purpose});
        // A prefetch is denied the target too: a browser that had fetched the site ahead could
        // show it on the real click without asking the server.
        EXPECT_NE(prefetch.status, 302) << purpose;
        EXPECT_TRUE(prefetch.Header("Location").isEmpty()) << purpose;
    }
    EXPECT_EQ(Clicks(QStringLiteral("百度")), 6);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(ProtocolTest, AStaleLinkCountsNothingWhenItsRowWentToAnotherSite) {
    // The newest row, so that the file gives its number to the next site added.
    catalogue.Exec(
        QStringLiteral("INSERT INTO \"网址大全\" VALUES ('1', '1', '旧站', "
                       "'https://old.example/', 7)"));
    const qint64 row = Row(QStringLiteral("旧站"));
    const QByteArray go = GoPath(row, QStringLiteral("https://old.example/"));
    catalogue.Exec(QStringLiteral("DELETE FROM \"网址大全\" WHERE rowid = %1").arg(row));
    const HttpReply gone = Get(go);
    EXPECT_EQ(gone.status, 404);
    EXPECT_TRUE(gone.Header("Location").isEmpty());
    EXPECT_TRUE(gone.body.contains("链接已失效"));
    catalogue.Exec(
        QStringLiteral("INSERT INTO \"网址大全\" VALUES ('1', '1', '新站', "
                       "'https://new.example/', 2)"));
    // The checks below prove nothing unless the new site really took the old number, so a
    // difference here ends the test.
    ASSERT_EQ(Row(QStringLiteral("新站")), row);
    // The row exists again, but the link was made for the old address and does not fit the new
    // one. The count stays at the 2 it was inserted with.
    EXPECT_EQ(Get(go).status, 404);
    EXPECT_EQ(Clicks(QStringLiteral("新站")), 2);
    // Malformed links are no links at all.
    for (const char* bad : {"go/", "go/abc-12345678", "go/1-xyz", "go/1-1234567", "go/-1-12345678",
                            "go/99999999999999999999-12345678"})
        EXPECT_EQ(Get(bad).status, 404) << bad;
}

TEST_F(ProtocolTest, AnAddressTheProgramWouldNotOpenIsNotRedirected) {
    const HttpReply refused =
        Get(GoPath(Row(QStringLiteral("脚本")), QStringLiteral("javascript:alert(1)")));
    // The link fits its row, so this is not the 404 of a stale link: the address itself is
    // refused, and the click is not counted.
    EXPECT_EQ(refused.status, 403);
    EXPECT_TRUE(refused.Header("Location").isEmpty());
    EXPECT_TRUE(refused.body.contains("不打开这个网址"));
    EXPECT_FALSE(refused.body.contains("<script>alert"));
    EXPECT_EQ(Clicks(QStringLiteral("脚本")), 0);
}

TEST_F(ProtocolTest, EightClientsAtOnceCountEveryOneOfTheirClicks) {
    const QByteArray request = Request(
        port, Path(GoPath(Row(QStringLiteral("百度")), QStringLiteral("https://www.baidu.com/"))));
    // 8 clients with 500 requests each make 4000 redirects.
    EXPECT_EQ(RedirectsFromClientsAtOnce(port, request, 8, 500, 240'000), 4000);
    // If two requests read the same count and both wrote back one more, a click would be lost and
    // the sum would end below 4005.
    EXPECT_EQ(Clicks(QStringLiteral("百度")), 5 + 4000);
}

}  // namespace
