// The link check against loopback servers that the tests start on free ports. Several
// 127.x addresses stand for several hosts; nothing outside the machine is ever asked.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <vector>

#include "linkcheck/LinkChecker.h"
#include "tests/linkcheck/LoopbackHttp.h"
#include "tests/support/Fixtures.h"

using namespace std::chrono_literals;
using linkcheck::Result;

namespace {

// Results are kept under the index of their address. An empty one means that nothing was reported
// for it, and the count of finishes shows a run that ended twice or not at all.
struct Outcome {
    std::vector<std::optional<Result>> results;
    int finished = 0;
    bool cancelled = false;

    QString Text(int index) const {
        return results[index] ? linkcheck::StatusText(*results[index]) : QStringLiteral("<none>");
    }
};

// Runs the check to its end (at most limit), on the test's own event loop.
Outcome Check(LinkChecker& checker, const QStringList& addresses,
              std::function<void(int, Outcome&)> onResult = {}, int limitMs = 20000) {
    Outcome outcome;
    // The list gets its full size before the start, because the handler writes by index.
    outcome.results.resize(addresses.size());
    QEventLoop loop;
    // The connections belong to this object and end with it when the function returns. Without it,
    // a checker used for a second run would still call the handlers of the first, whose variables
    // are gone.
    QObject scope;
    QObject::connect(&checker, &LinkChecker::SiteChecked, &scope,
                     [&](int index, const Result& result) {
                         // The slot must still be empty. The result is stored before onResult is
                         // called, so a callback that counts results sees the new one too.
                         EXPECT_FALSE(outcome.results[index]) << "reported twice: " << index;
                         outcome.results[index] = result;
                         if (onResult) onResult(index, outcome);
                     });
    QObject::connect(&checker, &LinkChecker::Finished, &scope, [&](bool cancelled) {
        ++outcome.finished;
        outcome.cancelled = cancelled;
        loop.quit();
    });
    // If the check hangs, this ends the loop and the count of finishes stays 0, which the tests
    // that look at it report as a failure.
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    // A Finished sent from within Start() would call quit() before exec() and be lost, and the
    // loop would then run to its limit. The helper relies on Finished coming later, from the event
    // loop.
    checker.Start(addresses);
    loop.exec();
    return outcome;
}

// The event loop runs for this time instead of the thread sleeping, so sockets and timers of this
// thread keep working.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The condition is tested before the first wait, so one that already holds costs no time, and once
// more at the end, so a change during the last 20 ms still counts.
bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) Settle(20);
    return condition();
}

LoopbackHttp::Answer Page(const QByteArray& body = "<html></html>") {
    LoopbackHttp::Answer answer;
    answer.body = body;
    answer.headers.append({QByteArray("Content-Type"), QByteArray("text/html")});
    return answer;
}

LoopbackHttp::Answer Code(int code) {
    LoopbackHttp::Answer answer;
    answer.code = code;
    return answer;
}

}  // namespace

