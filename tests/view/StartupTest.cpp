// The form as it comes up: the tree, the first list fill, the tabs and the pages.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QTabBar>

#include "res/resource.h"
#include "shell/TabCtrl.h"
#include "sites/LinkLine.h"
#include "sites/SiteSearchDlg.h"
#include "tests/view/ViewFixture.h"

namespace {

// Flattens the two levels of the tree into one string per channel, so that a single comparison
// covers names, item data, order and expansion. Channel 1 of the small catalogue becomes
// "综合门户=1+[门户网站=11,搜索引擎=12]", where + means expanded and - not. A channel without children ends in
// "[]".
QStringList TreeShape(CCategoryTreeCtrl* tree) {
    QStringList shape;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem* channel = tree->topLevelItem(c);
        QStringList sections;
        for (int s = 0; s < channel->childCount(); ++s)
            sections.append(QStringLiteral("%1=%2")
                                .arg(channel->child(s)->text(0))
                                .arg(CCategoryTreeCtrl::GetItemData(channel->child(s))));
        shape.append(QStringLiteral("%1=%2%3[%4]")
                         .arg(channel->text(0))
                         .arg(CCategoryTreeCtrl::GetItemData(channel))
                         .arg(channel->isExpanded() ? "+" : "-")
                         .arg(sections.join(',')));
    }
    return shape;
}

TEST(Startup, BuildsTreeAndFillsListWithFirstSection) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    CLinvexView* view = f.view;

    // Channels in store order, each with sections expanded; the orphan section is nowhere.
    EXPECT_EQ(TreeShape(f.Tree()), QStringList({"综合门户=1+[门户网站=11,搜索引擎=12]",
                                                "新闻资讯=2+[国内新闻=21]", "生活娱乐=3-[]"}));
    // The first fill happens without a tree selection, so the list shows section 11 while no item
    // is marked.
    EXPECT_EQ(f.Tree()->GetSelectedItem(), nullptr);

    // The first section's sites, most-clicked first, the arrays beside them.
    EXPECT_EQ(f.ListNames(), QStringList({"新浪", "网易", "搜狐"}));
    // The three arrays run parallel to the rows: entry i belongs to row i. The clicks are 12, 9
    // and 7, while the catalogue inserts the site with 9 first, so this order can't come from
    // insertion alone.
    EXPECT_EQ(view->m_arrAddress, QStringList({"https://www.sina.com.cn/", "https://www.163.com/",
                                               "https://www.sohu.com/"}));
    EXPECT_EQ(view->m_arrChannelID, QStringList({"1", "1", "1"}));
    EXPECT_EQ(view->m_arrSectionID, QStringList({"11", "11", "11"}));
    // The link line takes the first row's address although no row is selected, which the -1 below
    // confirms.
    EXPECT_EQ(view->m_linkLine->text(), "https://www.sina.com.cn/");
    EXPECT_EQ(view->FirstSelectedRow(), -1);

    // Tabs and pages.
    ASSERT_EQ(view->m_tab->GetItemCount(), 2);
    EXPECT_EQ(view->m_tab->GetItemText(0), "网站浏览");
    EXPECT_EQ(view->m_tab->GetItemText(1), "网站搜索");
    EXPECT_EQ(view->m_tab->GetCurSel(), 0);
    EXPECT_TRUE(view->m_treePage->isVisible());
    EXPECT_FALSE(view->m_searchPage->isVisible());
    // The pages are children of the view, not of the tab control, so their geometry is in the same
    // coordinates as the tab's.
    EXPECT_EQ(view->m_treePage->parentWidget(), view);
    EXPECT_EQ(view->m_searchPage->parentWidget(), view);

    // Link line set up as a blue 16-pixel link that knows the store.
    EXPECT_EQ(view->m_linkLine->m_crText, QColor(0, 0, 255));
    EXPECT_EQ(view->m_linkLine->m_pStore, f.frame.m_pStore);
    EXPECT_EQ(view->m_pStore, f.frame.m_pStore);
    // The flag is down once the frame has loaded; a view that was merely constructed still has it
    // up, as the last test here shows.
    EXPECT_FALSE(view->m_bInitializing);
    EXPECT_EQ(f.messages.Count(), 0) << f.messages.Texts().join('\n').toStdString();
}

