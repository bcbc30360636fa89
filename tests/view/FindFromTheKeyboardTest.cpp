// The quick find as the everyday path: the field at every width, the keys between the field
// and the found sites, where a found site lives, adding while finding, and the list's order
// from the site menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"
#include "sites/SiteListModel.h"
#include "tests/sites/SitesFixture.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/Wait.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// Two sites named 百度 in two sections; section (1, 1) is shown at start.
const char kCatalogue[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '工具');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1'), (3, '搜索', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '新浪网', 'http://www.sina.com.cn/', 40),
    ('1', '1', '百度', 'https://www.baidu.com/', 30),
    ('2', '3', '百度', 'https://m.baidu.com/', 50),
    ('2', '3', 'ＢＡＩＤＵ 地图', 'https://map.baidu.com/', 10),
    ('2', '3', 'GitHub', 'https://github.com/', 5);
)sql";

class FindFromTheKeyboard : public QuickFindFrameTest {
protected:
    FindFromTheKeyboard() : QuickFindFrameTest(kCatalogue) {}

    QString Data(int row, int role) const {
        return m_view->m_siteModel->data(m_view->m_siteModel->index(row), role).toString();
    }
    QRect InFrame(const QWidget* widget) const {
        return QRect(widget->mapTo(m_frame.get(), QPoint(0, 0)), widget->size());
    }
    QListView* List() const { return m_view->m_list; }
};

