#include "sites/NameLines.h"

#include <QFontMetrics>
#include <QTextLayout>

QStringList NameLines(const QString& name, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    constexpr int kMaxLines = 2;
    QStringList lines;
    QTextLayout layout(name, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const bool last = lines.size() == kMaxLines - 1;
        // The last line takes the rest of the name; a word wider than a line is cut short.
        const QString text =
            last ? name.mid(line.textStart()) : name.mid(line.textStart(), line.textLength());
        lines.append(metrics.elidedText(text.trimmed(), Qt::ElideRight, width));
        if (last) break;
    }
    layout.endLayout();
    return lines;
}
