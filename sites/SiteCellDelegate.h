#pragma once

#include <QStyledItemDelegate>

// Every cell of the site list's icon view has the same size: the icon with up to two lines
// of the name under it, so one row's size serves for all and a fill lays out without
// measuring names.
class SiteCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kIconSize = 32;
    static QSize CellSize(const QFont& font);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
