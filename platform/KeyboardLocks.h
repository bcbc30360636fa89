#pragma once

// The state of the three lock keys as the windowing system knows it.
struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Asks the windowing system for the lock states (X11 through XKB, when the program runs
// on it); false when it cannot tell, and the caller keeps the states in step with the
// key presses it sees.
bool QueryLockKeys(LockKeys& keys);