// One run covers the whole table, with several 127.x hosts for answers that need a host of their
// own: one that stays silent, one with a certificate nobody vouches for and one with a closed
// port.
TEST(LinkChecker, EveryKindOfAnswerGetsItsStatus) {
    LoopbackHttp site(QStringLiteral("127.0.0.2"));
    LoopbackHttp other(QStringLiteral("127.0.0.3"));
    LoopbackHttp silent(QStringLiteral("127.0.0.4"));
    SelfSignedTls tls(QStringLiteral("127.0.0.5"));
    ASSERT_TRUE(tls.IsListening()) << tls.Error().toStdString();
    const quint16 closed = ClosedPort(QStringLiteral("127.0.0.6"));

    site.Route("/ok", Page());
    site.Route("/twice", Page());
    // HEAD gets 405 from this page while GET gets the page itself, so the checker has to ask again
    // with GET before it judges the address. 501 must have the same effect.
    LoopbackHttp::Answer getOnly = Page();
    getOnly.headCode = 405;
    site.Route("/get-only", getOnly);
    getOnly.headCode = 501;
    site.Route("/get-only-501", getOnly);
    // Both methods get 405 here, so the second try does not help and the code itself is reported.
    site.Route("/no-method", Code(405));
    site.Redirect("/moved", 301, "/ok");
    site.Redirect("/moved-308", 308, other.Url("/home"));
    other.Route("/home", Page());
    // The permanent move leads to /found-1, and from there it goes on only for now. The reported
    // new address is therefore /found-1, although the page finally read is /ok.
    site.Redirect("/moved-then-found", 301, "/found-1");
    site.Redirect("/found-1", 302, "/ok");
    // Here the temporary redirect comes first, so the listed address is still the right one and
    // the later permanent move is not reported.
    site.Redirect("/found-then-moved", 302, "/moved");
    site.Redirect("/see-other", 303, "/temporary");
    site.Redirect("/temporary", 307, "/ok");
    // A move to a page that is gone counts as gone: the state of the target outweighs the news of
    // the move.
    site.Redirect("/moved-to-nothing", 301, "/gone");
    site.Route("/gone", Code(410));
    site.Redirect("/loop-a", 302, "/loop-b");
    site.Redirect("/loop-b", 302, "/loop-a");
    // The links run from /hop1 to /hop7. Starting at /hop2 takes five redirects and is still
    // followed to the page; starting at /hop1 takes six and is one too many.
    for (int i = 1; i <= 6; ++i) {
        site.Redirect(QStringLiteral("/hop%1").arg(i), 302, QStringLiteral("/hop%1").arg(i + 1));
    }
    site.Route("/hop7", Page());
    // The target is no web address, so it is not followed and the redirect's own code, 302,
    // becomes the status.
    site.Redirect("/to-script", 302, "javascript:alert(1)");
    site.Route("/login", Code(401));
    site.Route("/forbidden", Code(403));
    site.Route("/busy", Code(429));
    site.Route("/broken", Code(500));
    site.Route("/unavailable", Code(503));
    site.Route("/teapot", Code(418));
    // This answer never comes, so only the checker's own time limit ends the request.
    LoopbackHttp::Answer never;
    never.never = true;
    silent.Route("/", never);
    LoopbackHttp::Answer hangUp;
    hangUp.hangUp = true;
    site.Route("/hang-up", hangUp);

    struct Case {
        QString address;
        QString status;
    };
    const std::vector<Case> cases = {
        {site.Url("/ok"), "正常"},
        {site.HostPort() + "/ok", "正常"},  // no scheme: asked as the launcher opens it
        {site.Url("/get-only"), "正常"},
        {site.Url("/get-only-501"), "正常"},
        {site.Url("/no-method"), "错误 405"},
        {site.Url("/moved"), "已转到 → " + site.Url("/ok")},
        {site.Url("/moved-308"), "已转到 → " + other.Url("/home")},
        {site.Url("/moved-then-found"), "已转到 → " + site.Url("/found-1")},
        {site.Url("/found-then-moved"), "正常"},
        {site.Url("/see-other"), "正常"},
        {site.Url("/moved-to-nothing"), "已失效"},
        {site.Url("/loop-a"), "重定向过多"},
        {site.Url("/hop2"), "正常"},  // five redirects are followed
        {site.Url("/hop1"), "重定向过多"},
        {site.Url("/to-script"), "错误 302"},
        {site.Url("/login"), "受限"},
        {site.Url("/forbidden"), "受限"},
        {site.Url("/busy"), "受限"},
        {site.Url("/missing"), "已失效"},
        {site.Url("/gone"), "已失效"},
        {site.Url("/broken"), "服务器错误"},
        {site.Url("/unavailable"), "服务器错误"},
        {site.Url("/teapot"), "错误 418"},
        {silent.Url("/"), "超时"},
        {QStringLiteral("http://127.0.0.6:%1/").arg(closed), "无法连接"},
        {site.Url("/hang-up"), "无法连接"},
        {tls.Url("/"), "证书错误"},
        {QStringLiteral("http://www.nothing-here.invalid/"), "找不到主机"},
        {QStringLiteral("javascript:alert(1)"), "未检查"},
        {QStringLiteral("ftp://127.0.0.2/file"), "未检查"},
        {QStringLiteral("mailto:someone@example.com"), "未检查"},
        {site.Url("/twice"), "正常"},
        {site.Url("/twice"), "正常"},
    };
    QStringList addresses;
    for (const Case& c : cases) addresses.append(c.address);

    // The short limit keeps the wait for the silent host at about a second and a half.
    LinkChecker checker(1500ms);
    const Outcome outcome = Check(checker, addresses);

    EXPECT_EQ(outcome.finished, 1);
    EXPECT_FALSE(outcome.cancelled);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(outcome.Text(int(i)), cases[i].status) << cases[i].address.toStdString();
    }
    // HEAD first, GET only where HEAD is refused; an address listed twice is asked once;
    // no body is asked for when no icon is wanted.
    const QStringList log = site.Log();
    EXPECT_EQ(log.count("HEAD /get-only"), 1);
    EXPECT_EQ(log.count("GET /get-only"), 1);
    EXPECT_EQ(log.count("HEAD /twice"), 1);
    // The whole list is compared, order included, so one GET too many for any other page of this
    // server would fail here.
    EXPECT_EQ(log.filter(QRegularExpression("^GET ")),
              (QStringList{"GET /get-only", "GET /get-only-501", "GET /no-method"}));
    EXPECT_FALSE(checker.IsRunning());
}

