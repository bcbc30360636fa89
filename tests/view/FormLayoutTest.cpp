// The form's pages, tabs and split: tab switching, splitter moves, resizes.
#include <gtest/gtest.h>

#include <QEvent>
#include <QListView>
#include <QTabBar>
#include <QTest>

#include "shell/PaneSplitter.h"
#include "shell/TabCtrl.h"
#include "sites/LinkLine.h"
#include "sites/SiteSearchDlg.h"
#include "tests/view/ViewFixture.h"

namespace {

// Records the pages' show and hide events in the order they happen.
class VisibilityLog : public QObject {
public:
    // The log installs itself on both pages, so Qt calls eventFilter with their events before the
    // pages get them. Declared after the ShownFrame, it is destroyed first, and Qt drops the
    // filters with it.
    VisibilityLog(QWidget* tree, QWidget* search) : m_tree(tree) {
        tree->installEventFilter(this);
        search->installEventFilter(this);
    }
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Two objects are watched, so whatever is not the tree page is the search page.
        const QString who = watched == m_tree ? "tree" : "search";
        if (event->type() == QEvent::Show) events.append(who + " shown");
        if (event->type() == QEvent::Hide) events.append(who + " hidden");
        // False passes the event on to the page; true would swallow it and change the very
        // behaviour being recorded.
        return false;
    }

private:
    QObject* m_tree;
};

TEST(FormTabs, SwitchingHidesTheOldPageBeforeShowingTheNew) {
    ShownFrame f;
    CLinvexView* view = f.view;
    VisibilityLog log(view->m_treePage, view->m_searchPage);
    QTabBar* bar = view->m_tab->TabBar();

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(view->m_tab->GetCurSel(), 1);
    // The whole list is compared, so a wrong order fails, and so does a page shown or hidden
    // twice.
    EXPECT_EQ(log.events, QStringList({"tree hidden", "search shown"}));
    EXPECT_FALSE(view->m_treePage->isVisible());
    EXPECT_TRUE(view->m_searchPage->isVisible());

    log.events.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(view->m_tab->GetCurSel(), 0);
    EXPECT_EQ(log.events, QStringList({"search hidden", "tree shown"}));

    // Choosing the current tab again changes nothing.
    log.events.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_TRUE(log.events.isEmpty());
}

// Where both pages must lie: the tab control's rectangle without the strip of tabs at its top, in
// the coordinates of the tab control's parent. A control at (10, 10) of 200 x 400 with a strip of
// 25 gives (10, 35), 200 x 375.
QRect PageRectFor(CLinvexView* view) {
    const QRect tab = view->m_tab->geometry();
    const int strip = view->m_tab->StripHeight();
    return QRect(tab.left(), tab.top() + strip, tab.width(), tab.height() - strip);
}

TEST(FormResize, KeepsTabWidthStretchesListAndPagesFollow) {
    ShownFrame f;
    CLinvexView* view = f.view;
    const QRect tab0 = view->m_tab->geometry();
    const QRect list0 = view->m_list->geometry();
    const QRect link0 = view->m_linkLine->geometry();
    const QSize view0 = view->size();

    // Growth is measured from the starting layout each time, not from the previous size, so an
    // error that builds up from one resize to the next shows. It may be negative.
    for (const QSize frameSize : {QSize(1200, 800), QSize(700, 500), QSize(900, 600)}) {
        f.frame.resize(frameSize);
        QCoreApplication::processEvents();
        const QSize grow = view->size() - view0;
        SCOPED_TRACE(testing::Message() << frameSize.width() << "x" << frameSize.height());
        // adjusted() shifts the left, top, right and bottom edges. If the view grows by 100 x 50,
        // the tab gets 50 taller and no wider, while the list takes all of the 100.
        EXPECT_EQ(view->m_tab->geometry(), tab0.adjusted(0, 0, 0, grow.height()));
        EXPECT_EQ(view->m_list->geometry(), list0.adjusted(0, 0, grow.width(), grow.height()));
        EXPECT_EQ(view->m_linkLine->geometry(),
                  link0.translated(0, grow.height()).adjusted(0, 0, grow.width(), 0));
        EXPECT_EQ(view->m_treePage->geometry(), PageRectFor(view));
        EXPECT_EQ(view->m_searchPage->geometry(), PageRectFor(view));
    }
}

