#pragma once

// Turns SIGTERM and SIGINT into an orderly end: every running event loop is told to leave
// (a modal dialog's too), so the program then closes its window and its catalogue as it
// does after "退出". Call once, after the application object exists.
void QuitOnTerminationSignals();

// True once such a signal has arrived.
bool TerminationRequested();
