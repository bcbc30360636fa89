#pragma once

#include <QString>
#include <QTextStream>
#include <memory>

#include "app/CommandLine.h"

class CAdoDatabase;

// What a command-line mode works with: its two output streams and the catalogue that the
// window would open (the program folder, LINVEX_HOME, the data-source settings).
class CommandContext {
public:
    CommandContext(QTextStream& out, QTextStream& err);
    ~CommandContext();

    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    QTextStream& out;  // the one-line summary
    QTextStream& err;  // the reason of a failure

    // The program folder with its trailing "/", and its catalogue file.
    QString AppDir() const { return m_appDir; }
    QString DatabasePath() const;
    // The window's catalogue, opened on the first call; null when it cannot be opened,
    // after the reason went to err.
    CAdoDatabase* Store();

private:
    QString m_appDir;
    std::unique_ptr<CAdoDatabase> m_store;
};

// Carries out one mode; the process's exit status (0 done, 1 failed with the reason on err).
using ModeRunner = int (*)(const CommandLine& line, CommandContext& context);

// Runs the mode of a command line other than the window.
int RunCommandMode(const CommandLine& line, CommandContext& context);

// The program's names, under which its settings are kept.
void NameApplication();

// A whole run without a window: the application object, the two streams, the store's
// failures on standard error, and run on the context; the process's exit status.
int RunWithoutWindow(int argc, char** argv, const CommandLine& line, ModeRunner run);