TEST(LinkChecker, KeepsToEightRequestsAtOnceAndTwoPerHost) {
    // All twelve servers report to this one counter, so it sees the requests under way across
    // hosts, while each server also counts its own.
    InFlight all;
    std::vector<std::unique_ptr<LoopbackHttp>> hosts;
    QStringList addresses;
    LoopbackHttp::Answer slow = Page();
    // The delay keeps requests open long enough to overlap; with instant answers the highest count
    // might never be reached.
    slow.delayMs = 400;
    // Twelve hosts with two requests each would allow 24 at once, so it is the overall limit that
    // holds the checker back here.
    for (int h = 0; h < 12; ++h) {
        hosts.push_back(
            std::make_unique<LoopbackHttp>(QStringLiteral("127.0.1.%1").arg(h + 1), &all));
        for (int s = 0; s < 3; ++s) {
            const QString path = QStringLiteral("/site%1").arg(s);
            hosts.back()->Route(path, slow);
            addresses.append(hosts.back()->Url(path));
        }
    }
    LinkChecker checker(5000ms);
    const Outcome outcome = Check(checker, addresses);

    for (int i = 0; i < addresses.size(); ++i) EXPECT_EQ(outcome.Text(i), "正常");
    // Equality shows both that the limit is kept and that the checker makes full use of it.
    EXPECT_EQ(all.most, LinkChecker::kMaxRequests);
    for (const auto& host : hosts) EXPECT_LE(host->Requests().most, 2);

    // One host alone never gets more than two at once either.
    LoopbackHttp single(QStringLiteral("127.0.1.100"));
    addresses.clear();
    // With a single host the overall limit cannot be reached, and the limit for one host decides.
    // The six pages are then asked in pairs and take at least 3 * 400 ms.
    for (int s = 0; s < 6; ++s) {
        single.Route(QStringLiteral("/s%1").arg(s), slow);
        addresses.append(single.Url(QStringLiteral("/s%1").arg(s)));
    }
    Check(checker, addresses);
    EXPECT_EQ(single.Requests().most, LinkChecker::kMaxRequestsPerHost);
    // Six entries for six pages mean one HEAD each and no repeats.
    EXPECT_EQ(single.Log().size(), 6);
}

