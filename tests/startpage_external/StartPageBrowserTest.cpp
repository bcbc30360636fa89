// The start page in real browsers: Debian's firefox-esr over Marionette finds a site through
// the page's own find field and follows a link to a loopback site, counted once; chromium
// headless loads the page and follows a /go/ link; the page is looked at in screenshots.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "LoopbackSite.h"
#include "ServedCatalogue.h"
#include "tests/browsers/BrowserDrivers.h"

namespace {

// The site has to be listening already, since its port is written into the catalogue. Its row
// starts at 7 clicks and is the one the browsers follow.
QString CatalogueWith(const LoopbackSite& site) {
    QString sql =
        QStringLiteral(
            "INSERT INTO \"一级类\" VALUES (1, '常用'), (2, '工具与开发');"
            "INSERT INTO \"二级类\" VALUES (1, '搜索引擎', '1'), (2, '新闻资讯', '1'), (3, '本机', "
            "'2'),"
            "(4, '开发文档', '2');"
            "INSERT INTO \"网址大全\" VALUES ('1', '1', '百度', 'https://www.baidu.com/', 40),"
            "('1', '1', '必应', 'https://cn.bing.com/', 25), ('1', '1', '搜狗搜索', "
            "'https://www.sogou.com/', 3),"
            "('2', '4', 'MDN Web 文档', 'https://developer.mozilla.org/zh-CN/', 12),"
            "('2', '4', 'Qt 文档', 'https://doc.qt.io/', 8),"
            "('2', '3', '本机测试站', '%1', 7);")
            .arg(site.Url(QStringLiteral("/arrived")));
    // Fills one section with 24 more sites, from 新闻网站 1 at news1.example with 60 clicks to 新闻网站 24
    // with 37. The number stands twice in the text, and one arg() fills both places.
    for (int i = 0; i < 24; ++i)
        sql += QStringLiteral(
                   "INSERT INTO \"网址大全\" VALUES ('1', '2', '新闻网站 %1', "
                   "'https://news%1.example/', %2);")
                   .arg(i + 1)
                   .arg(60 - i);
    return sql;
}

// The page's secret address never reaches a site, as a referrer or otherwise.
bool TokenLeaked(const LoopbackSite& site) {
    // A recorded head holds the request line and the headers, so the token is found in a path as
    // well as in a Referer.
    for (const QByteArray& request : site.Requests())
        if (request.contains(kServedToken.toLatin1())) return true;
    return false;
}

bool Arrived(const LoopbackSite& site) {
    // The space after the path ends it, so a request for /arrived-not or for the site's icon does
    // not count as an arrival.
    for (const QByteArray& request : site.Requests())
        if (request.startsWith("GET /arrived ")) return true;
    return false;
}

// Starts a site, a served catalogue that links to it and a Firefox session, in that order, and
// gives the tests short forms of the WebDriver commands. Page scripts and screenshots go through
// Command, which reports an error as a test failure.
class FirefoxStartPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(served.IsServing()) << served.Error().toStdString();
        const QString profile = dir.filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        // The test's proxy catches everything but the loopback addresses.
        QFile prefs(QDir(profile).filePath(QStringLiteral("user.js")));
        // Firefox reads user.js when it starts, so the file has to be complete before Start.
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(
            "user_pref(\"network.proxy.allow_hijacking_localhost\", false);\n"
            "user_pref(\"network.proxy.no_proxies_on\", \"127.0.0.1, localhost, [::1]\");\n");
        prefs.close();
        firefox = std::make_unique<FirefoxSession>(profile, dir.filePath(QStringLiteral("home")));
        QString error;
        ASSERT_TRUE(firefox->Start(error)) << error.toStdString();
        // In the content context, scripts run in the page; the chrome context, used for the dark
        // setting, is the browser's own.
        Command("Marionette:SetContext", QJsonObject{{"value", "content"}});
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no session yet.
        if (firefox) firefox->Quit();
    }

    // An error marks the test as failed but does not stop it, so callers that need the result
    // check it themselves.
    QJsonValue Command(const char* name, const QJsonObject& parameters = {}) {
        QString error;
        const QJsonValue value = firefox->Command(QString::fromUtf8(name), parameters, error);
        EXPECT_TRUE(error.isEmpty()) << name << ": " << error.toStdString();
        return value;
    }
    QString Element(const char* how, const QString& what) {
        const QJsonObject found =
            Command("WebDriver:FindElement", {{"using", how}, {"value", what}}).toObject();
        // The key is the fixed name WebDriver gives to an element reference. When no element was
        // found the result is empty, which the callers assert against.
        return found.value("element-6066-11e4-a52e-4f735466cecf").toString();
    }
    // The text runs as the body of a function, so it needs a return to give a value back.
    QJsonValue Script(const QString& body) {
        return Command("WebDriver:ExecuteScript", {{"script", body}, {"args", QJsonArray{}}});
    }
    // Saves a screenshot of the page at this width beside the build's tests; its width.
    int Screenshot(int width, const QString& name) {
        // The size is set before the page is loaded, so the page is laid out at that width from
        // the start.
        Command("WebDriver:SetWindowRect", {{"width", width}, {"height", 900}});
        Command("WebDriver:Navigate", {{"url", served.PageUrl()}});
        // The icons in view come from the page's own server.
        const QDeadlineTimer icons(5000);
        // A failed image is complete too but has no natural width, so both are asked. When the 5
        // seconds run out, the screenshot is taken all the same.
        while (!icons.hasExpired() &&
               !Script("return [...document.images].filter(i => i.getBoundingClientRect().top < "
                       "innerHeight).every(i => i.complete && i.naturalWidth > 0)")
                    .toBool())
            QThread::msleep(50);
        // Without full, the picture covers the visible part of the page, so its width tells the
        // window's real one. It arrives as base64 text.
        const QByteArray png = QByteArray::fromBase64(
            Command("WebDriver:TakeScreenshot", {{"full", false}}).toString().toLatin1());
        QDir().mkpath(QStringLiteral(LINVEX_SCREENSHOT_DIR));
        QFile file(QStringLiteral(LINVEX_SCREENSHOT_DIR "/%1.png").arg(name));
        if (file.open(QIODevice::WriteOnly)) file.write(png);
        // The page fits the window: nothing wider than it.
        EXPECT_LE(Script("return document.documentElement.scrollWidth").toInt(),
                  Script("return window.innerWidth").toInt())
            << name.toStdString();
        // The width comes from the picture and not from the request, since the browser may not
        // grant the width asked for.
        return QImage::fromData(png, "PNG").width();
    }

    // The order matters: the site's port goes into the catalogue's SQL. Destruction runs the other
    // way, so the session goes first and the site last.
    LoopbackSite site;
    ServedCatalogue served{CatalogueWith(site)};
    QTemporaryDir dir;
    std::unique_ptr<FirefoxSession> firefox;
};

