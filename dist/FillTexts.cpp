// Writes a file that other programs read about this one (the desktop entry, the metainfo, the
// manual page) from its template, each "@ID@" replaced with that id's text from the text table,
// written the way the file's format needs it.
//
//   linvex_fill_texts desktop|xml|man TEMPLATE OUTPUT
//
// An id the table does not hold stops the build: the file is not written.
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "res/Strings.h"

namespace {

// A desktop entry's value: a backslash and the control characters as the entry escapes them.
QString ForDesktop(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString ForXml(const QString& text) {
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;"));
}

// Running text of a manual page: a backslash printed as one, and no line read as a request.
QString ForMan(const QString& text) {
    QString out = QString(text).replace(u'\\', QStringLiteral("\\e"));
    out.replace(QRegularExpression(QStringLiteral("(^|\\n)([.'])")), QStringLiteral("\\1\\&\\2"));
    return out;
}

int Fail(const QString& message) {
    std::fprintf(stderr, "linvex_fill_texts: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail(QStringLiteral("usage: desktop|xml|man TEMPLATE OUTPUT"));
    const QString format = QString::fromLocal8Bit(argv[1]);
    QString (*escape)(const QString&) = nullptr;
    if (format == u"desktop") escape = ForDesktop;
    if (format == u"xml") escape = ForXml;
    if (format == u"man") escape = ForMan;
    if (!escape) return Fail(QStringLiteral("unknown format %1").arg(format));

    QFile in(QFile::decodeName(argv[2]));
    if (!in.open(QIODevice::ReadOnly))
        return Fail(in.fileName() + QStringLiteral(": ") + in.errorString());
    const QString source = QString::fromUtf8(in.readAll());

    QHash<QString, QString> texts;
    for (const TextEntry& entry : TextTable())
        texts.insert(QString::fromLatin1(entry.name), QString::fromUtf8(entry.text));

    QString out;
    qsizetype done = 0;
    static const QRegularExpression place(QStringLiteral("@([A-Z][A-Z0-9_]*)@"));
    for (auto it = place.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto text = texts.constFind(match.captured(1));
        if (text == texts.constEnd())
            return Fail(QStringLiteral("%1: no text %2 in the table")
                            .arg(in.fileName(), match.captured(1)));
        out += QStringView(source).mid(done, match.capturedStart() - done);
        out += escape(*text);
        done = match.capturedEnd();
    }
    out += QStringView(source).mid(done);

    QSaveFile file(QFile::decodeName(argv[3]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit())
        return Fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    return 0;
}
