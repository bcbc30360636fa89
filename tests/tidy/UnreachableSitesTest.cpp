// Sites that could not be reached are told apart from sites that are gone, in the results
// dialog and on the command line; a check where no host answered deletes nothing. Every host
// is a loopback server of the test's own or a name under ".invalid", which never resolves.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/linkcheck/LoopbackHttp.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LinkCheckFixture.h"
#include "tidy/LinkCheckDlg.h"

using namespace std::chrono_literals;

namespace {

// Channel 在线 (1): a live site, a gone one, a refused port, a host that does not resolve, a
// server that never answers, and a gone site whose name holds terminal commands. Channel 离线
// (2): three hosts that do not resolve.
class UnreachableSites : public ::testing::Test {
protected:
    // The addresses in the rows are known only at run time, since the servers and the refused port
    // supply them, so the SQL is filled in last. Neither /gone nor /evil gets a route, yet both
    // must be reported as 已失效: the tests rely on how the server answers a path it does not know.
    UnreachableSites()
        : m_server(QStringLiteral("127.0.6.1")), m_silent(QStringLiteral("127.0.6.2")) {
        LoopbackHttp::Answer never;
        never.never = true;
        m_server.Route("/", LoopbackHttp::Answer{});
        m_silent.Route("/", never);
        // Nothing may start listening on this port before the check has run, or the site would no
        // longer be refused.
        m_refused = QStringLiteral("http://127.0.6.3:%1/").arg(ClosedPort("127.0.6.3"));
        m_catalogue.Exec(QStringLiteral(R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '在线'), (2, '离线');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '甲', '1'), (2, '乙', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', 'Live', '%1', 9),
    ('1', '1', 'Gone', '%2', 8),
    ('1', '1', 'Refused', '%3', 7),
    ('1', '1', 'NoHost', 'http://www.nothing-here.invalid/', 6),
    ('1', '1', 'Silent', '%4', 5),
    ('1', '1', 'Evil' || char(27) || ']0;owned' || char(7) || char(27) || '[2J', '%5', 4),
    ('2', '2', 'A', 'http://a.invalid/', 3),
    ('2', '2', 'B', 'https://b.invalid/page', 2),
    ('2', '2', 'C', 'c.invalid', 1);
)sql")
                             .arg(m_server.Url("/"), m_server.Url("/gone"), m_refused,
                                  m_silent.Url("/"), m_server.Url("/evil")));
        m_store = m_catalogue.OpenStore();
    }

    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in
    // a function that returns one. After a failed read the test goes on with whatever was read.
    QList<tidy::Site> SitesOf(int channelId) const {
        QList<tidy::Site> sites;
        tidy::SiteScope scope;
        scope.channelIds = {channelId};
        EXPECT_TRUE(tidy::ReadSites(*m_store, scope, sites));
        return sites;
    }

    QStringList Names() const {
        return m_catalogue.Rows(R"(SELECT "网站名称" FROM "网址大全" ORDER BY rowid)");
    }

    // Each row as "name status [ticked|unticked]", the box only where one is offered.
    static QStringList Rows(CLinkCheckDlg& dialog) {
        QStringList rows;
        QTableWidget* table = dialog.Results();
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* name = table->item(row, CLinkCheckDlg::kNameColumn);
            // Four letters are enough to tell the sites apart, and they cut the control characters
            // off the last name: "Refused" becomes "Refu", and the long one just "Evil".
            QString text =
                name->text().left(4) + " " + table->item(row, CLinkCheckDlg::kStatusColumn)->text();
            if (name->flags() & Qt::ItemIsUserCheckable) {
                text += name->checkState() == Qt::Checked ? " ticked" : " unticked";
            }
            // Qt draws a box as soon as an item has check state data, whatever its flags say. A
            // row that cannot be ticked must therefore have no such data, or a dead box would
            // show; the suffix makes the comparison fail in that case.
            if (name->data(Qt::CheckStateRole).isValid() &&
                !(name->flags() & Qt::ItemIsUserCheckable)) {
                text += " box-left-behind";
            }
            rows.append(text);
        }
        return rows;
    }

    LoopbackHttp m_server;
    LoopbackHttp m_silent;
    // Kept as a member because the port differs from run to run and the command line test needs
    // the same address in its expected output.
    QString m_refused;
    TempCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
    MessageRecorder m_messages;
};

}  // namespace