TEST_F(FirefoxStartPage, FindsBdInThePagesFieldAndFollowsALinkToTheSiteCountingOneClick) {
    Command("WebDriver:Navigate", {{"url", served.PageUrl()}});
    EXPECT_EQ(Script("return document.title").toString(), QStringLiteral("Velqora 起始页"));
    const QString find = Element("css selector", QStringLiteral("#find"));
    ASSERT_FALSE(find.isEmpty());
    // The keys go to the field as typed ones, so the page's own script does the finding.
    Command("WebDriver:ElementSendKeys", {{"id", find}, {"text", "bd"}});
    QStringList found;
    const QDeadlineTimer findDeadline(10000);
    // The results appear some time after the typing. The list is read afresh each round, so
    // entries of an earlier state do not pile up.
    while (!findDeadline.hasExpired() && !found.contains(QStringLiteral("百度"))) {
        found.clear();
        for (const QJsonValue text :
             Script("return [...document.querySelectorAll('#results a')].map(a => a.textContent)")
                 .toArray())
            found << text.toString();
        QThread::msleep(100);
    }
    // value(0) gives an empty string for an empty list, so a find without results fails here
    // instead of reading past the end.
    EXPECT_EQ(found.value(0), QStringLiteral("百度"));
    EXPECT_TRUE(Script("return document.getElementById('catalogue').hidden").toBool());

    // Back to the whole page, and on to the loopback site by its link.
    Command("WebDriver:Navigate", {{"url", served.PageUrl()}});
    // Read just before the click, so the test checks the difference and not the number in the
    // catalogue.
    const int before = served.Clicks(QStringLiteral("本机测试站"));
    const QString link = Element("link text", QStringLiteral("本机测试站"));
    ASSERT_FALSE(link.isEmpty());
    Command("WebDriver:ElementClick", {{"id", link}});
    // The click leads through the page's server to the site, whose thread records the request
    // while this one waits.
    const QDeadlineTimer arrival(15000);
    while (!arrival.hasExpired() && !Arrived(site)) QThread::msleep(100);
    EXPECT_TRUE(Arrived(site));
    // The browser has ended at the site's own address, so it followed the redirect.
    EXPECT_EQ(Command("WebDriver:GetCurrentURL").toString(), site.Url(QStringLiteral("/arrived")));
    // From the 7 in the catalogue this is 8; a link fetched twice would give 9.
    EXPECT_EQ(served.Clicks(QStringLiteral("本机测试站")), before + 1);
    EXPECT_FALSE(TokenLeaked(site));
    // The tooltip tells the new count at the page's next load.
    Command("WebDriver:Navigate", {{"url", served.PageUrl()}});
    // The title is in the page as served, so the program has to have taken the new count into it.
    EXPECT_EQ(Script("return [...document.querySelectorAll('a')].find(a => a.textContent === "
                     "'本机测试站').title")
                  .toString(),
              QStringLiteral("点击 %1 次").arg(before + 1));
}

