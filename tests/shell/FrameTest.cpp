// The main frame's menu, status bar and menu-kit look.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "platform/MenuKit.h"
#include "res/resource.h"
#include "shell/MainToolBar.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Wait.h"

namespace {

// "id text" of every item of a popup, "-" for a separator.
QStringList Items(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items.append(QStringLiteral("-"));
            continue;
        }
        // The object name is the command id in decimal, except for a submenu's item, which shows a
        // symbolic name such as ID_SITE_ORDER.
        items.append(action->objectName() + QLatin1Char(' ') + action->text());
    }
    return items;
}

}  // namespace

TEST(MainFrame, MenuHasEveryPopupItemIdAndText) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    const QList<QMenu*> popups = PopupsOf(f.frame);
    // Must stop the test on failure, as the loop below indexes both lists from 0 to 4.
    ASSERT_EQ(popups.size(), 5);

    // Popups from left to right with their items from top to bottom, so a moved item or separator
    // fails as well as a changed text.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"系统(&S)",
         {"32772 数据库备份", "32773 数据库恢复", "-", "32790 导入书签(&I)...",
          "32791 导出书签(&E)...", "32792 从浏览器导入(&W)...", "-", "57665 退出(&X)\tCtrl+Q", "-",
          "32793 浏览器起始页(&H)..."}},
        {"频道管理(&B)", {"32774 添加频道", "32775 修改频道", "32776 删除频道"}},
        {"栏目管理(&L)", {"32777 添加栏目", "32778 修改栏目", "32779 删除栏目"}},
        {"网站管理(&W)",
         {"32780 添加网站	Ins", "32781 修改网站	F2", "32782 删除网站	Del", "-",
          "61650 检查链接(&C)...", "61651 查找重复网站(&D)...", "-", "ID_SITE_ORDER 排列方式(&O)",
          "-", "32877 撤销(&U)", "32878 重做(&R)"}},
        {"帮助(&H)", {"32784 名词介绍", "57664 关于"}},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(popups[i]->title(), expected[i].first);
        EXPECT_EQ(Items(popups[i]), expected[i].second) << i;
        for (QAction* action : popups[i]->actions()) {
            if (action->isSeparator()) continue;
            // A submenu's item has no numeric object name: toInt() would give 0, so it has to be
            // left out before the lookup by id below.
            if (action->menu()) {
                // The list's order, as in the list's own menu: one of the two is checked.
                EXPECT_EQ(Items(action->menu()),
                          (QStringList{"32875 按点击率(&C)", "32876 按名称(&N)"}));
                continue;
            }
            EXPECT_EQ(f.frame.CommandAction(action->objectName().toInt()), action);
            // Undo and redo: enabled with a change to act on, with their keys.
            const int id = action->objectName().toInt();
            // A fresh frame has no change to undo or redo yet, so both start disabled.
            if (id == ID_EDIT_UNDO || id == ID_EDIT_REDO) {
                EXPECT_FALSE(action->isEnabled());
                continue;
            }
            // Always enabled; no shortcut keys of the program's own.
            EXPECT_TRUE(action->isEnabled());
            // The keys shown in the menu, such as Ctrl+Q after the tab in the exit item, are part
            // of the text only; the action itself holds no shortcut.
            EXPECT_TRUE(action->shortcut().isEmpty());
        }
    }
    // An id that no command uses gives null, not some default action.
    EXPECT_EQ(f.frame.CommandAction(12345), nullptr);
}

TEST(MainFrame, MnemonicsOpenPopupsAndChooseItems) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    f.frame.activateWindow();
    // Alt mnemonics are matched as shortcuts of the active window, so the keys sent before
    // activation could go unanswered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));

    const QList<QMenu*> popups = PopupsOf(f.frame);
    const std::vector<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_S, 0}, {Qt::Key_B, 1}, {Qt::Key_L, 2}, {Qt::Key_W, 3}, {Qt::Key_H, 4}};
    for (const auto& [key, index] : keys) {
        QTest::keyClick(&f.frame, key, Qt::AltModifier);
        LINVEX_TRY_COMPARE(QApplication::activePopupWidget(), popups[index]);
        // The kit styled the pull-down as it opened.
        EXPECT_TRUE(MenuKit::IsKitMenu(popups[index]));
        QTest::keyClick(popups[index], Qt::Key_Escape);
        // The popup has to be gone before the next round, or it would take the next Alt key in
        // place of the menu bar.
        LINVEX_TRY_VERIFY(!QApplication::activePopupWidget());
    }

    // "退出(&X)" by its mnemonic ends the window.
    QTest::keyClick(&f.frame, Qt::Key_S, Qt::AltModifier);
    LINVEX_TRY_COMPARE(QApplication::activePopupWidget(), popups[0]);
    // With the popup open the plain letter chooses the item; it is sent to the popup, not to the
    // frame.
    QTest::keyClick(popups[0], Qt::Key_X);
    LINVEX_TRY_VERIFY(!f.frame.isVisible());
    EXPECT_EQ(f.frame.GetActiveView(), nullptr);  // the view went with the window
    EXPECT_NE(f.frame.m_pStore, nullptr);         // the store stays until the frame goes
}

