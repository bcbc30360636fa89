#include "model/WebAddress.h"

#include <QUrl>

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
        // In "host:8080/x" a digit follows the colon, so "host" is no scheme; "mailto:" ending at
        // its colon still has one.
        if (c == u':') return i + 1 >= text.size() || !IsAsciiDigit(Unit(text[i + 1]));
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'+' && c != u'.' && c != u'-')
            return false;
    }
    return false;
}

bool IsDisguising(char32_t u) {
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Other_Control || category == QChar::Other_Format) return true;
    // The line and paragraph separators have categories of their own, which the test above does
    // not cover.
    return u == 0x2028 || u == 0x2029;
}

}  // namespace

namespace WebAddress {

bool HasScheme(QStringView address) { return SchemeAtStart(address); }

bool HasScheme(QByteArrayView utf8) { return SchemeAtStart(utf8); }

QString WithScheme(const QString& address) {
    return HasScheme(address) ? address : QStringLiteral("http://") + address;
}

Kind Classify(const QString& address) {
    // Tested before the control characters, so a lone line break is Empty and not Disguised.
    if (address.trimmed().isEmpty()) return Kind::Empty;
    for (char32_t u : address.toUcs4()) {
        if (IsDisguising(u)) return Kind::Disguised;
    }
    const QUrl url(WithScheme(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("ftp");
    return url.isValid() && web && !url.host().isEmpty() ? Kind::Web : Kind::NotWeb;
}

QString SameSiteKey(const QString& address) {
    QString key = WithScheme(address.trimmed());
    const qsizetype schemeEnd = key.indexOf(QLatin1Char(':'));
    qsizetype hostEnd = schemeEnd + 1;
    if (key.mid(schemeEnd + 1, 2) == QLatin1String("//")) {
        hostEnd = schemeEnd + 3;
        while (hostEnd < key.size() && !QStringLiteral("/?#").contains(key.at(hostEnd))) ++hostEnd;
    }
    key = key.left(hostEnd).toLower() + key.mid(hostEnd);
    if (key.endsWith(QLatin1Char('/'))) key.chop(1);
    return key;
}

}  // namespace WebAddress