TEST(LinkChecker, CancelHalfwayStopsAskingAndDropsWhatIsUnderWay) {
    std::vector<std::unique_ptr<LoopbackHttp>> hosts;
    QStringList addresses;
    LoopbackHttp::Answer slow = Page();
    slow.delayMs = 100;
    // Eight hosts with five pages make 40 addresses, so plenty are left when the check is
    // cancelled after ten.
    for (int h = 0; h < 8; ++h) {
        hosts.push_back(std::make_unique<LoopbackHttp>(QStringLiteral("127.0.2.%1").arg(h + 1)));
        for (int s = 0; s < 5; ++s) {
            hosts.back()->Route(QStringLiteral("/s%1").arg(s), slow);
            addresses.append(hosts.back()->Url(QStringLiteral("/s%1").arg(s)));
        }
    }
    LinkChecker checker(5000ms);
    // The cancel comes from inside the signal that reports the tenth result, so the checker has to
    // bear being stopped by its own listener. Each report adds one result, so the count equals ten
    // just once.
    const Outcome outcome = Check(checker, addresses, [&](int, Outcome& sofar) {
        if (std::count_if(sofar.results.begin(), sofar.results.end(),
                          [](const auto& r) { return r.has_value(); }) == 10) {
            checker.Cancel();
        }
    });
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_TRUE(outcome.cancelled);
    // Still ten after the end: requests under way at the cancel must not be reported later.
    EXPECT_EQ(std::count_if(outcome.results.begin(), outcome.results.end(),
                            [](const auto& r) { return r.has_value(); }),
              10);
    EXPECT_FALSE(checker.IsRunning());

    // What was under way is dropped (the servers see their connections close) and nothing
    // more is asked: at most the ten answered and the eight under way ever reached a server.
    auto underWay = [&] {
        int requests = 0;
        for (const auto& host : hosts) requests += host->Requests().now;
        return requests;
    };
    EXPECT_TRUE(WaitUntil([&] { return underWay() == 0; }, 5000));
    // The pause is longer than the 100 ms a page takes, so a request started after the cancel
    // would have reached a server's log by now.
    Settle(300);
    int asked = 0;
    for (const auto& host : hosts) asked += int(host->Log().size());
    EXPECT_LE(asked, 10 + LinkChecker::kMaxRequests);

    // The same checker runs again, from the start.
    const Outcome again = Check(checker, addresses.mid(0, 3));
    EXPECT_FALSE(again.cancelled);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again.Text(i), "正常");
}

// The icons here are plain text starting with ICON. The checker hands over bytes without judging
// them, and the handler set below decides what it takes.
TEST(LinkChecker, LivePagesBringTheirIcons) {
    LoopbackHttp linked(QStringLiteral("127.0.3.1"));
    LoopbackHttp plain(QStringLiteral("127.0.3.2"));
    LoopbackHttp refused(QStringLiteral("127.0.3.3"));
    LoopbackHttp large(QStringLiteral("127.0.3.4"));
    LoopbackHttp getOnly(QStringLiteral("127.0.3.5"));
    LoopbackHttp inline_(QStringLiteral("127.0.3.6"));
    LoopbackHttp known(QStringLiteral("127.0.3.7"));
    LoopbackHttp dead(QStringLiteral("127.0.3.8"));

    auto icon = [](const QByteArray& bytes) {
        LoopbackHttp::Answer answer;
        answer.body = bytes;
        return answer;
    };
    // Capitals, single quotes and two words in rel must be understood, and &amp; in the address
    // must become & before it is asked: the route below has the plain form.
    linked.Route("/", Page("<html><head><LINK href='/img/i.png?v=2&amp;x=1' "
                           "Rel=\"Shortcut Icon\"></head></html>"));
    linked.Route("/img/i.png?v=2&x=1", icon("ICON linked"));
    // This one exists so that the test can show it is left alone when the page names an icon.
    linked.Route("/favicon.ico", icon("ICON favicon of linked"));
    plain.Route("/", Page());
    plain.Route("/favicon.ico", icon("ICON plain"));
    // The linked file is no icon, so the handler refuses it and the checker has to go on to
    // /favicon.ico. The attributes stand without quotes.
    refused.Route("/", Page("<link rel=icon href=/not-an-icon>"));
    refused.Route("/not-an-icon", icon("<html>nothing</html>"));
    refused.Route("/favicon.ico", icon("ICON fallback"));
    large.Route("/", Page());
    // The body is four bytes over the limit and starts with ICON, so the handler would take it if
    // it arrived; only the size keeps it out.
    large.Route("/favicon.ico", icon("ICON" + QByteArray(LinkChecker::kMaxBodyBytes, 'x')));
    LoopbackHttp::Answer page = Page("<link rel=\"icon\" href=\"/i.ico\">");
    page.headCode = 405;
    getOnly.Route("/", page);
    getOnly.Route("/i.ico", icon("ICON get-only"));
    // The icon is inside the page itself, so no second request is needed to get it.
    inline_.Route("/", Page("<link rel=\"icon\" href=\"data:image/x-test;base64," +
                            QByteArray("ICON inline").toBase64() + "\">"));
    known.Route("/", Page());
    known.Route("/favicon.ico", icon("ICON known"));
    // The host has an icon but no route for its front page, so the site is dead and the icon must
    // not be fetched.
    dead.Route("/favicon.ico", icon("ICON of a dead site"));

    QHash<QString, QByteArray> taken;
    LinkChecker checker(3000ms);
    // The first function says whether an icon is wanted for a host, here for each but 127.0.3.7.
    // The second gets the bytes with the hosts they belong to, and its answer tells the checker
    // whether to try the next source.
    checker.SetIconHandler([](const QString& host) { return host != "127.0.3.7"; },
                           [&](const QStringList& hosts, const QByteArray& bytes) {
                               if (!bytes.startsWith("ICON")) return false;
                               for (const QString& host : hosts) taken[host] = bytes;
                               return true;
                           });
    const QStringList addresses = {linked.Url("/"), plain.Url("/"),   refused.Url("/"),
                                   large.Url("/"),  getOnly.Url("/"), inline_.Url("/"),
                                   known.Url("/"),  dead.Url("/"),    linked.Url("/")};
    const Outcome outcome = Check(checker, addresses);
    for (int i = 0; i < addresses.size(); ++i) {
        // Index 7 is the dead site; the last address repeats the first.
        EXPECT_EQ(outcome.Text(i), i == 7 ? "已失效" : "正常") << i;
    }
    EXPECT_EQ(taken.value("127.0.3.1"), "ICON linked");
    EXPECT_EQ(taken.value("127.0.3.2"), "ICON plain");
    EXPECT_EQ(taken.value("127.0.3.3"), "ICON fallback");
    EXPECT_FALSE(taken.contains("127.0.3.4"));
    EXPECT_EQ(taken.value("127.0.3.5"), "ICON get-only");
    EXPECT_EQ(taken.value("127.0.3.6"), "ICON inline");
    EXPECT_FALSE(taken.contains("127.0.3.7"));
    EXPECT_FALSE(taken.contains("127.0.3.8"));
    // No icon is wanted for this host, so HEAD is enough and the page is never read.
    EXPECT_EQ(known.Log(), QStringList{"HEAD /"});
    EXPECT_EQ(dead.Log(), QStringList{"HEAD /"});
    // The page that answers GET only is read once, for its status and its icon link alike;
    // the host listed twice gives its icon once.
    EXPECT_EQ(getOnly.Log(), (QStringList{"HEAD /", "GET /", "GET /i.ico"}));
    EXPECT_EQ(linked.Log().count("GET /img/i.png?v=2&x=1"), 1);
    EXPECT_EQ(linked.Log().count("GET /favicon.ico"), 0);
}

