/*
 * Removes, replaces or escapes the control characters of a text. The cleaning and escaping
 * functions are rules handed to Filter, which copies ordinary characters and calls the rule for a
 * control character. HasControls uses the same IsControl test, so it is true exactly when Filter
 * would call a rule.
 */
#include "text/OutsideText.h"

#include <QStringList>

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsBreak(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

template <typename Keep>
QString Filter(const QString& text, Keep keep) {
    qsizetype i = 0;
    while (i < text.size() && !IsControl(text[i].unicode())) ++i;
    if (i == text.size()) return text;
    QString out;
    out.reserve(text.size());
    out.append(text.constData(), i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!IsControl(c)) {
            out.append(QChar(c));
            continue;
        }
        // The rule may move i to swallow the next character too: for CR LF, CleanName appends one
        // space and skips the LF. At the end of the text next is 0.
        keep(out, c, i + 1 < text.size() ? text[i + 1].unicode() : u'\0', i);
    }
    return out;
}

}  // namespace

namespace OutsideText {

QString CleanName(const QString& text) {
    return Filter(text, [](QString& out, char16_t c, char16_t next, qsizetype& i) {
        if (!IsBreak(c)) return;
        out.append(u' ');
        if (c == u'\r' && next == u'\n') ++i;
    });
}

QString CleanAddress(const QString& text) {
    return Filter(text, [](QString&, char16_t, char16_t, qsizetype&) {});
}

bool HasControls(const QString& text) {
    for (QChar c : text)
        if (IsControl(c.unicode())) return true;
    return false;
}

QString EscapeControls(const QString& text) {
    return Filter(text, [](QString& out, char16_t c, char16_t, qsizetype&) {
        static const char kHex[] = "0123456789ABCDEF";
        out += QLatin1String("\\x");
        // Two digits are enough because a control character is at most 0x9F: 0x1B becomes \x1B.
        out += QLatin1Char(kHex[(c >> 4) & 0xF]);
        out += QLatin1Char(kHex[c & 0xF]);
    });
}

QString EscapeControlsInLines(const QString& text) {
    // Split at LF first, or EscapeControls would escape the line breaks; a CR before one still
    // shows as \x0D.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = EscapeControls(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace OutsideText
