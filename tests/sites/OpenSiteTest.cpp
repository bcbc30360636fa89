/*
 * Opens site addresses through OpenLinkedSite and checks three results side by side: the click
 * count in the database, the command line recorded for the browser, and the messages shown. An
 * address is first judged, then counted if exactly one site has that very text, then handed to the
 * browser. Failing to count does not stop the browser, whereas a refused address is neither
 * counted nor launched. The last tests reach the same path by clicking a CLinkLine, which passes
 * its text, its store and itself as the owner.
 */
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "res/Resources.h"
#include "sites/LinkLine.h"
#include "store/AdoDatabase.h"
#include "tests/sites/SitesFixture.h"

namespace {

// The store is declared after the catalogue it was opened from, so it is destroyed before it. The
// recorders live as long as one test, so each test starts with empty lists.
class OpenSite : public ::testing::Test {
protected:
    OpenSite() : m_catalogue(QString::fromUtf8(kSitesSql)) {}
    void SetUp() override {
        m_store = m_catalogue.OpenStore();
        // Drops whatever opening the store may have reported, so that the counts in the tests
        // cover only their own calls.
        m_messages.Clear();
    }
    // Reads through the catalogue and not through m_store, so it still works after the store is
    // closed. A NULL count comes back as "<null>", distinct from an empty text. The name is put
    // into the SQL as it is, so it must not contain a quote.
    QString Clicks(const QString& name) const {
        return m_catalogue.Scalar(
            QStringLiteral(
                R"(SELECT ifnull("点击率", '<null>') FROM "网址大全" WHERE "网站名称" = '%1')")
                .arg(name));
    }

    TempCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
    MessageRecorder m_messages;
    LaunchRecorder m_launcher;
    QWidget m_owner;
};

TEST_F(OpenSite, CountsTheClickOfASiteWithItsOwnAddressThenStartsTheBrowserOnce) {
    // Beta starts with 7 clicks, so the two calls give 8 and 9, with one launch each.
    OpenLinkedSite(&m_owner, m_store.get(), "https://beta.example/");
    EXPECT_EQ(Clicks("Beta"), "8");
    EXPECT_EQ(m_launcher.Launches(), QStringList{"xdg-open https://beta.example/"});
    OpenLinkedSite(&m_owner, m_store.get(), "https://beta.example/");
    EXPECT_EQ(Clicks("Beta"), "9");
    EXPECT_EQ(m_launcher.Raw().size(), 2);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(OpenSite, SharedOrUnknownAddressCountsNothingButStillLaunches) {
    // The whole table is compared before and after, which also catches a click counted for the
    // wrong site.
    const QStringList before = Sites(m_catalogue);
    OpenLinkedSite(&m_owner, m_store.get(), "http://shared.example/");
    OpenLinkedSite(&m_owner, m_store.get(), "http://alpha.example/");  // in two sections
    OpenLinkedSite(&m_owner, m_store.get(), "http://nowhere.example/");
    OpenLinkedSite(&m_owner, m_store.get(), "HTTPS://BETA.EXAMPLE/");  // not the same text
    EXPECT_EQ(Sites(m_catalogue), before);
    EXPECT_EQ(m_launcher.Launches(),
              (QStringList{"xdg-open http://shared.example/", "xdg-open http://alpha.example/",
                           "xdg-open http://nowhere.example/", "xdg-open HTTPS://BETA.EXAMPLE/"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(OpenSite, CountThatIsNoNumberStartsAtZeroAndNullOneIsAReadFailure) {
    // The count is not a number here, so it is read as 0 and stored as 1, without a message.
    OpenLinkedSite(&m_owner, m_store.get(), "http://odd.example/");
    EXPECT_EQ(Clicks("Odd"), "1");
    EXPECT_EQ(m_messages.Count(), 0);

    OpenLinkedSite(&m_owner, m_store.get(), "http://nul.example/");
    // A NULL count is left as it is and reported, but the browser starts all the same.
    EXPECT_EQ(Clicks("Nul"), "<null>");
    EXPECT_EQ(m_messages.Texts(), QStringList{"数据库读取|读取失败"});
    // The read failure has no owner window, unlike the messages about the address, which belong to
    // the window passed in.
    EXPECT_EQ(m_messages.Messages()[0].owner, nullptr);
    EXPECT_EQ(m_launcher.Launches(),
              (QStringList{"xdg-open http://odd.example/", "xdg-open http://nul.example/"}));
}

TEST_F(OpenSite, WithoutStoreOrConnectionNothingIsCountedAndTheBrowserStarts) {
    // Two ways to have no database: no store at all, and a store object that was never opened.
    // Both skip the count silently.
    OpenLinkedSite(&m_owner, nullptr, "https://beta.example/");
    m_store->Close();
    CAdoDatabase closed("NoSuchSource", "KORVANT", "");
    OpenLinkedSite(&m_owner, &closed, "https://beta.example/");
    EXPECT_EQ(Clicks("Beta"), "7");
    EXPECT_EQ(m_launcher.Raw().size(), 2);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(OpenSite, OnlyWebAddressesAreCountedAndHandedOnAsOneArgument) {
    m_catalogue.Exec(R"(INSERT INTO "网址大全" VALUES ('2', '3', 'x', 'file:///etc/passwd', 3),
                        ('2', '3', 'y', 'javascript:alert(1)', 3), ('2', '3', 'z', '-h', 3))");
    const QString refusedWeb =
        "打开网站|只能打开网页地址（http、https 或 ftp），这个网址不予打开：\n";
    // This message leaves the address out, while the one above ends with it.
    const QString refusedChars =
        "打开网站|网址中含有控制字符或改变文字方向的字符，为安全起见不予打开。";
    const struct {
        QString address;
        QString launched;  // the browser's one argument; empty: not started
        QString message;   // "title|text"; empty: none
    } cases[] = {
        {"http://www.example.com/", "http://www.example.com/", ""},
        {"https://例子.测试/路径?q=1&r=2", "https://例子.测试/路径?q=1&r=2", ""},
        {"ftp://ftp.example.org/pub", "ftp://ftp.example.org/pub", ""},
        {"www.example.com", "http://www.example.com", ""},
        {"localhost:8080/x", "http://localhost:8080/x", ""},
        {"-h", "", refusedWeb + "-h"},
        {"--help", "", refusedWeb + "--help"},
        {"http://", "", refusedWeb + "http://"},
        {"file:///etc/passwd", "", refusedWeb + "file:///etc/passwd"},
        {"javascript:alert(1)", "", refusedWeb + "javascript:alert(1)"},
        {"JavaScript:alert(1)", "", refusedWeb + "JavaScript:alert(1)"},
        {"data:text/html,<b>x</b>", "", refusedWeb + "data:text/html,<b>x</b>"},
        {"smb://host/share", "", refusedWeb + "smb://host/share"},
        {"mailto:a@example.com", "", refusedWeb + "mailto:a@example.com"},
        {"http://evil.example/\u202Egpj.exe", "", refusedChars},
        {"http://a.example/\nfile:///etc/passwd", "", refusedChars},
        {"http://a.example/\x1b[2J", "", refusedChars},
        // Invisible format characters, inside the host, the path or at the very start.
        {"http://pay\u200Bpal.example/", "", refusedChars},
        {"http://a.example/\u2060x", "", refusedChars},
        {QStringLiteral("\uFEFFhttp://a.example/"), "",
         refusedChars},  // UTF-8 decoding would drop it
        {"http://a\u00ADb.example/", "", refusedChars},
        {"http://a.example/\U000E0041", "", refusedChars},
        {"", "", "打开网站|没有可以打开的网址。"},
        {"   ", "", "打开网站|没有可以打开的网址。"},
    };
    for (const auto& c : cases) {
        // Both recorders are emptied for each case, so entry 0 below belongs to the address just
        // opened.
        m_launcher.Clear();
        m_messages.Clear();
        OpenLinkedSite(&m_owner, m_store.get(), c.address);
        const QStringList expectedLaunch =
            c.launched.isEmpty() ? QStringList() : QStringList{"xdg-open " + c.launched};
        EXPECT_EQ(m_launcher.Launches(), expectedLaunch) << c.address.toStdString();
        if (!c.launched.isEmpty()) {
            // The raw entry holds the program and its arguments apart. Size 2 proves that the
            // address went over as one argument, which the joined text cannot show.
            EXPECT_EQ(m_launcher.Raw()[0].size(), 2);
        }
        const QStringList expectedMessage =
            c.message.isEmpty() ? QStringList() : QStringList{c.message};
        EXPECT_EQ(m_messages.Texts(), expectedMessage) << c.address.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m_messages.Messages()[0].owner, &m_owner);
        }
    }
    // Refused addresses are not counted either.
    EXPECT_EQ(
        m_catalogue.Rows(R"(SELECT "点击率" FROM "网址大全" WHERE "网站名称" IN ('x', 'y', 'z'))"),
        (QStringList{"3", "3", "3"}));
}

TEST_F(OpenSite, BrowserCommandFromTheSettingsGetsTheAddressAsItsLastArgument) {
    // The command is split into words and the address is added at the end, giving three entries.
    // The setting outlives the call, so it is removed before the checks; the other tests expect
    // xdg-open.
    settings::Open().setValue(settings::kBrowserKey, "my-browser --new-window");
    OpenLinkedSite(&m_owner, m_store.get(), "https://beta.example/");
    settings::Open().remove(settings::kBrowserKey);
    EXPECT_EQ(m_launcher.Raw(),
              (QList<QStringList>{{"my-browser", "--new-window", "https://beta.example/"}}));
}

TEST_F(OpenSite, BrowserThatCannotBeStartedIsReportedAfterTheCount) {
    // Makes the recorded launch report failure. The count is still 8 afterwards, because it is
    // written before the browser is started.
    m_launcher.m_result = false;
    OpenLinkedSite(&m_owner, m_store.get(), "https://beta.example/");
    EXPECT_EQ(Clicks("Beta"), "8");
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"打开网站|无法启动浏览器，请检查浏览器的设置：\nhttps://beta.example/"});
    EXPECT_EQ(m_messages.Messages()[0].owner, &m_owner);
}

TEST_F(OpenSite, LinkLineClickOpensItsTextOnlyWhenItTakesClicks) {
    CLinkLine line;
    line.resize(300, 24);
    // The line counts clicks through this pointer, and its text serves as the address to open.
    line.m_pStore = m_store.get();
    line.setText("https://beta.example/");
    QTest::mouseClick(&line, Qt::LeftButton);  // clicks are off after construction
    EXPECT_TRUE(m_launcher.Raw().isEmpty());

    line.SetLink(true);
    QTest::mouseClick(&line, Qt::RightButton);
    EXPECT_TRUE(m_launcher.Raw().isEmpty());
    QTest::mouseClick(&line, Qt::LeftButton);
    EXPECT_EQ(Clicks("Beta"), "8");
    EXPECT_EQ(m_launcher.Launches(), QStringList{"xdg-open https://beta.example/"});
    // The count goes from 8 to 9 and the launches from 1 to 2 over both calls, so the second half
    // of a double click must not open the site again.
    QTest::mouseClick(&line, Qt::LeftButton);  // a double click: a click, then the second one
    QTest::mouseDClick(&line, Qt::LeftButton);
    EXPECT_EQ(Clicks("Beta"), "9");  // one opening for a double click
    EXPECT_EQ(m_launcher.Raw().size(), 2);

    line.setText("javascript:alert(1)");
    QTest::mouseClick(&line, Qt::LeftButton);
    // Still 2: the address is refused, and the message belongs to the line itself, which shows
    // what it passes as owner.
    EXPECT_EQ(m_launcher.Raw().size(), 2);
    ASSERT_EQ(m_messages.Count(), 1);
    EXPECT_EQ(m_messages.Messages()[0].owner, &line);
}

TEST(LinkLine, LooksLikeALinkAndShowsMarkupAsPlainText) {
    CLinkLine line;
    EXPECT_FALSE(line.IsLink());
    line.SetLink(true);
    line.SetLinkTextColor(QColor(0, 0, 255));
    line.SetFontSize(16);
    line.SetLinkCursor(LoadResCursor(IDC_HAND));
    EXPECT_TRUE(line.IsLink());
    // The colour is kept twice, in the palette that paints the text and in m_crText, and the two
    // must agree.
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(line.m_crText, QColor(0, 0, 255));
    EXPECT_EQ(line.font().pixelSize(), 16);
    EXPECT_FALSE(line.font().underline());
    EXPECT_EQ(line.cursor().hotSpot(), QPoint(6, 0));
    EXPECT_EQ(line.cursor().pixmap().size(), QSize(32, 32));
    // Plain text keeps an address that contains tags from being drawn as formatted text, so the
    // user sees exactly what would be opened.
    EXPECT_EQ(line.textFormat(), Qt::PlainText);
}

}  // namespace
