#include "platform/MenuKit.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace {

int g_installs = 0;

const char kMenuStyle[] =
    "QMenuBar { background: #f4f4f4; border-bottom: 1px solid #d0d0d0; }"
    "QMenuBar::item { padding: 4px 10px; background: transparent; }"
    "QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QMenu { background: #fcfcfc; border: 1px solid #8a8a8a; padding: 2px; }"
    "QMenu::item { padding: 5px 28px 5px 24px; border: 1px solid transparent; }"
    "QMenu::item:selected { background: #c1d2ee; border: 1px solid #316ac5; color: black; }"
    "QMenu::separator { height: 1px; background: #c5c5c5; margin: 3px 6px 3px 24px; }";

}  // namespace

namespace MenuKit {

void InstallHook() { ++g_installs; }

void UninstallHook() {
    if (g_installs > 0) --g_installs;
}

int InstallCount() { return g_installs; }

void MarkFrame(QMainWindow* frame) {
    if (frame) frame->setProperty("XPWndProp_MenuXP", 1);
}

bool IsMarked(const QWidget* frame) {
    return frame && frame->property("XPWndProp_MenuXP").toInt() == 1;
}

void StyleMenu(QMenu* menu) {
    if (menu) menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
}

void UpdateMenuBar(QMainWindow* frame) {
    if (!IsMarked(frame) || g_installs == 0) return;
    QMenuBar* bar = frame->menuBar();
    bar->setStyleSheet(QString::fromLatin1(kMenuStyle));
    for (QMenu* menu : bar->findChildren<QMenu*>()) StyleMenu(menu);
}

}  // namespace MenuKit
