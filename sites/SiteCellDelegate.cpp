/*
 * Draws one cell of the icon view: the icon at the top centre and under it one or two centred
 * lines of text, with a highlight and a focus frame no wider than the text. CellSize derives the
 * size from the font alone, and paint lays out its parts with the same gaps inside the rectangle
 * it is given, so a change to one has to be matched in the other. NameLines breaks the name unless
 * the model supplies a note.
 */
#include "sites/SiteCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "sites/NameLines.h"
#include "sites/SiteListModel.h"

namespace {

constexpr int kIconSize = SiteCellDelegate::kIconSize;
constexpr int kIconGap = 3;

}  // namespace

// With a line spacing of 15 the height is 3 + 32 + 3 + 30 + 4 = 72, even for a one-line name. A
// glyph 12 wide gives 72, so the minimum of 80 wins; one 16 wide gives 96.
QSize SiteCellDelegate::CellSize(const QFont& font) {
    const QFontMetrics metrics(font);
    // About six Chinese characters a line (the ideograph U+7F51), as wide as the old icon
    // spacing.
    const int width = qMax(kIconSize + 48, metrics.horizontalAdvance(QChar(0x7F51)) * 6);
    return QSize(width, kIconGap + kIconSize + kIconGap + 2 * metrics.lineSpacing() + 4);
}

QSize SiteCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.font);
}

void SiteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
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

    const QFontMetrics metrics(opt.font);
    // A note (where the site lives) takes the second line, in grey; the name keeps one.
    const QString note = index.data(SiteListModel::NoteRole).toString();
    QStringList lines = NameLines(opt.text, opt.font, cell.width() - 4);
    if (!note.isEmpty()) {
        lines = {metrics.elidedText(opt.text, Qt::ElideRight, cell.width() - 4),
                 metrics.elidedText(note, Qt::ElideRight, cell.width() - 4)};
    }

    int textWidth = 0;
    for (const QString& line : lines) textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    // QRect::bottom() is the last pixel row inside the icon, so 1 is added before the gap.
    const QRect textRect(cell.left() + (cell.width() - textWidth - 4) / 2,
                         iconRect.bottom() + 1 + kIconGap, textWidth + 4,
                         int(lines.size()) * metrics.lineSpacing() + 2);
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (selected) painter->fillRect(textRect, opt.palette.brush(group, QPalette::Highlight));
    // The view paints other cells with the same painter, so font and pen are put back afterwards.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    for (int i = 0; i < lines.size(); ++i) {
        // On a selected cell the note keeps the highlighted text colour, as the grey is meant for
        // the plain background.
        if (i == 1 && !note.isEmpty() && !selected)
            painter->setPen(opt.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(QRect(textRect.left(), textRect.top() + 1 + i * metrics.lineSpacing(),
                                textRect.width(), metrics.lineSpacing()),
                          Qt::AlignHCenter | Qt::AlignVCenter, lines.at(i));
    }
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
