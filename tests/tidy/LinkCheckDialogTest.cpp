// The link check's results dialog and its command line, on a real catalogue file whose sites
// live on loopback servers the test starts.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/linkcheck/LoopbackHttp.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LinkCheckFixture.h"
#include "tidy/LinkCheckDlg.h"

using namespace std::chrono_literals;

namespace {

// Starts from the default answer and changes nothing but the status code.
LoopbackHttp::Answer Code(int code) {
    LoopbackHttp::Answer answer;
    answer.code = code;
    return answer;
}

// Channel 甲 with sections 甲一 (1) and 二 (2), channel 乙 with a section also named 二 (3).
class LinkCheckTidy : public ::testing::Test {
protected:
    // Both servers exist before the body runs, which it relies on: the routes are set first, then
    // the servers' own addresses are written into the rows, and the store is opened on the filled
    // catalogue.
    LinkCheckTidy() : m_server(QStringLiteral("127.0.4.1")), m_other(QStringLiteral("127.0.4.2")) {
        m_server.Route("/", Code(200));
        m_server.Route("/new", Code(200));
        // /old leads to a page that answers 200, so the site counts as moved and not as gone; /new
        // is the address the update must write.
        m_server.Redirect("/old", 301, "/new");
        m_server.Route("/gone", Code(404));
        m_server.Route("/broken", Code(500));
        m_server.Route("/login", Code(401));
        // 410 beside the 404 of /gone: the two codes must end in the same status, 已失效, although
        // they come from different servers.
        m_other.Route("/gone-too", Code(410));
        m_catalogue.Exec(QStringLiteral(R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '甲'), (2, '乙');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '甲一', '1'), (2, '二', '1'), (3, '二', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', 'Home', '%1', 9),
    ('1', '1', 'Moved', '%2', 8),
    ('1', '1', 'Gone', '%3', 7),
    ('1', '2', 'Broken', '%4', 6),
    ('1', '2', 'Login', '%5', 5),
    ('2', '3', 'GoneToo', '%6', 4),
    ('2', '3', 'Script', 'javascript:void(0)', 3);
)sql")
                             .arg(m_server.Url("/"), m_server.Url("/old"), m_server.Url("/gone"),
                                  m_server.Url("/broken"), m_server.Url("/login"),
                                  m_other.Url("/gone-too")));
        m_store = m_catalogue.OpenStore();
    }

    QStringList Sites() const {
        return m_catalogue.Rows(R"(SELECT "网站名称", "网址" FROM "网址大全" ORDER BY rowid)");
    }

    LoopbackHttp m_server;
    LoopbackHttp m_other;
    TempCatalogue m_catalogue;
    // Declared after m_catalogue and therefore destroyed before it, so the store is gone before
    // the catalogue it was opened on.
    std::unique_ptr<CAdoDatabase> m_store;
    MessageRecorder m_messages;
};

}  // namespace

