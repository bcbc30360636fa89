#include "sites/SiteCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kIconSize = CSiteCellDelegate::kIconSize;
constexpr int kIconGap = 3;

}  // namespace

QSize CSiteCellDelegate::CellSize(const QFont& font) {
    const QFontMetrics metrics(font);
    // About six Chinese characters a line (the ideograph U+7F51), as wide as the old icon
    // spacing.
    const int width = qMax(kIconSize + 48, metrics.horizontalAdvance(QChar(0x7F51)) * 6);
    return QSize(width, kIconGap + kIconSize + kIconGap + 2 * metrics.lineSpacing() + 4);
}

QSize CSiteCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.font);
}

void CSiteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool selected = opt.state & QStyle::State_Selected;
    const QRect cell = opt.rect;

    const QRect iconRect(cell.left() + (cell.width() - kIconSize) / 2, cell.top() + kIconGap,
                         kIconSize, kIconSize);
    opt.icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

    // The name: wrapped into at most two lines, the second cut short with an ellipsis.
    const QFontMetrics metrics(opt.font);
    const int lineWidth = cell.width() - 4;
    QStringList lines;
    QTextLayout layout(opt.text, opt.font);
    QTextOption textOption(Qt::AlignHCenter);
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        if (lines.size() == 1) {
            lines.append(
                metrics.elidedText(opt.text.mid(line.textStart()), Qt::ElideRight, lineWidth));
            break;
        }
        lines.append(opt.text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();

    int textWidth = 0;
    for (const QString& line : lines) textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    const QRect textRect(cell.left() + (cell.width() - textWidth - 4) / 2,
                         iconRect.bottom() + 1 + kIconGap, textWidth + 4,
                         int(lines.size()) * metrics.lineSpacing() + 2);
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (selected) painter->fillRect(textRect, opt.palette.brush(group, QPalette::Highlight));
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QRect(textRect.left(), textRect.top() + 1 + i * metrics.lineSpacing(),
                                textRect.width(), metrics.lineSpacing()),
                          Qt::AlignHCenter | Qt::AlignVCenter, lines.at(i));
    painter->restore();
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = textRect;
        focus.backgroundColor =
            opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
