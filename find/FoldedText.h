#pragma once

#include <QString>
#include <QStringView>

// Text as the quick find compares it: letters in lower case, full-width forms as their
// half-width ones ("ＢＡＩＤＵ" as "baidu", the ideographic space as a space). Every UTF-16
// unit folds to exactly one unit, so a folded text lines up with its original.
namespace find {

inline char16_t FoldUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if (c >= 0xFF01 && c <= 0xFF5E) {
        c = char16_t(c - 0xFEE0);
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    }
    if (c == 0x3000) return u' ';
    // Chinese characters and surrogates have no case.
    if ((c >= 0x3400 && c < 0xA000) || QChar::isSurrogate(c)) return c;
    return QChar::toLower(c);
}

void AppendFolded(QStringView text, QString& out);
QString Folded(QStringView text);

}  // namespace find
