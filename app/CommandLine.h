#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for: the window, or one mode that runs without it.
enum class CommandMode {
    Window,
    ImportBookmarks,  // --import-bookmarks FILE
    ExportBookmarks,  // --export-bookmarks FILE
    ImportBrowser,    // --import-browser NAME [--profile DIR]
    CheckLinks,       // --check-links [--channel NAME [--section NAME]]
    InitServer,       // --init-server
    OpenAddress,      // --open ADDRESS
    Serve,            // --serve
};

struct CommandLine {
    CommandMode mode = CommandMode::Window;
    QString value;    // the mode's own value: the file, the browser's name or the address
    QString profile;  // --profile
    QString channel;  // --channel
    QString section;  // --section
};

enum class ParseResult { Run, Help, Version, UsageError };

// Reads the program's arguments (the program's own name first) with the one parser of the
// program. On a usage error, error holds the reason in one line.
ParseResult ParseCommandLine(const QStringList& arguments, CommandLine* line, QString* error);

// The option that selects a mode, as the user types it ("--import-bookmarks").
QString ModeOption(CommandMode mode);

// The help: usage, what the program is, every option with its value and meaning.
QString HelpText(const QString& programName);

// Reads the process's arguments into line. Answers --help, --version and a usage error on
// the spot (the help names the program as argv[0] does) and returns the exit status; none
// when line is to be run.
std::optional<int> ReadProgramArguments(int argc, char** argv, CommandLine* line);