TEST_F(FirefoxStartPage, ThePageIsLookedAtLightAndDarkWideAndNarrow) {
    EXPECT_EQ(Screenshot(1280, QStringLiteral("firefox-light-1280")), 1280);
    // Firefox makes no window narrower than 500 pixels: one column of sections there.
    Screenshot(400, QStringLiteral("firefox-light-narrow"));
    // Collects the left edges of the sections in a set: one column gives one value, two columns
    // give two.
    EXPECT_EQ(Script("return new Set([...document.querySelectorAll('.section')]"
                     ".map(s => s.getBoundingClientRect().left)).size")
                  .toInt(),
              1);
    // The browser's preferences can be reached from the chrome context, not from a page.
    Command("Marionette:SetContext", QJsonObject{{"value", "chrome"}});
    // The value 0 makes pages see a dark colour scheme, which the matchMedia check at the end
    // confirms.
    Script(QStringLiteral(
        "Services.prefs.setIntPref('layout.css.prefers-color-scheme.content-override', 0);"));
    // Back to the page before Screenshot, whose scripts use the page's document.
    Command("Marionette:SetContext", QJsonObject{{"value", "content"}});
    EXPECT_EQ(Screenshot(1280, QStringLiteral("firefox-dark-1280")), 1280);
    EXPECT_TRUE(Script("return matchMedia('(prefers-color-scheme: dark)').matches").toBool());
}

