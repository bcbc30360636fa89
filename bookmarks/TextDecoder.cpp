#include "bookmarks/TextDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace bookmarks {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Every byte sequence that does not decode, whatever the encoding, becomes one U+FFFD (the
// library's own substitute is U+001A for some single-byte encodings).
void SubstituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;
    static const UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

// A file whose META tag could be read as ASCII is in an encoding that reads ASCII as ASCII:
// not UTF-7, EBCDIC or the like, whose decoders would make other text of the same bytes.
bool ReadsAsciiAsAscii(UConverter* converter) {
    static const QByteArray probe = [] {
        QByteArray printable("\t\n\r");
        for (char c = 0x20; c < 0x7F; ++c) printable += c;
        return printable;
    }();
    UChar decoded[128];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter, decoded, 128, probe.constData(), int32_t(probe.size()), &error);
    ucnv_resetToUnicode(converter);
    if (U_FAILURE(error) || length != probe.size()) return false;
    for (int32_t i = 0; i < length; ++i) {
        if (decoded[i] != UChar(probe[i])) return false;
    }
    return true;
}

// Unpaired surrogates (which some decoders let through) become U+FFFD, so that the text is
// valid UTF-16 and survives a round trip through UTF-8.
void ReplaceUnpairedSurrogates(QString& text, qsizetype from = 0) {
    QChar* chars = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        if (chars[i].isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate())
            ++i;
        else if (chars[i].isSurrogate())
            chars[i] = QChar(QChar::ReplacementCharacter);
    }
}

enum class Label { Any, AsciiCompatible };

// A converter for the label that substitutes U+FFFD; null when the label names no encoding
// (or, for Label::AsciiCompatible, one that does not read ASCII as ASCII).
Converter OpenConverter(const char* label, Label kind, QByteArray& name) {
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(label, &error));
    if (U_FAILURE(error) || !converter) return nullptr;
    if (kind == Label::AsciiCompatible && !ReadsAsciiAsAscii(converter.get())) return nullptr;
    ucnv_setToUCallBack(converter.get(), SubstituteReplacementCharacter, nullptr, nullptr, nullptr,
                        &error);
    if (U_FAILURE(error)) return nullptr;
    name = ucnv_getName(converter.get(), &error);
    return converter;
}

bool Decode(const char* data, qsizetype size, const char* label, DecodedText& out,
            Label kind = Label::Any) {
    // The library counts in 32-bit lengths.
    if (size >= (qsizetype(1) << 30)) return false;
    Converter converter = OpenConverter(label, kind, out.encoding);
    if (!converter) return false;
    UErrorCode error = U_ZERO_ERROR;

    // One UTF-16 unit per byte is enough for nearly every encoding; the rest ask again.
    out.text.resize(size + 1);
    int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.text.data()),
                                   int32_t(out.text.size()), data, int32_t(size), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter.get());
        out.text.resize(length + 1);
        length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.text.data()),
                               int32_t(out.text.size()), data, int32_t(size), &error);
    }
    if (U_FAILURE(error)) return false;
    out.text.resize(length);
    ReplaceUnpairedSurrogates(out.text);
    return true;
}

bool IsLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

