// The menu kit's counted hook and frame marking, and the popup menu class.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include "platform/BCMenu.h"
#include "platform/MenuKit.h"

TEST(MenuKit, InstallsAreCountedAndTheLastUninstallForgetsTheFrames) {
    ASSERT_EQ(MenuKit::InstallCount(), 0);
    MenuKit::InstallHook();
    MenuKit::InstallHook();
    EXPECT_EQ(MenuKit::InstallCount(), 2);

    QMainWindow frame;
    frame.menuBar()->addMenu("系统(&S)")->addAction("退出(&X)");
    MenuKit::MarkFrame(&frame);
    MenuKit::UpdateMenuBar(&frame);
    MenuKit::UpdateMenuBar(&frame);
    EXPECT_EQ(MenuKit::StyledFrameCount(), 1);

    MenuKit::UninstallHook();
    EXPECT_EQ(MenuKit::InstallCount(), 1);
    EXPECT_EQ(MenuKit::StyledFrameCount(), 1);
    MenuKit::UninstallHook();
    EXPECT_EQ(MenuKit::InstallCount(), 0);
    EXPECT_EQ(MenuKit::StyledFrameCount(), 0);
    // More uninstalls than installs do not go below zero.
    MenuKit::UninstallHook();
    EXPECT_EQ(MenuKit::InstallCount(), 0);
}

TEST(MenuKit, OnlyAMarkedFrameGetsTheFlatMenus) {
    MenuKit::InstallHook();
    QMainWindow marked, plain;
    for (QMainWindow* frame : {&marked, &plain})
        frame->menuBar()->addMenu("帮助(&H)")->addAction("关于");
    MenuKit::MarkFrame(&marked);
    EXPECT_TRUE(MenuKit::IsMarked(&marked));
    EXPECT_EQ(marked.property("XPWndProp_MenuXP").toInt(), 1);
    EXPECT_FALSE(MenuKit::IsMarked(&plain));
    EXPECT_FALSE(MenuKit::IsMarked(nullptr));

    MenuKit::UpdateMenuBar(&marked);
    MenuKit::UpdateMenuBar(&plain);
    EXPECT_TRUE(MenuKit::IsKitMenu(marked.menuBar()));
    EXPECT_FALSE(marked.menuBar()->styleSheet().isEmpty());
    EXPECT_FALSE(MenuKit::IsKitMenu(plain.menuBar()));
    EXPECT_TRUE(plain.menuBar()->styleSheet().isEmpty());
    QMenu* popup = marked.menuBar()->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(MenuKit::IsKitMenu(popup));
    // The mnemonic text stays as it was: Qt resolves it, the kit only draws.
    EXPECT_EQ(popup->title(), "帮助(&H)");

    // A pull-down restyled as it opens, even if someone changed its look meanwhile.
    popup->setStyleSheet(QString());
    emit popup->aboutToShow();
    EXPECT_EQ(popup->styleSheet(), marked.menuBar()->styleSheet());
    MenuKit::UninstallHook();

    // Without the kit installed nothing is styled, marked or not.
    QMainWindow later;
    later.menuBar()->addMenu("系统(&S)");
    MenuKit::MarkFrame(&later);
    MenuKit::UpdateMenuBar(&later);
    EXPECT_FALSE(MenuKit::IsKitMenu(later.menuBar()));
}

TEST(BCMenu, ItemsCarryTheirIdsAndTheDriverChooses) {
    BCMenu menu;
    EXPECT_TRUE(MenuKit::IsKitMenu(&menu));
    menu.AppendMenu(32864, "添加频道");
    menu.AppendSeparator();
    menu.AppendMenu(32861, "添加栏目");
    EXPECT_EQ(menu.ItemIds(), QList<int>({32864, 0, 32861}));
    EXPECT_EQ(menu.ItemTexts(), QStringList({"添加频道", "", "添加栏目"}));

    for (int chosen : {32861, 0}) {
        SetPopupMenuDriver([chosen](BCMenu& shown) {
            EXPECT_EQ(shown.ItemIds().size(), 3);
            return chosen;
        });
        EXPECT_EQ(menu.TrackPopupMenu(QPoint(10, 10)), chosen);
    }
    SetPopupMenuDriver({});

    BCMenu::SetMenuDrawMode(BCMenu::BCMENU_DRAWMODE_ORIGINAL);
    BCMenu plain;
    EXPECT_FALSE(MenuKit::IsKitMenu(&plain));
    BCMenu::SetMenuDrawMode(BCMenu::BCMENU_DRAWMODE_XP);
}
