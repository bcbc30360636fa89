#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace store {

// A text read back from SQLite exactly as it was written. QString::fromUtf8 drops a leading
// byte-order mark that the write kept, and a name or address that starts with one would
// then match nothing: such a text is decoded with the mark kept.
inline QString ExactText(QByteArrayView utf8) {
    if (!utf8.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

inline QString ExactText(const char* text, qsizetype size) {
    return text ? ExactText(QByteArrayView(text, size)) : QString();
}

}  // namespace store
