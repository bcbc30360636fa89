#include "app/LinvexFront.h"

#include <unistd.h>

#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/CommandModes.h"
#include "app/StoreModes.h"
#include "model/Settings.h"
#include "res/Strings.h"

namespace {

// The modes the front runs itself: what they use is QtCore, the store and the launcher.
int RunLightMode(const CommandLine& line, CommandContext& context) {
    switch (line.mode) {
        case CommandMode::OpenAddress:
            return RunOpenAddress(line, context);
        case CommandMode::InitServer:
            return RunInitServer(line, context);
        default:
            return 1;
    }
}

bool IsLightMode(CommandMode mode) {
    return mode == CommandMode::OpenAddress || mode == CommandMode::InitServer;
}

// The front's own folder, from the kernel's link to the running executable.
std::string OwnFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace

int LinvexFront(int argc, char** argv) {
    CommandLine line;
    if (const std::optional<int> answered = ReadProgramArguments(argc, argv, &line))
        return *answered;
    if (IsLightMode(line.mode)) {
        // The settings file is the user's alone, the more so when it holds the password.
        settings::KeepPrivate();
        return RunWithoutWindow(argc, argv, line, &RunLightMode);
    }
    const std::string program = OwnFolder() + '/' + kWindowProgram;
    ::execv(program.c_str(), argv);
    const int reason = errno;
    QTextStream(stderr) << LoadResString(IDS_CMD_PROGRAM_MISSING)
                               .arg(QString::fromLocal8Bit(program.c_str()),
                                    QString::fromLocal8Bit(std::strerror(reason)))
                        << Qt::endl;
    return 1;
}