TEST(FormSplitter, MoveWidensTabNarrowsListAndSurvivesResize) {
    ShownFrame f;
    CLinvexView* view = f.view;
    const QRect tab0 = view->m_tab->geometry();
    const QRect list0 = view->m_list->geometry();
    const QRect link0 = view->m_linkLine->geometry();

    // The handler is called directly with a distance, without the mouse. The tab's right edge and
    // the left edges of the list and link line move by 40; the outer edges stay.
    view->OnSplitterMoved(40);
    EXPECT_EQ(view->m_tab->geometry(), tab0.adjusted(0, 0, 40, 0));
    EXPECT_EQ(view->m_list->geometry(), list0.adjusted(40, 0, 0, 0));
    EXPECT_EQ(view->m_linkLine->geometry(), link0.adjusted(40, 0, 0, 0));
    EXPECT_EQ(view->m_treePage->geometry(), PageRectFor(view));
    EXPECT_EQ(view->m_searchPage->geometry(), PageRectFor(view));

    // A later resize keeps the split the user chose.
    const QSize before = view->size();
    f.frame.resize(1100, 700);
    QCoreApplication::processEvents();
    const QSize grow = view->size() - before;
    // Without extra width the stretching of the list would go untested here.
    ASSERT_GT(grow.width(), 0);
    EXPECT_EQ(view->m_tab->geometry(), tab0.adjusted(0, 0, 40, grow.height()));
    // The left edge keeps its 40 and the right edge follows the view: with a growth of 200 the
    // list ends up 160 wider than at the start.
    EXPECT_EQ(view->m_list->geometry(), list0.adjusted(40, 0, grow.width(), grow.height()));
    EXPECT_EQ(view->m_linkLine->geometry(),
              link0.translated(0, grow.height()).adjusted(40, 0, grow.width(), 0));
    EXPECT_EQ(view->m_treePage->geometry(), PageRectFor(view));
}

TEST(FormSplitter, DraggingTheBarMovesTheSplitAndTheBarStays) {
    ShownFrame f;
    CLinvexView* view = f.view;
    CPaneSplitter* bar = view->m_splitter;
    ASSERT_NE(bar, nullptr);
    const QRect bar0 = bar->geometry();
    const QRect tab0 = view->m_tab->geometry();
    const QRect list0 = view->m_list->geometry();

    // Mouse points are in the bar's own coordinates, so they measure the drag from its start only
    // while the bar stands still. Had it already moved 20 at the first step, the second point
    // would lie 60 from the start, not 40.
    const QPoint grip = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(20, 0));
    QTest::mouseMove(bar, grip + QPoint(40, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));

    EXPECT_EQ(bar->geometry(), bar0.translated(40, 0));
    EXPECT_EQ(view->m_tab->geometry(), tab0.adjusted(0, 0, 40, 0));
    EXPECT_EQ(view->m_list->geometry(), list0.adjusted(40, 0, 0, 0));

    const QSize before = view->size();
    f.frame.resize(1000, 750);
    QCoreApplication::processEvents();
    const QSize grow = view->size() - before;
    EXPECT_EQ(bar->geometry(), bar0.translated(40, 0).adjusted(0, 0, 0, grow.height()));
    EXPECT_EQ(view->m_tab->geometry(), tab0.adjusted(0, 0, 40, grow.height()));
}

// The bar cannot be dragged out of the window, where it could never be grabbed again: both
// panes keep some width, however far the pointer goes.
TEST(FormSplitter, ADragPastEitherEdgeStopsShortOfIt) {
    ShownFrame f;
    CLinvexView* view = f.view;
    CPaneSplitter* bar = view->m_splitter;
    for (int far : {-5000, 5000}) {
        const QPoint grip = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(far, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(far, 0));
        EXPECT_GE(bar->geometry().left(), 30) << far;
        // right() is the last pixel inside, left + width - 1, so in a view 900 wide the bar's last
        // column may be 870 at most.
        EXPECT_LE(bar->geometry().right(), view->width() - 30) << far;
        EXPECT_GT(view->m_tab->width(), 20) << far;
        EXPECT_GT(view->m_list->width(), 20) << far;
    }
}

}  // namespace
