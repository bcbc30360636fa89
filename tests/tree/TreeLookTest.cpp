// How the tree shows names that are wider than the page.
#include <QApplication>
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

}  // namespace