TEST(MainFrame, MarkedForTheMenuKit) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    EXPECT_TRUE(MenuKit::IsMarked(&f.frame));
    EXPECT_EQ(f.frame.property("XPWndProp_MenuXP").toInt(), 1);
    EXPECT_TRUE(MenuKit::IsKitMenu(f.frame.menuBar()));
    // No popup has been opened in this test, so the styling must already be there once the frame
    // is up.
    for (QMenu* popup : PopupsOf(f.frame)) EXPECT_TRUE(MenuKit::IsKitMenu(popup));
}

TEST(MainFrame, StatusBarHasMessagePaneAndLockIndicators) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    QStatusBar* bar = f.frame.statusBar();
    // The frame's member and QMainWindow's own status bar must be one object, or the panes checked
    // below would not be the ones on screen.
    ASSERT_EQ(bar, f.frame.m_wndStatusBar);
    EXPECT_EQ(bar->objectName(), QString::number(AFX_IDW_STATUS_BAR));
    auto* message = bar->findChild<QLabel*>("ID_SEPARATOR");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "就绪");

    auto* caps = bar->findChild<QLabel*>("ID_INDICATOR_CAPS");
    auto* num = bar->findChild<QLabel*>("ID_INDICATOR_NUM");
    auto* scrl = bar->findChild<QLabel*>("ID_INDICATOR_SCRL");
    ASSERT_TRUE(caps && num && scrl);
    // In order, right of the message pane.
    EXPECT_LT(message->x(), caps->x());
    EXPECT_LT(caps->x(), num->x());
    EXPECT_LT(num->x(), scrl->x());

    // Offscreen nobody can tell the lock states: they follow the lock keys pressed.
    const LockKeys before = f.frame.ShownLockKeys();
    // Keys go to the native window and not to a widget, so they take the path of real key input
    // through the application.
    QWindow* window = f.frame.windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_CapsLock);
    // Compared with the state before the press, since the starting state is unknown. If caps was
    // off, the first press shows CAP and the second, further down, empties the pane again.
    EXPECT_EQ(f.frame.ShownLockKeys().caps, !before.caps);
    EXPECT_EQ(caps->text(), before.caps ? "" : "CAP");
    QTest::keyClick(window, Qt::Key_NumLock);
    QTest::keyClick(window, Qt::Key_ScrollLock);
    EXPECT_EQ(num->text(), before.num ? "" : "NUM");
    EXPECT_EQ(scrl->text(), before.scroll ? "" : "SCRL");
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), before.caps ? "CAP" : "");
    // An ordinary key changes nothing.
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(f.frame.ShownLockKeys().caps, before.caps);
}

TEST(MainFrame, ToolBarStartsAtTheTopAndDocksAnywhere) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    CMainToolBar* bar = f.frame.m_wndToolBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QString::number(AFX_IDW_TOOLBAR));
    EXPECT_EQ(f.frame.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isVisible());
    // Between the menu bar and the view.
    EXPECT_LE(f.frame.menuBar()->geometry().bottom(), bar->geometry().top());
    // QRect's bottom() is the last row inside, y + height - 1. A bar at y 20 with height 60 has
    // bottom 79 and a view right below it starts at 80, so the comparison holds.
    EXPECT_LE(bar->geometry().bottom(), f.frame.GetActiveView()->geometry().top());

    // Top comes last, so the move back from another side is tested too.
    for (Qt::ToolBarArea area :
         {Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea}) {
        f.frame.addToolBar(area, bar);
        EXPECT_EQ(f.frame.toolBarArea(bar), area);
        // The buttons keep their fixed size in the vertical areas as well as in the horizontal
        // ones.
        EXPECT_EQ(bar->ButtonWidget(0)->size(), QSize(120, 55));
    }
}