qsizetype IndexOfCaseless(const QByteArray& bytes, QByteArrayView needle, qsizetype from,
                          qsizetype end) {
    const qsizetype last = end - needle.size();
    for (qsizetype i = from; i <= last; ++i) {
        if (QByteArrayView(bytes.constData() + i, needle.size())
                .compare(needle, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Labels that name an encoding the file cannot be in, or a smaller encoding than the one
// real files of that label use, read as browsers read them.
QByteArray DecoderForLabel(QByteArray label) {
    label = label.toLower();
    static const char* const gbFamily[] = {
        "gb2312",          "gbk",       "x-gbk", "gb_2312-80",  "chinese", "csgb2312",
        "csiso58gb231280", "iso-ir-58", "cp936", "windows-936", "ms936",   "gb18030"};
    static const char* const latin1[] = {
        "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",      "l1",         "us-ascii",
        "ascii",      "cp819",     "ibm819",     "csisolatin1", "iso-ir-100", "ansi_x3.4-1968"};
    auto among = [&label](const auto& names) {
        return std::any_of(std::begin(names), std::end(names),
                           [&label](const char* name) { return label == name; });
    };
    if (among(gbFamily)) return "gb18030";
    if (among(latin1)) return "windows-1252";
    // A META tag that could be read as ASCII is not in a 16- or 32-bit encoding.
    if (label.startsWith("utf-16") || label.startsWith("utf-32") || label.startsWith("ucs-") ||
        label == "unicode")
        return "UTF-8";
    return label;
}

}  // namespace

QByteArray DeclaredCharset(const QByteArray& bytes) {
    // The META tag stands before the first item of every real export; a file that only
    // says so later is read as UTF-8, as a browser's prescan would.
    const qsizetype limit = std::min<qsizetype>(bytes.size(), 64 * 1024);
    qsizetype end = IndexOfCaseless(bytes, "<dt", 0, limit);
    if (end < 0) end = limit;
    qsizetype at = 0;
    while ((at = IndexOfCaseless(bytes, "<meta", at, end)) >= 0) {
        qsizetype close = at;
        while (close < end && bytes[close] != '>') ++close;
        const qsizetype charset = IndexOfCaseless(bytes, "charset", at, close);
        if (charset >= 0) {
            qsizetype i = charset + 7;
            auto skipBlanks = [&] {
                while (i < close && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' ||
                                     bytes[i] == '\r'))
                    ++i;
            };
            skipBlanks();
            if (i < close && bytes[i] == '=') {
                ++i;
                skipBlanks();
                if (i < close && (bytes[i] == '"' || bytes[i] == '\'')) ++i;
                const qsizetype start = i;
                while (i < close && IsLabelCharacter(bytes[i])) ++i;
                if (i > start) return bytes.mid(start, i - start);
            }
        }
        at = close;
    }
    return QByteArray();
}

bool DecodeBytes(const QByteArray& bytes, const QByteArray& label, QString& text) {
    DecodedText decoded;
    if (!Decode(bytes.constData(), bytes.size(), label.constData(), decoded)) return false;
    text = std::move(decoded.text);
    return true;
}

DecodedText DecodeHtmlBytes(const QByteArray& bytes) {
    DecodedText decoded;
    UErrorCode error = U_ZERO_ERROR;
    int32_t signatureLength = 0;
    const char* signature = ucnv_detectUnicodeSignature(
        bytes.constData(), int32_t(std::min<qsizetype>(bytes.size(), 4)), &signatureLength, &error);
    // Only the UTF forms: a file that happens to begin like UTF-7 or SCSU is not one.
    if (U_SUCCESS(error) && signature && qstrncmp(signature, "UTF-", 4) == 0 &&
        Decode(bytes.constData() + signatureLength, bytes.size() - signatureLength, signature,
               decoded))
        return decoded;

    const QByteArray declared = DeclaredCharset(bytes);
    if (!declared.isEmpty() &&
        Decode(bytes.constData(), bytes.size(), DecoderForLabel(declared).constData(), decoded,
               Label::AsciiCompatible))
        return decoded;
    Decode(bytes.constData(), bytes.size(), "UTF-8", decoded);
    return decoded;
}

void HtmlStreamDecoder::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

HtmlStreamDecoder::HtmlStreamDecoder() = default;
HtmlStreamDecoder::~HtmlStreamDecoder() = default;

void HtmlStreamDecoder::Start(const QByteArray& head) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t signatureLength = 0;
    const char* signature = ucnv_detectUnicodeSignature(
        head.constData(), int32_t(std::min<qsizetype>(head.size(), 4)), &signatureLength, &error);
    m_skip = 0;
    Converter converter;
    if (U_SUCCESS(error) && signature && qstrncmp(signature, "UTF-", 4) == 0) {
        converter = OpenConverter(signature, Label::Any, m_encoding);
        if (converter) m_skip = signatureLength;
    }
    if (!converter) {
        const QByteArray declared = DeclaredCharset(head);
        if (!declared.isEmpty())
            converter = OpenConverter(DecoderForLabel(declared).constData(), Label::AsciiCompatible,
                                      m_encoding);
    }
    if (!converter) converter = OpenConverter("UTF-8", Label::Any, m_encoding);
    m_converter.reset(converter.release());
    m_pending = QChar();
}

void HtmlStreamDecoder::Decode(const char* data, qsizetype size, bool last, QString& out) {
    const qsizetype skip = std::min(m_skip, size);
    m_skip -= skip;
    data += skip;
    size -= skip;
    const qsizetype start = out.size();
    if (!m_pending.isNull()) out.append(std::exchange(m_pending, QChar()));
    if (!m_converter) return;
    const char* source = data;
    const char* const sourceEnd = data + size;
    qsizetype written = out.size();
    // One UTF-16 unit per byte is enough for nearly every encoding; the rest ask for more.
    qsizetype room = size + 16;
    while (true) {
        out.resize(written + room);
        auto* target = reinterpret_cast<UChar*>(out.data()) + written;
        auto* const targetEnd = reinterpret_cast<UChar*>(out.data()) + out.size();
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter.get(), &target, targetEnd, &source, sourceEnd, nullptr, last,
                       &error);
        written = target - reinterpret_cast<UChar*>(out.data());
        if (error != U_BUFFER_OVERFLOW_ERROR) break;
        room = (sourceEnd - source) + 16 + room;
    }
    out.resize(written);
    if (!last && out.size() > start && out.back().isHighSurrogate()) {
        m_pending = out.back();
        out.chop(1);
    }
    ReplaceUnpairedSurrogates(out, start);
}

}  // namespace bookmarks