TEST_F(FindFromTheKeyboard, TheFieldIsThereAtEveryWidthAndCtrlFFindsFromIt) {
    CMainToolBar* bar = m_frame->m_wndToolBar;
    for (int width : {1280, 960, 640}) {
        m_frame->resize(width, 600);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(m_frame->width(), width);
        const QRect field = InFrame(m_field);
        EXPECT_TRUE(m_field->isVisible()) << width;
        EXPECT_TRUE(m_frame->rect().contains(field)) << width;
        // Below the tool bar's row when both do not fit in one; never over the list.
        const QRect buttons = InFrame(bar);
        if (width < 1280)
            EXPECT_GE(field.top(), buttons.bottom()) << width;
        else
            EXPECT_LT(field.top(), buttons.bottom()) << width;
        EXPECT_LE(field.bottom(), InFrame(m_view).top()) << width;
        EXPECT_EQ(bar->ButtonWidget(0)->size(), QSize(120, 55)) << width;

        // Ctrl+F from the list: the keys go to the field, not to the list's selection.
        m_field->clear();
        List()->setFocus();
        List()->selectionModel()->setCurrentIndex(m_view->m_siteModel->index(0),
                                                  QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(m_field->hasFocus()) << width;
        QTest::keyClicks(QApplication::focusWidget(), "bd");
        EXPECT_EQ(m_field->text(), "bd") << width;
        EXPECT_EQ(ListNames(), (QStringList{"百度", "百度"})) << width;
    }
    // A tool bar docked at the side leaves the field in a row of its own at the top; back at
    // the top, the buttons come first again.
    m_frame->resize(1280, 720);
    m_frame->addToolBar(Qt::LeftToolBarArea, bar);
    LINVEX_TRY_VERIFY(InFrame(m_field).bottom() < InFrame(bar).top());
    EXPECT_TRUE(m_field->isVisible());
    m_frame->addToolBar(Qt::TopToolBarArea, bar);
    LINVEX_TRY_VERIFY(InFrame(m_field).left() > InFrame(bar->ButtonWidget(10)).right());
    EXPECT_LT(InFrame(m_field).top(), InFrame(bar).bottom());
}

TEST_F(FindFromTheKeyboard, DownEnterUpAndEscLeadBetweenTheFieldAndTheFoundSites) {
    m_field->setFocus();
    QTest::keyClicks(m_field, "com");
    ASSERT_EQ(ListNames().size(), 5);

    const struct { Qt::Key key; } toList[] = {{Qt::Key_Down}, {Qt::Key_Return}, {Qt::Key_Enter}};
    for (const auto& c : toList) {
        m_field->setFocus();
        QTest::keyClick(m_field, c.key);
        EXPECT_TRUE(List()->hasFocus()) << c.key;
        EXPECT_EQ(m_view->SelectedRows(), QList<int>{0}) << c.key;
        EXPECT_EQ(List()->currentIndex().row(), 0) << c.key;
        // Up from the top line of icons goes back, the find text as it was.
        QTest::keyClick(List(), Qt::Key_Right);
        QTest::keyClick(List(), Qt::Key_Up);
        EXPECT_TRUE(m_field->hasFocus()) << c.key;
        EXPECT_EQ(m_field->text(), "com");
    }

    // From a lower line of icons, Up moves in the list first.
    m_frame->resize(640, 600);
    QApplication::processEvents();
    QTest::keyClick(m_field, Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_GT(List()->currentIndex().row(), 0);
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_TRUE(List()->hasFocus());
    EXPECT_EQ(List()->currentIndex().row(), 0);
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_TRUE(m_field->hasFocus());
    m_frame->resize(1280, 720);

    // Enter in the list opens and counts the selected site, as a double click does.
    QTest::keyClick(m_field, Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(m_launcher.Launches().size(), 1);
    EXPECT_EQ(m_catalogue.Scalar(
                  R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = 'https://m.baidu.com/')"),
              "51");

    // A character typed in the list goes on with the find text.
    QTest::keyClick(List(), Qt::Key_Period);
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(m_field->text(), "com.");
    EXPECT_EQ(ListNames(), (QStringList{"新浪网"}));

    // Esc in the list goes back to the field; a second Esc ends the find.
    QTest::keyClick(m_field, Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_TRUE(m_view->IsQuickFinding());
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_FALSE(m_view->IsQuickFinding());
    EXPECT_EQ(ListNames(), (QStringList{"新浪网", "百度"}));

    // Without a find the list keeps its keys: a letter does not reach the field.
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_X);
    EXPECT_TRUE(List()->hasFocus());
    EXPECT_EQ(m_field->text(), "");
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(FindFromTheKeyboard, FoundSitesTellWhereTheyLive) {
    m_field->setText("baidu");
    ASSERT_EQ(ListNames(), (QStringList{"百度", "百度", "ＢＡＩＤＵ 地图"}));
    // The two of one name show their section under it; a name of its own shows none.
    EXPECT_EQ(Data(0, SiteListModel::NoteRole), "搜索");
    EXPECT_EQ(Data(1, SiteListModel::NoteRole), "综合");
    EXPECT_EQ(Data(2, SiteListModel::NoteRole), "");
    EXPECT_EQ(Data(0, Qt::ToolTipRole), "百度\nhttps://m.baidu.com/\n工具 / 搜索\n点击率：50");
    EXPECT_EQ(Data(1, Qt::ToolTipRole), "百度\nhttps://www.baidu.com/\n门户 / 综合\n点击率：30");

    // Under the pointer, or selected: the status bar names the place beside the address.
    emit List()->entered(m_view->m_siteModel->index(2));
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), "https://map.baidu.com/    工具 / 搜索");
    List()->selectionModel()->setCurrentIndex(m_view->m_siteModel->index(1),
                                              QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), "https://www.baidu.com/    门户 / 综合");

    // A find that leaves one of them shows no section under it.
    m_field->setText("m.baidu");
    EXPECT_EQ(ListNames(), (QStringList{"百度"}));
    EXPECT_EQ(Data(0, SiteListModel::NoteRole), "");
    // A section's own list tells nothing more.
    m_field->clear();
    EXPECT_EQ(Data(1, SiteListModel::NoteRole), "");
    EXPECT_EQ(Data(1, Qt::ToolTipRole), "百度\nhttps://www.baidu.com/\n点击率：30");
}

TEST_F(FindFromTheKeyboard, AnAddWhileFindingSaysWhereItWentAndFindsAgain) {
    CCategoryTreeCtrl* tree = m_view->m_treePage->m_tree;
    tree->SelectItem(tree->topLevelItem(1)->child(0));
    m_field->setText("baidu");
    const QStringList found = ListNames();

    // A site that does not match goes into the section and stays out of the found ones.
    PushSiteDriver(nullptr, "知乎", "https://www.zhihu.com/");
    m_view->m_treePage->AddSite();
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "二级ID" FROM "网址大全" WHERE "网站名称" = '知乎')"),
              "3");
    EXPECT_EQ(ListNames(), found);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), "已添加到 工具 / 搜索");
    EXPECT_TRUE(m_view->IsQuickFinding());

    // One that matches joins them, in its place by clicks.
    PushSiteDriver(nullptr, "百度贴吧", "https://tieba.baidu.com/");
    m_view->m_treePage->AddSite();
    EXPECT_EQ(ListNames(), found + QStringList{"百度贴吧"});
    EXPECT_EQ(m_view->RowSectionId(3), "3");
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(FindFromTheKeyboard, TheSiteMenuOrdersTheListAsTheListsOwnMenuDoes) {
    QAction* byName = m_frame->CommandAction(ID_LIST_SORT_BY_NAME);
    QAction* byClicks = m_frame->CommandAction(ID_LIST_SORT_BY_CLICKS);
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byClicks, nullptr);
    EXPECT_TRUE(byClicks->isChecked());
    EXPECT_EQ(ListNames(), (QStringList{"新浪网", "百度"}));
    byName->trigger();
    EXPECT_EQ(m_view->GetSiteOrder(), CLinvexView::SiteOrder::Name);
    EXPECT_EQ(ListNames(), (QStringList{"百度", "新浪网"}));
    EXPECT_FALSE(byClicks->isChecked());

    // Changed from the list's menu, the site menu shows it when it opens.
    m_view->SetSiteOrder(CLinvexView::SiteOrder::Clicks);
    auto* order = m_frame->menuBar()->findChild<QMenu*>(QStringLiteral("ID_SITE_ORDER"));
    ASSERT_NE(order, nullptr);
    emit order->aboutToShow();
    EXPECT_TRUE(byClicks->isChecked());
    EXPECT_FALSE(byName->isChecked());
    EXPECT_EQ(ListNames(), (QStringList{"新浪网", "百度"}));
}

}  // namespace