TEST(Startup, ControlsCarryTheirIds) {
    ShownFrame f;
    for (int id : {IDC_TAB, IDC_SITE_LIST, IDC_LINK_LINE, IDC_PLACEHOLDER, IDC_PANE_SPLITTER})
        EXPECT_NE(f.view->GetDlgItem(id), nullptr) << id;
    EXPECT_EQ(f.view->GetDlgItem(IDC_SITE_LIST), f.view->m_list);
    // The placeholder exists from the start but stays hidden while the view shows its normal
    // content.
    EXPECT_FALSE(f.view->m_placeholder->isVisible());
    // The tree has to be looked up on its page; the IDs above are looked up on the view itself.
    EXPECT_EQ(f.view->m_treePage->GetDlgItem(IDC_CATEGORY_TREE), f.Tree());
}

// One start that finds no first section: the SQL to fill the catalogue with and the channel names
// the tree must show.
struct EmptyStartCase {
    const char* name;
    const char* sql;
    QStringList channels;
};
// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const EmptyStartCase& c, std::ostream* os) { *os << c.name; }

class StartupWithoutFirstSection : public testing::TestWithParam<EmptyStartCase> {};

TEST_P(StartupWithoutFirstSection, LeavesListEmptyAndLinkLineAsDesigned) {
    ShownFrame f(QString::fromUtf8(GetParam().sql));
    QStringList channels;
    for (int c = 0; c < f.Tree()->topLevelItemCount(); ++c) channels.append(f.Channel(c)->text(0));
    EXPECT_EQ(channels, GetParam().channels);
    EXPECT_TRUE(f.ListNames().isEmpty());
    EXPECT_TRUE(f.view->m_arrAddress.isEmpty());
    // This address is in neither case's SQL: with no first row to take an address from, the link
    // line keeps a text of its own.
    EXPECT_EQ(f.view->m_linkLine->text(), "https://www.velqora.example.org/");
    EXPECT_EQ(f.messages.Count(), 0);
}

// In the second case channel 6 has a section with a site, yet the list must stay empty: the first
// fill looks at the first channel, 5, and does not move on to the next one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupWithoutFirstSection,
    testing::Values(
        EmptyStartCase{
            "NoChannels",
            R"(INSERT INTO "网址大全" VALUES ('1', '1', '孤儿', 'https://a.example/', 1);)",
            {}},
        EmptyStartCase{"FirstChannelWithoutSections",
                       R"(INSERT INTO "一级类" ("ID", "类名") VALUES (5, '空频道'), (6, '满频道');
                          INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '栏目', '6');
                          INSERT INTO "网址大全" VALUES ('6', '1', '站', 'https://b.example/', 1);)",
                       {"空频道", "满频道"}}),
    [](const testing::TestParamInfo<EmptyStartCase>& info) { return info.param.name; });

TEST(Startup, PagesLieUnderTheTabStripAfterTheFirstResize) {
    ShownFrame f;
    CLinvexView* view = f.view;
    const QRect tab = view->m_tab->geometry();
    const int strip = view->m_tab->StripHeight();
    // A strip height of zero would make the expected rectangle the whole tab control, and the
    // comparison would then prove nothing about the strip.
    EXPECT_GT(strip, 10);
    // Both pages share the area below the strip. A tab control at (0, 0) of 200 by 500 with a
    // strip of 24 gives (0, 24) and 200 by 476.
    const QRect expected(tab.left(), tab.top() + strip, tab.width(), tab.height() - strip);
    EXPECT_EQ(view->m_treePage->geometry(), expected);
    EXPECT_EQ(view->m_searchPage->geometry(), expected);
    // The tree fills its page.
    EXPECT_GT(f.Tree()->width(), expected.width() - 8);
    // The slack of 8 pixels leaves room for frames and margins around the tree.
    EXPECT_GT(f.Tree()->height(), expected.height() - 8);
}

TEST(Startup, PaintBeforeInitialUpdateLeavesPagesAlone) {
    TempCatalogue catalogue(QString::fromUtf8(kSmallCatalogue));
    CMainFrame frame(catalogue.AppDir());
    // Built directly on a frame that never ran LoadFrame, so the view is caught between
    // construction and its initial update. Declared after the frame, it is destroyed before it.
    CLinvexView view(&frame);
    // Neither placing nor invalidating pages that have no windows yet.
    view.LayoutPages();
    view.InvalidatePages();
    EXPECT_TRUE(view.m_bInitializing);
    EXPECT_FALSE(view.m_treePage->isVisible());
    EXPECT_EQ(view.m_pStore, nullptr);
}

}  // namespace
