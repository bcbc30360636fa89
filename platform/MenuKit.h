#pragma once

class QMainWindow;
class QMenu;
class QWidget;

// The flat menu style of the program. Installs are counted; a frame that is marked (the
// dynamic property "XPWndProp_MenuXP" = 1) gets its menu bar and pull-down menus drawn in
// the kit's style. Mnemonics keep working: the kit only draws.
namespace MenuKit {

void InstallHook();
void UninstallHook();
int InstallCount();

void MarkFrame(QMainWindow* frame);
bool IsMarked(const QWidget* frame);
// Turns a frame's menu bar and its pull-downs into kit-drawn menus (only for a marked frame).
void UpdateMenuBar(QMainWindow* frame);
// Gives one popup the kit's look.
void StyleMenu(QMenu* menu);

}  // namespace MenuKit
