#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct UConverter;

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

// Decodes an HTML file's bytes piece by piece, so that a large file is never held whole: the
// encoding is chosen from the file's first bytes as DecodeHtmlBytes chooses it, and a
// character whose bytes are split between two pieces comes out whole.
class HtmlStreamDecoder {
public:
    // How many of the first bytes the choice of encoding looks at.
    static constexpr qsizetype kHeadBytes = 64 * 1024;

    HtmlStreamDecoder();
    ~HtmlStreamDecoder();
    HtmlStreamDecoder(const HtmlStreamDecoder&) = delete;
    HtmlStreamDecoder& operator=(const HtmlStreamDecoder&) = delete;

    // Chooses the encoding from head, the file's first kHeadBytes (or the whole file); the
    // bytes are then given to Decode from the file's start, head included.
    void Start(const QByteArray& head);
    // Appends the text of the next bytes to out; last when no bytes follow.
    void Decode(const char* data, qsizetype size, bool last, QString& out);
    // The name of the decoder that reads the bytes.
    QByteArray Encoding() const { return m_encoding; }

private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, Closer> m_converter;
    QByteArray m_encoding;
    // The byte-order mark still to be skipped.
    qsizetype m_skip = 0;
    // A high surrogate at the end of a piece waits for its low half.
    QChar m_pending;
};

// The charset that a META tag near the top of the bytes declares; empty when there is none.
QByteArray DeclaredCharset(const QByteArray& bytes);

}  // namespace bookmarks