TEST(LinkChecker, AMachineWhereNoHostAnsweredSeemsOffline) {
    LoopbackHttp site(QStringLiteral("127.0.5.1"));
    LoopbackHttp silent(QStringLiteral("127.0.5.2"));
    site.Route("/", Page());
    LoopbackHttp::Answer never;
    never.never = true;
    silent.Route("/", never);
    const QString closed = QStringLiteral("http://127.0.5.3:%1/").arg(ClosedPort("127.0.5.3"));
    // Names under .invalid are reserved and never resolve, so the three fail to be found on a
    // machine with a working network too.
    const QStringList none = {"http://a.invalid/", "https://b.invalid/x", "http://c.invalid/"};

    struct Case {
        const char* what;
        QStringList addresses;
        bool offline;
    };
    // The rule these cases pin down: at least three different hosts were asked and none answered.
    // Hosts count once however many of their pages are listed and whatever the capitals, and a
    // refused connection proves that a machine was reached.
    const std::vector<Case> cases = {
        {"three hosts that do not resolve", none, true},
        {"two are too few to tell", none.mid(0, 2), false},
        {"one host three times",
         {"http://a.invalid/", "http://a.invalid/1", "http://A.invalid/2"},
         false},
        {"a silent host is no answer either", none + QStringList{silent.Url("/")}, true},
        {"addresses never asked do not count",
         none.mid(0, 2) + QStringList{"javascript:void(0)", "ftp://d.invalid/"}, false},
        {"a refused connection is an answer", none + QStringList{closed}, false},
        {"one live site", none + QStringList{site.Url("/")}, false},
    };
    // One checker runs all the cases, so each run must work out its answer afresh; the second case
    // would fail if the first one's result stayed.
    LinkChecker checker(500ms);
    for (const Case& c : cases) {
        const Outcome outcome = Check(checker, c.addresses);
        EXPECT_EQ(outcome.finished, 1) << c.what;
        EXPECT_EQ(checker.SeemsOffline(), c.offline) << c.what;
    }
}
