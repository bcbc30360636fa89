#include "text/WebAddress.h"

namespace {

char16_t Unit(QChar c) { return c.unicode(); }
// A byte of a multi-byte UTF-8 character is 0x80 or above: never a letter, digit or mark.
char16_t Unit(char c) { return char16_t(static_cast<unsigned char>(c)); }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A scheme: a letter, then letters, digits, "+", "." or "-", then ":" not followed by a digit.
template <typename Text>
bool SchemeAtStart(const Text& text) {
    if (text.size() == 0 || !IsAsciiLetter(Unit(text[0]))) return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = Unit(text[i]);
        if (c == u':') return i + 1 >= text.size() || !IsAsciiDigit(Unit(text[i + 1]));
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'+' && c != u'.' && c != u'-')
            return false;
    }
    return false;
}

}  // namespace

namespace WebAddress {

bool HasScheme(QStringView address) { return SchemeAtStart(address); }

bool HasScheme(QByteArrayView utf8) { return SchemeAtStart(utf8); }

QString WithScheme(const QString& address) {
    return HasScheme(address) ? address : QStringLiteral("http://") + address;
}

}  // namespace WebAddress
