#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <vector>

#include "res/CommandLineTexts.h"
#include "res/StartPageTexts.h"
#include "text/OutsideText.h"

namespace {

// Every option of the program, in the order the help lists them.
struct OptionSpec {
    const char* shortName;  // empty: none
    const char* name;
    const char* valueName;  // empty: a switch
    const char* description;
    CommandMode mode;  // Window: no mode of its own
};

const std::vector<OptionSpec>& Options() {
    using namespace cmdtext;
    static const std::vector<OptionSpec> options = {
        {"h", "help", "", kHelp, CommandMode::Window},
        {"v", "version", "", kVersionOption, CommandMode::Window},
        {"", "import-bookmarks", kFileValue, kImportBookmarks, CommandMode::ImportBookmarks},
        {"", "export-bookmarks", kFileValue, kExportBookmarks, CommandMode::ExportBookmarks},
        {"", "import-browser", kBrowserValue, kImportBrowser, CommandMode::ImportBrowser},
        {"", "profile", kFolderValue, kProfile, CommandMode::Window},
        {"", "check-links", "", kCheckLinks, CommandMode::CheckLinks},
        {"", "channel", kChannelValue, kChannel, CommandMode::Window},
        {"", "section", kSectionValue, kSection, CommandMode::Window},
        {"", "init-server", "", kInitServer, CommandMode::InitServer},
        {"", "open", kAddressValue, kOpen, CommandMode::OpenAddress},
        {"", "serve", "", starttext::kServeOption, CommandMode::Serve},
    };
    return options;
}

QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString Text(const char* text) { return QString::fromUtf8(text); }

QString NamesOf(const OptionSpec& spec) {
    QString names = *spec.shortName ? Dashed(Text(spec.shortName)) + QStringLiteral(", ")
                                    : QStringLiteral("    ");
    names += Dashed(Text(spec.name));
    if (*spec.valueName) names += QStringLiteral(" <%1>").arg(Text(spec.valueName));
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
    const qsizetype first = text.indexOf(QLatin1Char('\''));
    const qsizetype last = text.lastIndexOf(QLatin1Char('\''));
    return first >= 0 && last > first ? text.mid(first + 1, last - first - 1) : text;
}

// The arguments as given, for printing: their control characters escaped.
QString Fill(const char* format, const QString& a) {
    return Text(format).arg(OutsideText::EscapeControls(a));
}
QString Fill(const char* format, const QString& a, const QString& b) {
    return Text(format).arg(OutsideText::EscapeControls(a), OutsideText::EscapeControls(b));
}

}  // namespace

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
    QString help = Fill(cmdtext::kUsage, programName) + QStringLiteral("\n") +
                   Text(cmdtext::kDescription) + QStringLiteral("\n\n") +
                   Text(cmdtext::kOptionsHeading) + QStringLiteral("\n");
    for (int i = 0; i < int(Options().size()); ++i) {
        help += QStringLiteral("  ") + names[i] +
                QString(width - DisplayWidth(names[i]) + 2, QLatin1Char(' ')) +
                Text(Options()[i].description) + QStringLiteral("\n");
    }
    return help;
}

ParseResult ParseCommandLine(const QStringList& arguments, CommandLine* line, QString* error) {
    QCommandLineParser parser;
    for (const OptionSpec& spec : Options()) {
        QStringList names;
        if (*spec.shortName) names.append(Text(spec.shortName));
        names.append(Text(spec.name));
        parser.addOption(QCommandLineOption(names, Text(spec.description), Text(spec.valueName)));
    }

    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return ParseResult::UsageError;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) return fail(Fill(cmdtext::kUnknownOption, Dashed(unknown.first())));
        const QString reason = parser.errorText();
        const QString option = QuotedPart(reason);
        if (reason.startsWith(QLatin1String("Missing")))
            return fail(Fill(cmdtext::kMissingValue, option));
        if (reason.startsWith(QLatin1String("Unexpected")))
            return fail(Fill(cmdtext::kUnexpectedValue, option));
        return fail(reason);
    }
    if (parser.isSet(QStringLiteral("help"))) return ParseResult::Help;
    if (parser.isSet(QStringLiteral("version"))) return ParseResult::Version;
    if (!parser.positionalArguments().isEmpty())
        return fail(Fill(cmdtext::kExtraArgument, parser.positionalArguments().first()));

    // Each option once; a value option with a value that is not empty.
    const QStringList given = parser.optionNames();
    for (const OptionSpec& spec : Options()) {
        const QString name = Text(spec.name);
        if (given.count(name) > 1) return fail(Fill(cmdtext::kRepeatedOption, Dashed(name)));
        if (*spec.valueName && parser.isSet(name) && parser.value(name).isEmpty())
            return fail(Fill(cmdtext::kMissingValue, Dashed(name)));
    }

    // One mode at most, named in the order given.
    CommandLine result;
    QString modeName;
    for (const QString& name : given) {
        for (const OptionSpec& spec : Options()) {
            if (name != Text(spec.name) || spec.mode == CommandMode::Window) continue;
            if (result.mode != CommandMode::Window)
                return fail(Fill(cmdtext::kTwoModes, Dashed(modeName), Dashed(name)));
            result.mode = spec.mode;
            modeName = name;
            if (*spec.valueName) result.value = parser.value(name);
        }
    }

    result.profile = parser.value(QStringLiteral("profile"));
    // Names and addresses compare with the catalogue's, which hold no control characters.
    result.channel = OutsideText::CleanName(parser.value(QStringLiteral("channel")));
    result.section = OutsideText::CleanName(parser.value(QStringLiteral("section")));
    if (result.mode == CommandMode::OpenAddress)
        result.value = OutsideText::CleanAddress(result.value);
    if (parser.isSet(QStringLiteral("profile")) && result.mode != CommandMode::ImportBrowser)
        return fail(Fill(cmdtext::kNeedsOption, QStringLiteral("--profile"),
                         ModeOption(CommandMode::ImportBrowser)));
    if (parser.isSet(QStringLiteral("channel")) && result.mode != CommandMode::CheckLinks)
        return fail(Fill(cmdtext::kNeedsOption, QStringLiteral("--channel"),
                         ModeOption(CommandMode::CheckLinks)));
    if (parser.isSet(QStringLiteral("section")) && !parser.isSet(QStringLiteral("channel")))
        return fail(
            Fill(cmdtext::kNeedsOption, QStringLiteral("--section"), QStringLiteral("--channel")));

    if (line) *line = result;
    return ParseResult::Run;
}
