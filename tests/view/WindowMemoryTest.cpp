// A window that remembers: what one start leaves, the next one shows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "model/Settings.h"
#include "shell/PaneSplitter.h"
#include "shell/TabCtrl.h"
#include "shell/WindowMemory.h"
#include "sites/SiteSearchDlg.h"
#include "tests/view/ViewFixture.h"

namespace {

// Each start is a new frame on the same catalogue, so what carries over comes from the settings or
// the catalogue. The Window group is removed before and after a test, since it would otherwise
// outlive the frame and shape the next test's first start.
class WindowMemory : public testing::Test {
protected:
    void SetUp() override { settings::Open().remove(QStringLiteral("Window")); }
    void TearDown() override { settings::Open().remove(QStringLiteral("Window")); }

    // A frame on the catalogue, shown as a start shows it.
    std::unique_ptr<CMainFrame> Start() {
        auto frame = std::make_unique<CMainFrame>(m_catalogue.AppDir());
        EXPECT_TRUE(frame->LoadFrame());
        ShowRemembered(*frame);
        return frame;
    }
    static QTreeWidgetItem* Selected(CLinvexView* view) {
        return view->m_treePage->m_tree->GetSelectedItem();
    }

    MessageRecorder m_messages;
    TempCatalogue m_catalogue{QString::fromUtf8(kSmallCatalogue)};
};

TEST_F(WindowMemory, FirstStartIsMaximizedOnTheFirstSection) {
    auto frame = Start();
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(ListNames(frame->GetActiveView()), (QStringList{"新浪", "网易", "搜狐"}));
    EXPECT_EQ(frame->GetActiveView()->m_tab->GetCurSel(), 0);
}

// The inner block ends the first window completely before the second one starts.
TEST_F(WindowMemory, ARestartShowsGeometrySplitTabSectionAndOrderAsTheyWereLeft) {
    const QRect placed(60, 50, 700, 480);
    int split = 0;
    {
        auto frame = Start();
        // A first start is maximized, so the window has to leave that state before it is given a
        // geometry to remember.
        frame->showNormal();
        frame->setGeometry(placed);
        CLinvexView* view = frame->GetActiveView();
        const int from = view->m_splitter->CentreLine();
        view->m_splitter->MoveBarTo(from + 40, 0);
        // Moving the bar from code is followed by the handler call by hand, and the centre line is
        // read afterwards so that the position reached is compared, not the one asked for.
        view->OnSplitterMoved(40);
        split = view->m_splitter->CentreLine();
        view->m_treePage->m_tree->SelectItem(
            view->m_treePage->m_tree->topLevelItem(0)->child(1));  // 搜索引擎
        view->SetSiteOrder(CLinvexView::SiteOrder::Name);
        // The tab handlers are called around SetCurSel in the order of a user's tab change:
        // changing, new selection, changed.
        view->OnTabSelChanging();
        view->m_tab->SetCurSel(1);
        view->OnTabSelChange();
        frame->close();
    }
    auto frame = Start();
    CLinvexView* view = frame->GetActiveView();
    EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame->geometry(), placed);
    EXPECT_EQ(view->m_splitter->CentreLine(), split);
    EXPECT_EQ(view->m_tab->GetCurSel(), 1);
    EXPECT_TRUE(view->m_searchPage->isVisible());
    EXPECT_EQ(Selected(view), view->m_treePage->m_tree->topLevelItem(0)->child(1));
    EXPECT_EQ(view->GetSiteOrder(), CLinvexView::SiteOrder::Name);
    EXPECT_EQ(ListNames(view), (QStringList{"百度", "必应"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

// Neither remembered value can be used, so the window opens maximized with the first section's
// sites listed, as on a first start, and with nothing selected.
TEST_F(WindowMemory, GeometryOffEveryScreenAndAGoneSectionArePassedOver) {
    {
        auto frame = Start();
        frame->showNormal();
        QRect far;
        for (const QScreen* screen : QGuiApplication::screens())
            far = far.united(screen->geometry());
        // 500 pixels past the right and bottom edges of all screens together. With a single 800 by
        // 800 screen at the origin, right() is 799 and the window starts at 1299.
        frame->setGeometry(far.right() + 500, far.bottom() + 500, 600, 400);
        frame->GetActiveView()->m_treePage->m_tree->SelectItem(
            frame->GetActiveView()->m_treePage->m_tree->topLevelItem(0)->child(1));
        frame->close();
    }
    m_catalogue.Exec(
        R"(DELETE FROM "网址大全" WHERE "二级ID" = '12'; DELETE FROM "二级类" WHERE "ID" = 12;)");
    auto frame = Start();
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Selected(frame->GetActiveView()), nullptr);
    EXPECT_EQ(ListNames(frame->GetActiveView()), (QStringList{"新浪", "网易", "搜狐"}));
}

}  // namespace
