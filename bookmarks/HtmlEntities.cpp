#include "bookmarks/HtmlEntities.h"

#include <libxml/HTMLparser.h>

#include "bookmarks/TextDecoder.h"

namespace bookmarks {

namespace {

bool IsAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

int HexValue(char16_t u) {
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Numeric references in 0x80..0x9F name the windows-1252 characters of those bytes, as in
// every browser.
char32_t FromWindows1252(char32_t code) {
    QString decoded;
    const char byte = char(code);
    if (DecodeBytes(QByteArray(&byte, 1), "windows-1252", decoded) && decoded.size() == 1)
        return decoded.at(0).unicode();
    return 0xFFFD;
}

void AppendCodePoint(QString& out, char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code >= 0x80 && code <= 0x9F) code = FromWindows1252(code);
    if (code > 0xFFFF) {
        out.append(QChar::highSurrogate(code));
        out.append(QChar::lowSurrogate(code));
    } else {
        out.append(QChar(char16_t(code)));
    }
}

// A numeric reference at raw[at] ("&#..."); the index after it, or at when it is none.
qsizetype ReadNumeric(QStringView raw, qsizetype at, QString& out) {
    qsizetype i = at + 2;
    const bool hex = i < raw.size() && (raw[i] == u'x' || raw[i] == u'X');
    if (hex) ++i;
    const qsizetype digitsStart = i;
    char32_t code = 0;
    for (; i < raw.size(); ++i) {
        const int digit = hex ? HexValue(raw[i].unicode())
                              : (raw[i] >= u'0' && raw[i] <= u'9' ? raw[i].unicode() - '0' : -1);
        if (digit < 0) break;
        // Past the last code point the value only has to stay out of range.
        if (code <= 0x10FFFF) code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    if (i == digitsStart) return at;
    if (i < raw.size() && raw[i] == u';') ++i;
    AppendCodePoint(out, code);
    return i;
}

// A named reference at raw[at] ("&name;"); the index after it, or at when it is none.
qsizetype ReadNamed(QStringView raw, qsizetype at, bool inAttribute, QString& out) {
    qsizetype i = at + 1;
    while (i < raw.size() && i - at <= 32 && IsAsciiAlnum(raw[i])) ++i;
    if (i == at + 1) return at;
    const bool closed = i < raw.size() && raw[i] == u';';
    if (!closed) {
        if (inAttribute) return at;
        if (i < raw.size() && raw[i] == u'=') return at;
    }
    const QByteArray name = raw.mid(at + 1, i - at - 1).toLatin1();
    char32_t code = 0;
    if (name == "apos") {
        code = '\'';  // XML's, which HTML took over
    } else if (const htmlEntityDesc* entity =
                   htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.constData()))) {
        code = entity->value;
    }
    if (code == 0) return at;
    AppendCodePoint(out, code);
    return closed ? i + 1 : i;
}

}  // namespace

QString DecodeHtmlEntities(QStringView raw, bool inAttribute) {
    qsizetype amp = raw.indexOf(u'&');
    if (amp < 0) return raw.toString();
    QString out;
    out.reserve(raw.size());
    qsizetype done = 0;
    while (amp >= 0) {
        out.append(raw.mid(done, amp - done));
        qsizetype next = amp;
        if (amp + 1 < raw.size() && raw[amp + 1] == u'#')
            next = ReadNumeric(raw, amp, out);
        else
            next = ReadNamed(raw, amp, inAttribute, out);
        if (next == amp) {
            out.append(u'&');
            next = amp + 1;
        }
        done = next;
        amp = raw.indexOf(u'&', done);
    }
    out.append(raw.mid(done));
    return out;
}

}  // namespace bookmarks
