/*
 * Folds text unit by unit, onto an existing string or into a new one.
 */
#include "find/FoldedText.h"

namespace find {

void AppendFolded(QStringView text, QString& out) {
    const qsizetype at = out.size();
    out.resize(at + text.size());
    // Taken after the resize, which may move the buffer.
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + at;
    for (QChar c : text) *to++ = FoldUnit(c.unicode());
}

QString Folded(QStringView text) {
    QString out;
    AppendFolded(text, out);
    return out;
}

}  // namespace find
