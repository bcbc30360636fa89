#pragma once

// The program as it is started (bin/linvex): runs the modes that need no widgets itself,
// with QtCore and the store alone, and hands everything else (the window, the modes that
// draw icons or serve pages) to the whole program beside it, linvex-window, by exec: the
// same process, arguments and environment. Returns the process's exit status.
int LinvexFront(int argc, char** argv);

// The whole program's file name, in the front's own folder.
inline constexpr const char kWindowProgram[] = "linvex-window";
