#include "platform/Launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <thread>
#include <vector>

#include "model/Settings.h"
#include "model/WebAddress.h"

extern char** environ;

static LaunchHandler& Handler() {
    static LaunchHandler handler;
    return handler;
}

void SetLaunchHandler(LaunchHandler handler) { Handler() = std::move(handler); }

namespace {

// Starts program in a session of its own, with the default signal handling and nothing
// blocked; the program's end is collected by a thread of its own, so that no ended browser
// stays behind. False when the program could not be started. One spawn that shares the
// memory until the exec, where a fork would copy the whole program's page tables first.
bool StartDetached(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed) return false;
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool LaunchBrowser(const QString& address) {
    QStringList command =
        QProcess::splitCommand(settings::Open().value(settings::kBrowserKey).toString());
    if (command.isEmpty()) command = QStringList{QStringLiteral("xdg-open")};
    const QString program = command.takeFirst();
    command.append(WebAddress::WithScheme(address));
    if (Handler()) return Handler()(program, command);
    return StartDetached(program, command);
}
