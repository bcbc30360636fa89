/*
 * A signal handler may do very little, so it sets a flag and writes a byte to a pipe, whose
 * notifier wakes the event loop to exit it with code 0.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requested = 0;

// Only async-signal-safe work here; the event loop does the rest.
void OnSignal(int) {
    g_requested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
}

}  // namespace

void QuitOnTerminationSignals() {
    if (g_pipe[0] != -1) return;
    // Non-blocking ends keep a full pipe from stalling the handler and end the drain loop once it
    // is empty.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;

    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::exit(0);
    });

    // Installed last, when the pipe is ready for writing.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return g_requested != 0; }
