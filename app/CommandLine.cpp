#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "res/Strings.h"
#include "text/OutsideText.h"

namespace {

// Every option of the program, in the order the help lists them.
struct OptionSpec {
    const char* shortName;  // empty: none
    const char* name;
    int valueName;  // 0: a switch
    int description;
    // Several rows share Window, so a search by mode must leave that value out.
    CommandMode mode;  // Window: no mode of its own
};

const std::vector<OptionSpec>& Options() {
    static const std::vector<OptionSpec> options = {
        {"h", "help", 0, IDS_CMD_HELP, CommandMode::Window},
        {"v", "version", 0, IDS_CMD_VERSION_OPTION, CommandMode::Window},
        {"", "import-bookmarks", IDS_CMD_FILE_VALUE, IDS_CMD_IMPORT_BOOKMARKS,
         CommandMode::ImportBookmarks},
        {"", "export-bookmarks", IDS_CMD_FILE_VALUE, IDS_CMD_EXPORT_BOOKMARKS,
         CommandMode::ExportBookmarks},
        {"", "import-browser", IDS_CMD_BROWSER_VALUE, IDS_CMD_IMPORT_BROWSER,
         CommandMode::ImportBrowser},
        {"", "profile", IDS_CMD_FOLDER_VALUE, IDS_CMD_PROFILE, CommandMode::Window},
        {"", "check-links", 0, IDS_CMD_CHECK_LINKS, CommandMode::CheckLinks},
        {"", "channel", IDS_CMD_CHANNEL_VALUE, IDS_CMD_CHANNEL, CommandMode::Window},
        {"", "section", IDS_CMD_SECTION_VALUE, IDS_CMD_SECTION, CommandMode::Window},
        {"", "init-server", 0, IDS_CMD_INIT_SERVER, CommandMode::InitServer},
        {"", "open", IDS_CMD_ADDRESS_VALUE, IDS_CMD_OPEN, CommandMode::OpenAddress},
        {"", "serve", 0, IDS_START_PAGE_SERVE_OPTION, CommandMode::Serve},
    };
    return options;
}

// Puts back the dashes that Qt's option names come without: "h" gives "-h", "open" gives "--open".
QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString Text(const char* text) { return QString::fromUtf8(text); }

QString NamesOf(const OptionSpec& spec) {
    QString names = *spec.shortName ? Dashed(Text(spec.shortName)) + QStringLiteral(", ")
                                    : QStringLiteral("    ");
    names += Dashed(Text(spec.name));
    if (spec.valueName) names += QStringLiteral(" <%1>").arg(LoadResString(spec.valueName));
    return names;
}

// Columns a text takes in a terminal: the wide (CJK) characters take two.
int DisplayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// The argument of Qt's own error text ("Missing value after '--open'.").
QString QuotedPart(const QString& text) {
    // Searches from both ends, so an apostrophe inside the argument stays part of it. A text
    // without a pair of quotes comes back whole.
    const qsizetype first = text.indexOf(QLatin1Char('\''));
    const qsizetype last = text.lastIndexOf(QLatin1Char('\''));
    return first >= 0 && last > first ? text.mid(first + 1, last - first - 1) : text;
}

// The arguments as given, for printing: their control characters escaped.
QString Fill(int format, const QString& a) {
    return LoadResString(format).arg(OutsideText::EscapeControls(a));
}
QString Fill(int format, const QString& a, const QString& b) {
    return LoadResString(format).arg(OutsideText::EscapeControls(a),
                                     OutsideText::EscapeControls(b));
}

}  // namespace

// Meant for the modes other than Window, which marks the rows without a mode of their own. A mode
// with no row gives an empty string.
QString ModeOption(CommandMode mode) {
    for (const OptionSpec& spec : Options())
        if (spec.mode == mode) return Dashed(Text(spec.name));
    return QString();
}

QString HelpText(const QString& programName) {
    QStringList names;
    int width = 0;
    for (const OptionSpec& spec : Options()) {
        names.append(NamesOf(spec));
        width = qMax(width, DisplayWidth(names.last()));
    }
    QString help = Fill(IDS_CMD_USAGE, programName) + QStringLiteral("\n") +
                   LoadResString(IDS_CMD_DESCRIPTION) + QStringLiteral("\n\n") +
                   LoadResString(IDS_CMD_OPTIONS_HEADING) + QStringLiteral("\n");
    for (int i = 0; i < int(Options().size()); ++i) {
        help += QStringLiteral("  ") + names[i] +
                QString(width - DisplayWidth(names[i]) + 2, QLatin1Char(' ')) +
                LoadResString(Options()[i].description) + QStringLiteral("\n");
    }
    return help;
}

