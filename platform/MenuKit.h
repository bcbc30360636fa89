#pragma once

class QMainWindow;
class QPalette;
class QString;
class QMenu;
class QWidget;

// The flat menu style of the program. Installs are counted; a frame that is marked (the
// dynamic property "XPWndProp_MenuXP" = 1) gets its menu bar and pull-down menus drawn in
// the kit's style while the kit is installed. Mnemonics keep working: the kit only draws.
namespace MenuKit {

void InstallHook();
// Counts down; at zero the kit forgets the frames it styled.
void UninstallHook();
int InstallCount();

void MarkFrame(QMainWindow* frame);
bool IsMarked(const QWidget* frame);
// Turns a marked frame's menu bar and its pull-downs into kit-drawn menus; every pull-down
// is styled again each time it opens (the kit's handling of a popup about to show). Does
// nothing for an unmarked frame or while the kit is not installed.
void UpdateMenuBar(QMainWindow* frame);
// The kit's style sheet in a palette's colours: the designed light colours on a light palette.
QString StyleSheetFor(const QPalette& palette);
// Gives one popup the kit's look.
void StyleMenu(QMenu* menu);
// True when the menu carries the kit's look.
bool IsKitMenu(const QWidget* menu);
// Frames whose menu bars the kit has styled since it was installed.
int StyledFrameCount();

}  // namespace MenuKit
