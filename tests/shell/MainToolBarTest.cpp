// The main tool bar: its buttons, separators, sizes and images.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include "res/Resources.h"
#include "res/resource.h"
#include "shell/MainToolBar.h"
#include "tests/shell/ShellFixture.h"

TEST(MainToolBar, NineButtonsInThreeGroups) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    f.frame.resize(1400, 700);  // room for every button in one row
    CMainToolBar* bar = f.frame.m_wndToolBar;
    ASSERT_EQ(bar->ButtonCount(), 11);

    const QStringList expected = {"32851 添加频道", "32852 修改频道", "32853 删除频道", "-",
                                  "32854 添加栏目", "32855 修改栏目", "32856 删除栏目", "-",
                                  "32857 添加网站", "32858 修改网站", "32859 删除网站"};
    QStringList shown;
    QList<int> visibleIds;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        QAction* action = bar->ButtonAction(i);
        EXPECT_EQ(bar->IsSeparator(i), action == nullptr);
        if (!action) {
            shown.append("-");
            continue;
        }
        shown.append(action->objectName() + ' ' + action->text());
        visibleIds.append(action->objectName().toInt());
        QWidget* button = bar->ButtonWidget(i);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->size(), QSize(120, 55));
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(visibleIds.value(4), ID_TB_MODIFY_SECTION);  // the fifth visible button

    // The buttons stand in index order from left to right, side by side within a group,
    // the separators widening the gap between groups.
    auto gap = [bar](int left, int right) {
        return bar->ButtonWidget(right)->x() - bar->ButtonWidget(left)->geometry().right() - 1;
    };
    for (int i : {1, 2, 5, 6, 9, 10}) {
        EXPECT_GE(gap(i - 1, i), 0) << i;
        EXPECT_LE(gap(i - 1, i), 2) << i;
    }
    EXPECT_GT(gap(2, 4), gap(1, 2) + 2);
    EXPECT_GT(gap(6, 8), gap(5, 6) + 2);
    EXPECT_LE(bar->ButtonWidget(10)->geometry().right(), bar->width());
}

TEST(MainToolBar, ImagesAreReducedTo31PixelsInA48PixelLayout) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    CMainToolBar* bar = f.frame.m_wndToolBar;
    EXPECT_EQ(bar->ImageSize(), QSize(48, 48));
    EXPECT_EQ(bar->iconSize(), QSize(48, 48));
    EXPECT_EQ(bar->ButtonSize(), QSize(120, 55));
    ASSERT_EQ(bar->ImageList().size(), 9);

    for (int i = 0; i < 9; ++i) {
        const QIcon& image = bar->ImageList()[i];
        // Asked for the layout size, the list still gives its 31-pixel image.
        const QPixmap pixmap = image.pixmap(QSize(48, 48));
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(31, 31)) << i;
        // Drawn, not blank: the middle of every icon has colour.
        const QImage picture = pixmap.toImage();
        EXPECT_GT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 0) << i;
        // The image of button i (skipping the separators) is the i-th icon.
        const int index = i + i / 3;
        EXPECT_EQ(bar->ButtonAction(index)->icon().cacheKey(), image.cacheKey()) << i;
    }
    // The artwork itself is drawn for the full layout size as well.
    for (int id : MainToolBarIcons()) {
        const QIcon icon = LoadResIcon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        EXPECT_EQ(icon.pixmap(QSize(48, 48)).deviceIndependentSize().toSize(), QSize(48, 48));
    }
    EXPECT_FALSE(LoadResIcon(IDR_MAINFRAME).isNull());
}

TEST(MainToolBar, SlotsStartAsSeparatorsAndChangeInPlace) {
    CMainToolBar bar;
    bar.SetImageSize(48, 48);
    bar.SetButtonCount(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bar.IsSeparator(i));
    bar.SetButtonSize(100, 40);
    bar.AttachImageList();

    bar.SetButton(1, 777, 0, "中间");
    bar.SetButton(0, 776, 0, "左边");
    ASSERT_NE(bar.ButtonAction(1), nullptr);
    EXPECT_EQ(bar.ButtonAction(1)->objectName(), "777");
    EXPECT_EQ(bar.ButtonWidget(1)->size(), QSize(100, 40));
    // A button made a separator again; out-of-range indexes change nothing.
    bar.SetSeparator(1);
    bar.SetButton(5, 778, 0, "无");
    bar.SetSeparator(-1);
    EXPECT_EQ(bar.ButtonCount(), 3);
    EXPECT_TRUE(bar.IsSeparator(1));
    EXPECT_EQ(bar.ButtonAction(1), nullptr);
    EXPECT_EQ(bar.ButtonAction(0)->text(), "左边");
    EXPECT_EQ(bar.actions().size(), 3);  // the tool bar holds exactly the three slots
    EXPECT_EQ(bar.ButtonAction(3), nullptr);
}

TEST(MainToolBar, ButtonsShowNoTooltip) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    f.frame.resize(1400, 700);
    CMainToolBar* bar = f.frame.m_wndToolBar;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        QWidget* button = bar->ButtonWidget(i);
        if (!button) continue;
        QHelpEvent help(QEvent::ToolTip, button->rect().center(),
                        button->mapToGlobal(button->rect().center()));
        QApplication::sendEvent(button, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << i;
        EXPECT_EQ(QToolTip::text(), QString()) << i;
    }
}
