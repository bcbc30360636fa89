/*
 * Finds the icon that a web page names in its markup, and unpacks icons written into the address
 * itself. FindIconLink scans the link tags with regular expressions instead of parsing the page,
 * and returns the address unresolved; a caller can pass that to DataUrlBytes and fetch it when
 * nothing comes back.
 */
#include "linkcheck/IconLink.h"

#include <QRegularExpression>
#include <QStringList>

namespace linkcheck {

namespace {

// One attribute of a tag: name = "value", 'value' or value.
const QRegularExpression& AttributePattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    return pattern;
}

QString DecodeEntities(QString text) {
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand comes last, so that "&amp;lt;" becomes "&lt;" and is not decoded a second time
    // into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

}  // namespace

QString FindIconLink(const QByteArray& html) {
    static const QRegularExpression linkTag(QStringLiteral(R"(<link\b([^>]*)>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString page = QString::fromUtf8(html);
    for (auto tags = linkTag.globalMatch(page); tags.hasNext();) {
        const QString attributes = tags.next().captured(1);
        QString rel;
        QString href;
        bool hasHref = false;
        for (auto found = AttributePattern().globalMatch(attributes); found.hasNext();) {
            const auto attribute = found.next();
            // One of the three value groups takes part in a match and the others are empty, so
            // joining them gives the value.
            QString value = attribute.captured(2) + attribute.captured(3) + attribute.captured(4);
            const QString name = attribute.captured(1).toLower();
            if (name == QLatin1String("rel")) rel = value.toLower();
            if (name == QLatin1String("href")) {
                href = DecodeEntities(value.trimmed());
                hasHref = true;
            }
        }
        const QStringList tokens =
            rel.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Whole words are compared: "shortcut icon" matches, "apple-touch-icon" does not.
        if (hasHref && !href.isEmpty() && tokens.contains(QLatin1String("icon"))) return href;
    }
    return QString();
}

std::optional<QByteArray> DataUrlBytes(const QString& address) {
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    const QString header = address.mid(5, comma - 5).trimmed();
    // Percent signs are decoded before base64, whose "+", "/" and "=" may be written as escapes.
    // In "data:,a%20b" the comma is at 5, the header is empty and the bytes are "a b".
    const QByteArray data = QByteArray::fromPercentEncoding(address.mid(comma + 1).toUtf8());
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        auto decoded = QByteArray::fromBase64Encoding(data.trimmed());
        if (!decoded) return std::nullopt;
        return *decoded;
    }
    return data;
}

}  // namespace linkcheck
