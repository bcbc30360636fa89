// How the tree shows names that are wider than the page.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "tests/tree/TreeFixture.h"

namespace {

using TreeLook = TreePageTest;

TEST_F(TreeLook, CutNameScrollsSidewaysAndShowsItsTextAsTooltip) {
    const QString longName = QStringLiteral("一个名字非常非常长的频道 Xfce 轻量桌面环境与开源软件");
    Tree().InsertItem(longName);
    m_page.resize(160, 300);
    m_page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    QApplication::processEvents();

    QScrollBar* sideways = Tree().horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_GT(sideways->maximum(), 0);

    auto tooltipAt = [this](QTreeWidgetItem* item) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        const QPoint at = Tree().visualItemRect(item).center() - QPoint(20, 0);
        QHelpEvent help(QEvent::ToolTip, at, Tree().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Tree().viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QTreeWidgetItem* cut = Tree().topLevelItem(Tree().topLevelItemCount() - 1);
    EXPECT_EQ(tooltipAt(cut), longName);
    EXPECT_EQ(tooltipAt(Channel("工具")), QString());  // a name that fits has none

    // A page wide enough shows the whole name: no scroll bar, no tooltip.
    m_page.resize(160 + sideways->maximum() + 40, 300);
    QApplication::processEvents();
    EXPECT_FALSE(sideways->isVisible());
    EXPECT_EQ(tooltipAt(cut), QString());
    QToolTip::hideText();
}

// A long name read with the rest of the tree: the column is measured once every item is in,
// and takes the widest.
class TreeLoadedLook : public TreePageTest {
protected:
    TreeLoadedLook()
        : TreePageTest(
              QString::fromUtf8(kTreeFixtureSql) +
              QStringLiteral("INSERT INTO \"二级类\" (\"ID\", \"类名\", \"一级ID\") "
                             "VALUES (5, '一个名字非常非常长的栏目 开源软件与轻量桌面', '2');")) {}
};

TEST_F(TreeLoadedLook, ColumnTakesTheWidestLoadedName) {
    m_page.resize(160, 300);
    m_page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    QApplication::processEvents();
    const QTreeWidgetItem* longest = Section(QStringLiteral("工具"), 1);
    ASSERT_TRUE(longest);
    const int needed = Tree().indentation() + Tree().iconSize().width() +
                       Tree().fontMetrics().horizontalAdvance(longest->text(0));
    EXPECT_GT(needed, 160);
    EXPECT_GE(Tree().header()->sectionSize(0), needed);
    EXPECT_TRUE(Tree().horizontalScrollBar()->isVisible());
    EXPECT_EQ(Tree().header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
}

}  // namespace
