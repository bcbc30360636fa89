// 检查链接 and 查找重复网站 from the window's menu: what they work on, what they write, and
// the list following.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "tests/linkcheck/LoopbackHttp.h"
#include "tests/support/LinkCheckFixture.h"
#include "tests/view/ViewFixture.h"
#include "tidy/DuplicatesDlg.h"
#include "tidy/LinkCheckDlg.h"

namespace {

// A picture of one colour, so a single pixel is enough to recognise it in the list.
QByteArray Png(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Asks the model for the row's decoration instead of grabbing the window, so the result does not
// depend on the list having been painted.
QColor IconMiddle(CLinvexView* view, int row) {
    const QIcon icon =
        view->m_siteModel->data(view->m_siteModel->index(row), Qt::DecorationRole).value<QIcon>();
    return icon.pixmap(32).toImage().pixelColor(16, 16);
}

}  // namespace

// Three sites of the selected section cover the three outcomes: reachable, moved and gone.
// Elsewhere lies in section 12 and must appear in no result.
TEST(TidyFromTheFrame, CheckLinksWorksOnTheSelectedSectionAndTheListFollowsWithTheIcons) {
    // The two servers have different addresses because icons are kept by host: the red icon must
    // come from the live one alone.
    LoopbackHttp live(QStringLiteral("127.0.5.1"));
    // Gets no routes, so the address asked for here does not exist on it.
    LoopbackHttp gone(QStringLiteral("127.0.5.2"));
    LoopbackHttp::Answer page;
    page.body = "<html><head><link rel=\"icon\" href=\"/red.png\"></head></html>";
    live.Route("/", page);
    LoopbackHttp::Answer red;
    red.body = Png(Qt::red);
    live.Route("/red.png", red);
    live.Redirect("/old", 301, "/");
    const QString sql = QStringLiteral(R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '甲');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (11, '甲一', '1'), (12, '甲二', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '11', 'Live', '%1', 9),
    ('1', '11', 'Moved', '%2', 8),
    ('1', '11', 'Gone', '%3', 7),
    ('1', '12', 'Elsewhere', 'http://127.0.5.3:1/', 1);
)sql")
                            .arg(live.Url("/"), live.Url("/old"), gone.Url("/nothing"));
    ShownFrame f(sql);
    ASSERT_TRUE(f.loaded);
    f.Tree()->SelectItem(f.Channel(0)->child(0));
    ASSERT_EQ(f.ListNames(), (QStringList{"Live", "Moved", "Gone"}));
    // Taken before the check, while no icon for the host is known yet.
    const QColor globe = IconMiddle(f.view, 0);

    QStringList rows;
    // Runs inside the dialog, while processEvents() below is still executing, so the locals it
    // captures by reference are alive.
    PushModalDriver([&](CDialog& dialog) {
        auto& check = dynamic_cast<CLinkCheckDlg&>(dialog);
        WaitForTheCheck(check, 20000);
        // Copied before the buttons are pressed, since deleting and updating may change the rows.
        rows = ResultRows(check);
        // Both Moved and Gone end up ticked, yet each button takes only its own kind: the question
        // speaks of 1 site, Gone, and the update then rewrites Moved.
        TickEveryOfferedRow(check);
        check.PressButton(IDC_LINK_CHECK_DELETE);
        check.PressButton(IDC_LINK_CHECK_UPDATE);
        check.PressButton(IDCANCEL);
    });
    f.frame.CommandAction(ID_CHECK_LINKS)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop

    // Only the selected section was asked.
    EXPECT_EQ(rows, (QStringList{"Live 正常", "Moved 已转到 → " + live.Url("/"), "Gone 已失效"}));
    EXPECT_EQ(f.messages.Texts(), QStringList{"检查链接|删除选中的 1 个网站？"});
    EXPECT_EQ(f.ListNames(), (QStringList{"Live", "Moved"}));
    // Moved now has the target of its redirect, so both rows hold the same address.
    EXPECT_EQ(f.view->m_arrAddress, (QStringList{live.Url("/"), live.Url("/")}));
    // The live page's own icon, fetched during the check, shows for every site of its host.
    EXPECT_EQ(IconMiddle(f.view, 0), QColor(Qt::red));
    EXPECT_EQ(IconMiddle(f.view, 1), QColor(Qt::red));
    // Guards the two checks above, which would prove nothing if the globe were red as well.
    EXPECT_NE(globe, QColor(Qt::red));
}

// The two addresses differ in letter case and in the final slash and still form one group, across
// two channels. The picked site keeps its own name, address and section and takes over the clicks
// of the other: 4 + 9 = 13.
TEST(TidyFromTheFrame, FindDuplicatesMergesIntoThePickedSiteAndTheListFollows) {
    ShownFrame f(QStringLiteral(R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '甲'), (2, '乙');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (11, '甲一', '1'), (21, '乙一', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '11', '网易', 'https://www.163.com/', 9),
    ('2', '21', '网易新闻', 'HTTPS://WWW.163.COM', 4),
    ('1', '11', '百度', 'https://www.baidu.com/', 2);
)sql"));
    ASSERT_TRUE(f.loaded);
    ASSERT_EQ(f.ListNames(), (QStringList{"网易", "百度"}));

    QStringList shown;
    PushModalDriver([&](CDialog& dialog) {
        auto& duplicates = dynamic_cast<CDuplicatesDlg&>(dialog);
        QTreeWidget* groups = duplicates.Groups();
        ASSERT_EQ(groups->topLevelItemCount(), 1);
        for (int s = 0; s < groups->topLevelItem(0)->childCount(); ++s) {
            QTreeWidgetItem* site = groups->topLevelItem(0)->child(s);
            QStringList columns;
            for (int c = 0; c < 4; ++c) columns.append(site->text(c));
            shown.append(columns.join('|'));
        }
        // The current item decides which site survives. Child 1 is 网易新闻, the one with fewer
        // clicks, so the choice is plainly the user's.
        groups->setCurrentItem(groups->topLevelItem(0)->child(1));
        duplicates.PressButton(IDC_DUPLICATES_MERGE);
        // The merged group leaves the dialog at once.
        EXPECT_EQ(groups->topLevelItemCount(), 0);
        duplicates.PressButton(IDCANCEL);
    });
    f.frame.CommandAction(ID_FIND_DUPLICATES)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop

    EXPECT_EQ(shown, (QStringList{"网易|甲|甲一|9", "网易新闻|乙|乙一|4"}));
    EXPECT_EQ(
        f.catalogue.Rows(R"(SELECT "二级ID", "网站名称", "网址", "点击率" FROM "网址大全")"),
        (QStringList{"21|网易新闻|HTTPS://WWW.163.COM|13", "11|百度|https://www.baidu.com/|2"}));
    // The list shows section 11, which lost 网易; the surviving site is in section 21.
    EXPECT_EQ(f.ListNames(), QStringList{"百度"});

    // With nothing left to merge the user is told so.
    f.frame.CommandAction(ID_FIND_DUPLICATES)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    // The only message of the whole test, so the merge itself asked and reported nothing.
    EXPECT_EQ(f.messages.Texts(), QStringList{"查找重复网站|没有重复的网站。"});
}
