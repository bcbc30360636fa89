#pragma once

// The whole program: reads the command line, runs a mode without a window or starts the
// window; returns the process's exit status (0 done, 1 failed, 2 a usage error).
int LinvexMain(int argc, char** argv);

// True when a window could not reach a display: the platform is the desktop's own (none
// named, xcb or wayland) and neither DISPLAY nor WAYLAND_DISPLAY is set.
bool DisplayMissing();
