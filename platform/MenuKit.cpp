/*
 * Styles menus with one style sheet and keeps its state in two places: a process-wide Kit with the
 * install count and the styled frames, and dynamic properties on the widgets themselves.
 * InstallHook and MarkFrame must both come before UpdateMenuBar for it to have an effect.
 * Uninstalling leaves existing style sheets and connections in place; the connections do nothing
 * while the count is zero.
 */
#include "platform/MenuKit.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace {

// Flat menus: a light bar, pull-downs with a thin border, and a framed highlight.
const char kMenuStyle[] =
    "QMenuBar { background: #f4f4f4; border-bottom: 1px solid #d0d0d0; }"
    "QMenuBar::item { padding: 4px 10px; background: transparent; }"
    "QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QMenuBar::item:pressed { background: #dfe6f2; border: 1px solid #8a8a8a; }"
    "QMenu { background: #fcfcfc; border: 1px solid #8a8a8a; padding: 2px; }"
    "QMenu::item { padding: 5px 28px 5px 24px; border: 1px solid transparent; color: black; }"
    "QMenu::item:selected { background: #c1d2ee; border: 1px solid #316ac5; color: black; }"
    "QMenu::item:disabled { color: #8d8d8d; }"
    "QMenu::separator { height: 1px; background: #c5c5c5; margin: 3px 6px 3px 24px; }";

const char kKitProperty[] = "linvexKitMenu";
const char kHookedProperty[] = "linvexKitHooked";

struct Kit {
    int installs = 0;
    // Entries turn null when their frame is destroyed and stay in the list until the last
    // uninstall.
    std::vector<QPointer<QMainWindow>> frames;  // styled since the kit was installed
};

Kit& TheKit() {
    static Kit kit;
    return kit;
}

void InitMenuPopup(QMainWindow* frame, QMenu* menu) {
    // Checked at each opening, because the connection outlives an uninstall or a change of the
    // frame's mark.
    if (TheKit().installs > 0 && MenuKit::IsMarked(frame)) MenuKit::StyleMenu(menu);
}

}  // namespace

namespace MenuKit {

void InstallHook() { ++TheKit().installs; }

void UninstallHook() {
    Kit& kit = TheKit();
    // A surplus uninstall is ignored, so the count cannot go below zero.
    if (kit.installs == 0) return;
    if (--kit.installs == 0) kit.frames.clear();
}

int InstallCount() { return TheKit().installs; }

void MarkFrame(QMainWindow* frame) {
    if (frame) frame->setProperty("XPWndProp_MenuXP", 1);
}

bool IsMarked(const QWidget* frame) {
    return frame && frame->property("XPWndProp_MenuXP").toInt() == 1;
}

void StyleMenu(QMenu* menu) {
    if (!menu) return;
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again at
    // each opening.
    if (menu->styleSheet() != QLatin1String(kMenuStyle))
        menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    menu->setProperty(kKitProperty, true);
}

bool IsKitMenu(const QWidget* menu) { return menu && menu->property(kKitProperty).toBool(); }

void UpdateMenuBar(QMainWindow* frame) {
    Kit& kit = TheKit();
    if (!IsMarked(frame) || kit.installs == 0) return;
    // QMainWindow creates a menu bar if it has none, so this is not null.
    QMenuBar* bar = frame->menuBar();
    bar->setStyleSheet(QString::fromLatin1(kMenuStyle));
    bar->setProperty(kKitProperty, true);
    // The search is recursive and covers submenus parented below the bar. Menus added later are
    // not hooked until the next call.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        StyleMenu(menu);
        // The property keeps repeated calls from connecting the same menu twice.
        if (!menu->property(kHookedProperty).toBool()) {
            menu->setProperty(kHookedProperty, true);
            // The menu is the connection's context, so the lambda cannot outlive it; the QPointer
            // covers a frame that goes first.
            QPointer<QMainWindow> owner(frame);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [owner, menu] {
                if (owner) InitMenuPopup(owner, menu);
            });
        }
    }
    // A frame is listed once however often it is updated, which keeps StyledFrameCount a count of
    // frames and not of calls.
    for (const QPointer<QMainWindow>& known : kit.frames)
        if (known == frame) return;
    kit.frames.emplace_back(frame);
}

int StyledFrameCount() {
    int count = 0;
    for (const QPointer<QMainWindow>& frame : TheKit().frames)
        if (frame) ++count;
    return count;
}

}  // namespace MenuKit