// Chromium's own screenshot of the page at 400 pixels, light and dark.
TEST(ChromiumStartPage, IsLookedAtAt400PixelsLightAndDark) {
    LoopbackSite site;
    ServedCatalogue served(CatalogueWith(site));
    ASSERT_TRUE(served.IsServing()) << served.Error().toStdString();
    QTemporaryDir dir;
    QDir().mkpath(QStringLiteral(LINVEX_SCREENSHOT_DIR));
    for (const bool dark : {false, true}) {
        const QString file = QStringLiteral(LINVEX_SCREENSHOT_DIR "/chromium-%1-400.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // A picture left by an earlier run would otherwise pass the check below even if this
        // browser wrote none.
        QFile::remove(file);
        QProcess chromium;
        chromium.setProcessEnvironment(BrowserEnvironment(dir.filePath(QStringLiteral("home"))));
        chromium.setStandardOutputFile(QProcess::nullDevice());
        chromium.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments = HeadlessChromiumArguments(dir.filePath(QStringLiteral("data")));
        arguments << "--hide-scrollbars"
                  << "--window-size=400,900"
                  << "--screenshot=" + file << served.PageUrl();
        // Put in front, so the page's address stays the last argument.
        if (dark) arguments.prepend("--force-dark-mode");
        StartInOwnGroup(chromium, QStringLiteral("chromium"), arguments);
        // The screenshot taken, the browser ends by itself; its helpers are waited for.
        chromium.waitForFinished(60000);
        EndBrowser(chromium);
        // An image that cannot be read has width 0, so a browser that ran out of time or wrote
        // nothing fails here.
        EXPECT_EQ(QImage(file).width(), 400) << file.toStdString();
    }
}

TEST(ChromiumStartPage, LoadsThePageAndFollowsAGoLink) {
    LoopbackSite site;
    ServedCatalogue served(CatalogueWith(site));
    ASSERT_TRUE(served.IsServing()) << served.Error().toStdString();
    QTemporaryDir dir;
    // An extension of the test's own clicks the loopback site's link once the page is loaded.
    const QString extension = dir.filePath(QStringLiteral("follow"));
    QDir().mkpath(extension);
    QFile manifest(extension + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // A match pattern without a port covers any port, so the script is also run on the page of the
    // loopback site.
    manifest.write(R"({"manifest_version": 3, "name": "follow", "version": "1.0",
 "content_scripts": [{"matches": ["http://127.0.0.1/*"], "js": ["follow.js"], "run_at": "document_idle"}]})");
    manifest.close();
    QFile script(extension + QStringLiteral("/follow.js"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The check for the find field keeps the click to the start page. Links are compared by their
    // text, which is the name in the catalogue.
    script.write(
        R"(if (document.getElementById('find')) {
  const link = [...document.querySelectorAll('a')].find(a => a.textContent === '本机测试站');
  if (link) link.click();
})");
    script.close();

    const int before = served.Clicks(QStringLiteral("本机测试站"));
    QProcess chromium;
    chromium.setProcessEnvironment(BrowserEnvironment(dir.filePath(QStringLiteral("home"))));
    chromium.setStandardOutputFile(QProcess::nullDevice());
    chromium.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments = HeadlessChromiumArguments(dir.filePath(QStringLiteral("data")));
    arguments << "--load-extension=" + extension << served.PageUrl();
    StartInOwnGroup(chromium, QStringLiteral("chromium"), arguments);
    ASSERT_TRUE(chromium.waitForStarted(30000));
    const QDeadlineTimer arrival(60000);
    // Ends early when the browser is gone, so a crash does not cost the whole minute.
    while (!arrival.hasExpired() && !Arrived(site) && chromium.state() != QProcess::NotRunning)
        QThread::msleep(100);
    // Taken before the browser is ended and asserted after it, so a failure leaves no browser
    // running.
    const bool arrived = Arrived(site);
    EndBrowser(chromium);
    EXPECT_TRUE(arrived);
    // Chromium names Chrome in its User-Agent header, which ties the arrival to the browser and
    // not to some other client.
    bool fromChromium = false;
    for (const QByteArray& request : site.Requests())
        fromChromium =
            fromChromium || (request.startsWith("GET /arrived ") && request.contains("Chrome"));
    EXPECT_TRUE(fromChromium);
    EXPECT_FALSE(TokenLeaked(site));
    // The count is raised by the link's request to the page's server, so one more means that the
    // script clicked once.
    EXPECT_EQ(served.Clicks(QStringLiteral("本机测试站")), before + 1);
}

}  // namespace
