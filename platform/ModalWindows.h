#pragma once

class QWidget;

// The program's main window: the active window, else the visible main window; null when
// there is none.
QWidget* ProgramWindow();

// A dialog or message box without an owner still belongs to the program: it is made
// transient for the main window, so that the window manager keeps it above that window.
void MakeTransientForProgram(QWidget* window);

// Some window managers offer to minimize any dialog, whatever its hints; a minimized modal
// dialog would leave the program locked with nothing to return to. Once installed, the
// modal window is brought back, raised and focused whenever a window it blocks is clicked,
// and when the program is turned to (activated, mapped again) while it is minimized.
void InstallModalReturn();
void UninstallModalReturn();
