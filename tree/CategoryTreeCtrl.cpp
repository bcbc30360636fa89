#include "tree/CategoryTreeCtrl.h"

#include <QMouseEvent>

CCategoryTreeCtrl::CCategoryTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CCategoryTreeCtrl::~CCategoryTreeCtrl() = default;

QTreeWidgetItem* CCategoryTreeCtrl::GetSelectedItem() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void CCategoryTreeCtrl::SelectItem(QTreeWidgetItem* item) {
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
}

QTreeWidgetItem* CCategoryTreeCtrl::GetParentItem(const QTreeWidgetItem* item) {
    return item ? item->parent() : nullptr;
}

bool CCategoryTreeCtrl::ItemHasChildren(const QTreeWidgetItem* item) {
    return item && item->childCount() > 0;
}

QString CCategoryTreeCtrl::GetItemText(const QTreeWidgetItem* item) {
    return item ? item->text(0) : QString();
}

void CCategoryTreeCtrl::SetItemText(QTreeWidgetItem* item, const QString& text) {
    if (item) item->setText(0, text);
}

int CCategoryTreeCtrl::GetItemData(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CCategoryTreeCtrl::SetItemData(QTreeWidgetItem* item, int data) {
    if (item) item->setData(0, Qt::UserRole, data);
}

QTreeWidgetItem* CCategoryTreeCtrl::InsertItem(const QString& text, QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    return item;
}

void CCategoryTreeCtrl::DeleteItem(QTreeWidgetItem* item) { delete item; }

void CCategoryTreeCtrl::mousePressEvent(QMouseEvent* event) { QTreeWidget::mousePressEvent(event); }

void CCategoryTreeCtrl::OnRButtonDown(const QPoint&) {}
