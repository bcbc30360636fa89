/*
 * Takes a link out of mime data, trying the Mozilla format, then the URI list, then plain text. A
 * format that is present but yields no usable address falls through to the next. MayCarryLink
 * checks only which formats are offered, so it can be true where DroppedLinkOf finds nothing.
 */
#include "platform/LinkMime.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "model/WebAddress.h"
#include "text/OutsideText.h"

namespace {

const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kUriList = QStringLiteral("text/uri-list");

// Firefox writes text/x-moz-url in UTF-16; others in UTF-8.
QString DecodeMozUrl(const QByteArray& data) {
    // Latin letters in UTF-16 each have a zero byte, which UTF-8 text does not need; an odd size
    // cannot be UTF-16.
    const bool utf16 = data.size() >= 2 && data.size() % 2 == 0 && data.contains('\0');
    if (utf16)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()),
                                  data.size() / 2);
    return QString::fromUtf8(data);
}

}  // namespace

std::optional<DroppedLink> DroppedLinkOf(const QMimeData* mime) {
    if (!mime) return std::nullopt;
    if (mime->hasFormat(kMozUrl)) {
        QString text = DecodeMozUrl(mime->data(kMozUrl));
        text.remove(QChar(0));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // value() gives an empty string for a missing line, so the title may be absent.
        const QString address = OutsideText::CleanAddress(lines.value(0)).trimmed();
        if (!address.isEmpty())
            return DroppedLink{address, OutsideText::CleanName(lines.value(1)).trimmed()};
    }
    if (mime->hasFormat(kUriList)) {
        const QString list = QString::fromUtf8(mime->data(kUriList));
        for (const QString& line : list.split(QLatin1Char('\n'))) {
            const QString address = OutsideText::CleanAddress(line).trimmed();
            // Lines starting with "#" are comments in a URI list.
            if (address.isEmpty() || address.startsWith(QLatin1Char('#'))) continue;
            return DroppedLink{address, QString()};
        }
    }
    if (mime->hasText()) {
        // Trimmed first, so a line break at the end does not disqualify an address.
        const QString text = mime->text().trimmed();
        const QString address = OutsideText::CleanAddress(text);
        if (!address.isEmpty() && !text.contains(QLatin1Char('\n')) &&
            !text.contains(QLatin1Char(' ')) && WebAddress::IsWeb(address))
            return DroppedLink{address, QString()};
    }
    return std::nullopt;
}

bool MayCarryLink(const QMimeData* mime) {
    return mime && (mime->hasFormat(kMozUrl) || mime->hasFormat(kUriList) || mime->hasText());
}