// The driver plays the user while DoModal runs: it waits for the check, ticks the three broken
// sites, refuses the deletion once, then deletes, updates the moved address and closes. Of seven
// sites four remain, one of them with a new address.
TEST_F(LinkCheckTidy, TheDialogShowsEachStatusThenUpdatesMovesAndDeletesTheTickedSites) {
    QList<tidy::Site> sites;
    ASSERT_TRUE(tidy::ReadSites(*m_store, tidy::SiteScope{}, sites));
    CLinkCheckDlg dialog(*m_store, sites, nullptr, 3000ms);
    int changes = 0;
    dialog.m_onChanged = [&] { ++changes; };
    QStringList seen;
    // Has to be queued before DoModal, which returns only once the dialog is closed; the IDCANCEL
    // at the end of the driver is what closes it.
    PushModalDriver([&](CDialog&) {
        auto* stop = dialog.Item<QPushButton>(IDC_LINK_CHECK_STOP);
        EXPECT_TRUE(stop->isEnabled());
        WaitForTheCheck(dialog);
        EXPECT_FALSE(stop->isEnabled());
        // Copied now because the deletion below takes rows out of the table; the copy still has
        // all seven when it is compared after DoModal.
        seen = ResultRows(dialog);
        // Only the broken sites can be ticked, those the server calls gone come ticked; tick
        // them all.
        const Tickable tickable = TickEveryOfferedRow(dialog);
        EXPECT_EQ(tickable.offered, (QStringList{"Gone", "Broken", "GoneToo"}));
        EXPECT_EQ(tickable.ticked, (QStringList{"Gone", "GoneToo"}));

        // The user says no first: nothing changes.
        m_messages.Answer(IDNO);
        // The refusal queued above is spent on this press. The next press has no answer queued and
        // goes through as a yes, which is why the same question is recorded twice.
        dialog.PressButton(IDC_LINK_CHECK_DELETE);
        EXPECT_EQ(Sites().size(), 7);
        dialog.PressButton(IDC_LINK_CHECK_DELETE);
        dialog.PressButton(IDC_LINK_CHECK_UPDATE);
        dialog.PressButton(IDCANCEL);
    });
    dialog.DoModal();

    EXPECT_EQ(seen,
              (QStringList{"Home 正常", "Moved 已转到 → " + m_server.Url("/new"), "Gone 已失效",
                           "Broken 服务器错误", "Login 受限", "GoneToo 已失效", "Script 未检查"}));
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"检查链接|删除选中的 3 个网站？", "检查链接|删除选中的 3 个网站？"}));
    EXPECT_EQ(Sites(),
              (QStringList{"Home|" + m_server.Url("/"), "Moved|" + m_server.Url("/new"),
                           "Login|" + m_server.Url("/login"), "Script|javascript:void(0)"}));
    // One call for the deletion and one for the update; the refused deletion must not report a
    // change.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(dialog.Results()->rowCount(), 4);
}

// Sites that are fine or were not checked get no line of their own and appear only in the
// summary's counts.
TEST_F(LinkCheckTidy, TheCommandLinePrintsWhatIsNotFineAndASummary) {
    struct Case {
        QString channel;
        QString section;
        // Broken links still give 0; 1 is for a channel or section name that is not found, and
        // then nothing goes to the output.
        int exit;
        QStringList out;
        QString err;
    };
    // The first number given to CheckSummary is the count of sites in scope, and the other six add
    // up to it: 甲一 has 3, made of one fine, one gone and one moved.
    const std::vector<Case> cases = {
        {"",
         "",
         0,
         {"已转到 → " + m_server.Url("/new") + "\tMoved\t" + m_server.Url("/old"),
          "已失效\tGone\t" + m_server.Url("/gone"),
          "服务器错误\tBroken\t" + m_server.Url("/broken"),
          "受限\tLogin\t" + m_server.Url("/login"), "已失效\tGoneToo\t" + m_other.Url("/gone-too"),
          CheckSummary(7, 1, 1, 2, 1, 1, 1)},
         ""},
        {"甲",
         "甲一",
         0,
         {"已转到 → " + m_server.Url("/new") + "\tMoved\t" + m_server.Url("/old"),
          "已失效\tGone\t" + m_server.Url("/gone"), CheckSummary(3, 1, 0, 1, 1, 0, 0)},
         ""},
        // Every section of that name in that channel, and only there.
        {"乙",
         "二",
         0,
         {"已失效\tGoneToo\t" + m_other.Url("/gone-too"), CheckSummary(2, 0, 0, 1, 0, 0, 1)},
         ""},
        {"丙", "", 1, {}, "没有名为“丙”的频道。"},
        {"甲", "丁", 1, {}, "频道“甲”中没有名为“丁”的栏目。"},
    };
    // The cases share one catalogue without a reset, which works because a run writes nothing to
    // it.
    for (const Case& c : cases) {
        const CheckLinksRun run = RunCheckLinksCommand(*m_store, c.channel, c.section, 3000ms);
        EXPECT_EQ(run.exit, c.exit) << c.channel.toStdString();
        EXPECT_EQ(run.out, c.out) << c.channel.toStdString();
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(Sites().size(), 7);  // the command line only reports
}
