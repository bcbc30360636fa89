#pragma once

class CMainFrame;

// What the window keeps from one start to the next, in the program's settings (group
// "Window"): its geometry and state (maximized or not, where the tool bar is docked), the
// splitter's place, the current tab, the selected section and the order of a section's
// sites.

// Written when the window closes.
void SaveWindowMemory(const CMainFrame& frame);

// Shows the frame as it was left. The first start is as designed: maximized, the first
// section shown. A geometry that lies off every screen is passed over (the window comes up
// maximized), and a section the catalogue no longer holds leaves the first one shown.
void ShowRemembered(CMainFrame& frame);