// Nothing is ticked by the driver, so the deletion acts on the dialog's own choice: the two gone
// sites. The three unreachable ones have a box too, but it comes empty.
TEST_F(UnreachableSites, OnlyGoneSitesComeTickedAndOnlyTickedOnesAreDeleted) {
    // The silent server never answers, so its row can reach 超时 only through this time limit; the
    // limit is short to keep the wait short.
    CLinkCheckDlg dialog(*m_store, SitesOf(1), nullptr, 800ms);
    QStringList rows;
    PushModalDriver([&](CDialog&) {
        WaitForTheCheck(dialog);
        rows = Rows(dialog);
        EXPECT_TRUE(dialog.Item<QPushButton>(IDC_LINK_CHECK_DELETE)->isEnabled());
        // Queued before the press, because the question is asked while the press is being handled.
        m_messages.Answer(IDYES);
        dialog.PressButton(IDC_LINK_CHECK_DELETE);
        dialog.PressButton(IDCANCEL);
    });
    dialog.DoModal();

    EXPECT_EQ(rows, (QStringList{"Live 正常", "Gone 已失效 ticked", "Refu 无法连接 unticked",
                                 "NoHo 找不到主机 unticked", "Sile 超时 unticked",
                                 "Evil 已失效 ticked"}));
    EXPECT_EQ(m_messages.Texts(), QStringList{"检查链接|删除选中的 2 个网站？"});
    // Nine sites less the two deleted. The three of channel 离线 were not in the dialog and are part
    // of the seven.
    EXPECT_EQ(Names().size(), 7);
    EXPECT_FALSE(Names().contains("Gone"));
    EXPECT_TRUE(Names().contains("Refused"));
    EXPECT_TRUE(Names().contains("NoHost"));
    EXPECT_TRUE(Names().contains("Silent"));
}

// With no host reached, the fault may lie with the network and not with the sites, so the dialog
// must offer no box and leave its delete button disabled.
TEST_F(UnreachableSites, ACheckWhereNoHostAnsweredOffersNothingForDeletion) {
    // The bytes of the whole file are compared, so even a write that leaves the rows alike would
    // be noticed. The store is already open here, so opening it is not part of the comparison.
    const QByteArray before = FileBytes(m_catalogue.Path());
    CLinkCheckDlg dialog(*m_store, SitesOf(2), nullptr, 800ms);
    QStringList rows;
    QString text;
    PushModalDriver([&](CDialog&) {
        WaitForTheCheck(dialog);
        rows = Rows(dialog);
        text = dialog.Item<QLabel>(IDC_LINK_CHECK_TEXT)->text();
        EXPECT_FALSE(dialog.Item<QPushButton>(IDC_LINK_CHECK_DELETE)->isEnabled());
        // With a yes waiting, a question that did come up would be accepted and delete sites. That
        // makes the unchanged file a real proof that the press did nothing.
        m_messages.Answer(IDYES);
        dialog.PressButton(IDC_LINK_CHECK_DELETE);
        dialog.PressButton(IDCANCEL);
    });
    dialog.DoModal();

    EXPECT_EQ(text, "网络似乎不可用，没有检查任何网站。");
    // No "unticked" follows the status, so these rows have no box at all, whereas NoHost with the
    // same status gets an empty one in the test above, where other hosts answered.
    EXPECT_EQ(rows, (QStringList{"A 找不到主机", "B 找不到主机", "C 找不到主机"}));
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// The same distinction without a dialog. One reachable host is enough for a normal report with
// exit 0; when none answers, the run ends with exit 1, a message and no list.
TEST_F(UnreachableSites, TheCommandLineTellsUnreachableFromGoneEscapesNamesAndStopsOffline) {
    struct Case {
        QString channel;
        int exit;
        QStringList out;
        QString err;
    };
    // Control characters are printed as \x and two hex digits, so a name from the catalogue cannot
    // steer the terminal: ESC becomes \x1B and BEL \x07. The same holds for a channel name
    // repeated in an error message. The summary counts 6 sites: 1 fine, 2 gone and 3 unreachable.
    const std::vector<Case> cases = {
        {"在线",
         0,
         {"已失效\tGone\t" + m_server.Url("/gone"), "无法连接\tRefused\t" + m_refused,
          "找不到主机\tNoHost\thttp://www.nothing-here.invalid/",
          "超时\tSilent\t" + m_silent.Url("/"),
          "已失效\tEvil\\x1B]0;owned\\x07\\x1B[2J\t" + m_server.Url("/evil"),
          CheckSummary(6, 1, 0, 2, 0, 3, 0)},
         ""},
        {"离线", 1, {}, "网络似乎不可用，没有检查任何网站。"},
        {"Evil" + QString(QChar(0x1B)) + "[2J", 1, {}, "没有名为“Evil\\x1B[2J”的频道。"},
    };
    const QByteArray before = FileBytes(m_catalogue.Path());
    for (const Case& c : cases) {
        const CheckLinksRun run = RunCheckLinksCommand(*m_store, c.channel, QString(), 800ms);
        EXPECT_EQ(run.exit, c.exit) << c.channel.toStdString();
        EXPECT_EQ(run.out, c.out) << c.channel.toStdString();
        EXPECT_EQ(run.err, c.err) << c.channel.toStdString();
    }
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);  // the command line only reports
}
