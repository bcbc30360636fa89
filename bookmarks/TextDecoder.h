#pragma once

#include <QByteArray>
#include <QString>

namespace bookmarks {

struct DecodedText {
    QString text;
    // The name of the decoder that read the bytes, as the encoding library knows it.
    QByteArray encoding;
};

// Decodes an HTML file's bytes as a browser would: a byte-order mark first, then the charset
// of a META tag near the top, else UTF-8. Bytes that do not decode become U+FFFD.
DecodedText DecodeHtmlBytes(const QByteArray& bytes);

// Decodes bytes in a named encoding (any label the encoding library knows); false when the
// label names no encoding. Bytes that do not decode become U+FFFD.
bool DecodeBytes(const QByteArray& bytes, const QByteArray& label, QString& text);

// The charset that a META tag near the top of the bytes declares; empty when there is none.
QByteArray DeclaredCharset(const QByteArray& bytes);

}  // namespace bookmarks