ParseResult ParseCommandLine(const QStringList& arguments, CommandLine* line, QString* error) {
    QCommandLineParser parser;
    for (const OptionSpec& spec : Options()) {
        QStringList names;
        if (*spec.shortName) names.append(Text(spec.shortName));
        names.append(Text(spec.name));
        parser.addOption(QCommandLineOption(names, LoadResString(spec.description),
                                            LoadResString(spec.valueName)));
    }

    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return ParseResult::UsageError;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) return fail(Fill(IDS_CMD_UNKNOWN_OPTION, Dashed(unknown.first())));
        const QString reason = parser.errorText();
        const QString option = QuotedPart(reason);
        if (reason.startsWith(QLatin1String("Missing")))
            return fail(Fill(IDS_CMD_MISSING_VALUE, option));
        if (reason.startsWith(QLatin1String("Unexpected")))
            return fail(Fill(IDS_CMD_UNEXPECTED_VALUE, option));
        return fail(reason);
    }
    if (parser.isSet(QStringLiteral("help"))) return ParseResult::Help;
    if (parser.isSet(QStringLiteral("version"))) return ParseResult::Version;
    if (!parser.positionalArguments().isEmpty())
        return fail(Fill(IDS_CMD_EXTRA_ARGUMENT, parser.positionalArguments().first()));

    // Each option once; a value option with a value that is not empty.
    const QStringList given = parser.optionNames();
    for (const OptionSpec& spec : Options()) {
        const QString name = Text(spec.name);
        if (given.count(name) > 1) return fail(Fill(IDS_CMD_REPEATED_OPTION, Dashed(name)));
        if (spec.valueName && parser.isSet(name) && parser.value(name).isEmpty())
            return fail(Fill(IDS_CMD_MISSING_VALUE, Dashed(name)));
    }

    // One mode at most, named in the order given.
    CommandLine result;
    QString modeName;
    for (const QString& name : given) {
        for (const OptionSpec& spec : Options()) {
            if (name != Text(spec.name) || spec.mode == CommandMode::Window) continue;
            if (result.mode != CommandMode::Window)
                return fail(Fill(IDS_CMD_TWO_MODES, Dashed(modeName), Dashed(name)));
            result.mode = spec.mode;
            modeName = name;
            if (spec.valueName) result.value = parser.value(name);
        }
    }

    result.profile = parser.value(QStringLiteral("profile"));
    // Names and addresses compare with the catalogue's, which hold no control characters.
    result.channel = OutsideText::CleanName(parser.value(QStringLiteral("channel")));
    result.section = OutsideText::CleanName(parser.value(QStringLiteral("section")));
    if (result.mode == CommandMode::OpenAddress)
        result.value = OutsideText::CleanAddress(result.value);
    if (parser.isSet(QStringLiteral("profile")) && result.mode != CommandMode::ImportBrowser)
        return fail(Fill(IDS_CMD_NEEDS_OPTION, QStringLiteral("--profile"),
                         ModeOption(CommandMode::ImportBrowser)));
    if (parser.isSet(QStringLiteral("channel")) && result.mode != CommandMode::CheckLinks)
        return fail(Fill(IDS_CMD_NEEDS_OPTION, QStringLiteral("--channel"),
                         ModeOption(CommandMode::CheckLinks)));
    if (parser.isSet(QStringLiteral("section")) && !parser.isSet(QStringLiteral("channel")))
        return fail(
            Fill(IDS_CMD_NEEDS_OPTION, QStringLiteral("--section"), QStringLiteral("--channel")));

    if (line) *line = result;
    return ParseResult::Run;
}

std::optional<int> ReadProgramArguments(int argc, char** argv, CommandLine* line) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("linvex"))).fileName();
    QString error;
    switch (ParseCommandLine(arguments, line, &error)) {
        case ParseResult::Help:
            QTextStream(stdout) << HelpText(program);
            return 0;
        case ParseResult::Version:
            QTextStream(stdout) << LoadResString(IDS_CMD_VERSION) << Qt::endl;
            return 0;
        case ParseResult::UsageError:
            QTextStream(stderr) << LoadResString(IDS_CMD_USAGE_HINT).arg(program, error)
                                << QStringLiteral("\n\n") << HelpText(program);
            return 2;
        case ParseResult::Run:
            break;
    }
    return std::nullopt;
}
