#include "tree/CategoryTreeCtrl.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

#include "platform/BCMenu.h"
#include "platform/LinkMime.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "tree/CategoryTreeAccessible.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// An item of the loaded tree. Its images are the tree's own and its record ID a member, so
// that a load of a thousand items stores one text for each and nothing else; values set
// later are kept as on any item.
class LoadedItem : public QTreeWidgetItem {
public:
    LoadedItem(const QString& text, int id, const QIcon& icon) : m_id(id), m_icon(icon) {
        setText(0, text);
    }

    QVariant data(int column, int role) const override {
        if (column == 0 && role == Qt::UserRole) return m_id;
        if (column == 0 && role == Qt::DecorationRole && !m_bOwnIcon) return m_icon;
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override {
        if (column == 0 && role == Qt::UserRole) m_id = value.toInt();
        if (column == 0 && role == Qt::DecorationRole) m_bOwnIcon = true;
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    int m_id;
    QIcon m_icon;
    bool m_bOwnIcon = false;
};

}  // namespace

CCategoryTreeCtrl::CCategoryTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    InstallCategoryTreeAccessible();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setIconSize(QSize(16, 16));
    // A long name is never cut for good: the one column is as wide as its widest item and
    // the tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    // The right button's own menu is the only one; no context-menu event goes further up.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Image 0 for an item, image 1 while it is the selected one.
    m_itemIcon.addPixmap(LoadResImage(IDB_TREE_IMAGES, 0).pixmap(16, 16), QIcon::Normal);
    m_itemIcon.addPixmap(LoadResImage(IDB_TREE_IMAGES, 1).pixmap(16, 16), QIcon::Selected);
}

CCategoryTreeCtrl::~CCategoryTreeCtrl() = default;

QTreeWidgetItem* CCategoryTreeCtrl::GetSelectedItem() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void CCategoryTreeCtrl::SelectItem(QTreeWidgetItem* item) {
    if (item) {
        setCurrentItem(item);
    } else {
        clearSelection();
        setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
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
    item->setIcon(0, m_itemIcon);
    return item;
}

QTreeWidgetItem* CCategoryTreeCtrl::NewItem(const QString& text, int data) const {
    return new LoadedItem(text, data, m_itemIcon);
}

void CCategoryTreeCtrl::ExpandItems(const QList<QTreeWidgetItem*>& items) {
    // With a layout pending, the view only notes each item as open.
    scheduleDelayedItemsLayout();
    for (QTreeWidgetItem* item : items) item->setExpanded(true);
}

void CCategoryTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    if (!item) return;
    QTreeWidgetItem* selected = GetSelectedItem();
    bool wasSelected = false;
    for (QTreeWidgetItem* up = selected; up; up = up->parent())
        if (up == item) wasSelected = true;

    QTreeWidgetItem* next = nullptr;
    if (wasSelected) {
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
        if (index + 1 < count)
            next = sibling(index + 1);
        else if (index > 0)
            next = sibling(index - 1);
        else
            next = parent;
    }
    {
        // One selection change for the whole removal, raised with the new selection.
        const QSignalBlocker blocker(this);
        delete item;
        if (wasSelected) SelectItem(next);
    }
    if (wasSelected) emit itemSelectionChanged();
}

QModelIndex CCategoryTreeCtrl::indexAt(const QPoint& point) const {
    const QModelIndex index = QTreeWidget::indexAt(point);
    const int columnRight = header()->sectionViewportPosition(0) + header()->sectionSize(0) - 1;
    if (index.isValid() || point.x() <= columnRight) return index;
    return QTreeWidget::indexAt(QPoint(columnRight, point.y()));
}

CCategoryTreeCtrl::HitFlags CCategoryTreeCtrl::HitTest(const QPoint& point,
                                                       QTreeWidgetItem** hit) const {
    *hit = nullptr;
    const QModelIndex index = indexAt(point);
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item) return HitNowhere;
    *hit = item;
    const QRect label = visualRect(index);
    // The expand button sits in the indentation column just left of the item.
    if (item->childCount() > 0 && point.x() < label.left() &&
        point.x() >= label.left() - indentation())
        return HitButton;
    return HitItem;
}

void CCategoryTreeCtrl::drawBranches(QPainter* painter, const QRect& rect,
                                     const QModelIndex& index) const {
    const int indent = indentation();
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++depth;
    const int midY = rect.top() + rect.height() / 2;
    auto columnCentre = [&](int level) { return rect.left() + level * indent + indent / 2; };
    auto hasNextSibling = [](const QModelIndex& item) {
        return item.sibling(item.row() + 1, 0).isValid();
    };

    painter->save();
    QPen dots(palette().color(QPalette::Dark));
    dots.setDashPattern({1.0, 1.0});
    painter->setPen(dots);
    // The item's own column: up to its parent (not above the very first channel), on to its
    // next sibling, across to its label.
    const int x = columnCentre(depth);
    const bool firstOfAll = depth == 0 && index.row() == 0;
    painter->drawLine(x, firstOfAll ? midY : rect.top(), x,
                      hasNextSibling(index) ? rect.bottom() : midY);
    painter->drawLine(x, midY, rect.left() + (depth + 1) * indent - 1, midY);
    // The columns of its ancestors: a line goes on where an ancestor has siblings below.
    int level = depth - 1;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent(), --level)
        if (hasNextSibling(up))
            painter->drawLine(columnCentre(level), rect.top(), columnCentre(level), rect.bottom());

    if (model()->hasChildren(index)) {
        const int half = 4;
        const QRect box(x - half, midY - half, 2 * half, 2 * half);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawLine(x - half + 2, midY, x + half - 2, midY);
        if (!isExpanded(index)) painter->drawLine(x, midY - half + 2, x, midY + half - 2);
    }
    painter->restore();
}

bool CCategoryTreeCtrl::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // The item's cell is as wide as the widest item; its own label is icon and text.
    const QRect label(visualRect(index).topLeft(), sizeHintForIndex(index));
    if (index.isValid() && (label.left() < 0 || label.right() >= viewport()->width()))
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                           label);
    else
        QToolTip::hideText();
    return true;
}

void CCategoryTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A click on the item that is already selected changes no selection, yet the user
        // asks for it again (after a search the list shows something else): it counts as
        // a selection change.
        QTreeWidgetItem* hit = nullptr;
        const bool again = HitTest(event->position().toPoint(), &hit) == HitItem && hit &&
                           hit == GetSelectedItem();
        QTreeWidget::mousePressEvent(event);
        if (again && hit == GetSelectedItem()) emit itemSelectionChanged();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The tree's own right-button handling would select and expand; the menu decides.
        OnRButtonDown(event->position().toPoint());
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CCategoryTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

QItemSelectionModel::SelectionFlags CCategoryTreeCtrl::selectionCommand(const QModelIndex& index,
                                                                        const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
    // Every operation acts on the selected item; once there is one, there always is one.
    if (flags.testFlag(QItemSelectionModel::Deselect) &&
        !flags.testFlag(QItemSelectionModel::Select))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void CCategoryTreeCtrl::OnRButtonDown(const QPoint& point) {
    QTreeWidgetItem* hit = nullptr;
    const HitFlags flags = HitTest(point, &hit);
    if (flags == HitItem) SelectItem(hit);
    if (!hit) return;

    int command = 0;
    {
        BCMenu menu(this);
        BCMenu::SetMenuDrawMode(BCMenu::BCMENU_DRAWMODE_XP);
        if (!hit->parent()) {
            menu.AppendMenu(ID_TREE_ADD_SECTION, LoadResString(IDS_ADD_SECTION));
            menu.AppendMenu(ID_TREE_MODIFY_CHANNEL, LoadResString(IDS_MODIFY_CHANNEL));
            menu.AppendMenu(ID_TREE_DELETE_CHANNEL, LoadResString(IDS_DELETE_CHANNEL));
            menu.AppendSeparator();
            menu.AppendMenu(ID_TREE_ADD_CHANNEL, LoadResString(IDS_ADD_CHANNEL));
            menu.AppendSeparator();
            menu.AppendMenu(ID_TREE_DELETE_CHANNEL_WITH_CONTENTS,
                            LoadResString(IDS_DELETE_CHANNEL_WITH_CONTENTS_MENU));
        } else {
            menu.AppendMenu(ID_TREE_ADD_SITE, LoadResString(IDS_ADD_SITE));
            menu.AppendMenu(ID_TREE_MODIFY_SECTION, LoadResString(IDS_MODIFY_SECTION));
            menu.AppendMenu(ID_TREE_DELETE_SECTION, LoadResString(IDS_DELETE_SECTION));
            menu.AppendSeparator();
            menu.AppendMenu(ID_TREE_DELETE_SECTION_WITH_CONTENTS,
                            LoadResString(IDS_DELETE_SECTION_WITH_CONTENTS_MENU));
        }
        command = menu.TrackPopupMenu(viewport()->mapToGlobal(point));
    }
    // The chosen command reaches the page once the menu is gone.
    if (command != 0)
        if (auto* page = qobject_cast<CCategoryTreeDlg*>(parentWidget())) page->OnCommand(command);
}

namespace {

bool Droppable(const QMimeData* mime) {
    return mime && (mime->hasFormat(QString::fromLatin1(kSiteRowsMime)) || MayCarryLink(mime));
}

}  // namespace

void CCategoryTreeCtrl::dragEnterEvent(QDragEnterEvent* event) {
    if (Droppable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CCategoryTreeCtrl::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && item->parent() && Droppable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CCategoryTreeCtrl::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || !item->parent() || !Droppable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit droppedOnSection(item, event->mimeData());
}

void CCategoryTreeCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Not QTreeView's: it counts the hidden header among the rows it tells of.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus()) TellAccessibility(current, QAccessible::Focus);
}

void CCategoryTreeCtrl::selectionChanged(const QItemSelection& selected,
                                         const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    TellAccessibility(selected.indexes().value(0), QAccessible::SelectionAdd);
    TellAccessibility(deselected.indexes().value(0), QAccessible::SelectionRemove);
}

int CCategoryTreeCtrl::VisibleRow(const QModelIndex& index) const {
    if (!index.isValid() || isIndexHidden(index)) return -1;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        if (!isExpanded(up)) return -1;
    int row = 0;
    for (QModelIndex above = indexAbove(index.siblingAtColumn(0)); above.isValid();
         above = indexAbove(above))
        ++row;
    return row;
}

void CCategoryTreeCtrl::TellAccessibility(const QModelIndex& index, QAccessible::Event type) {
    if (!QAccessible::isActive() || !index.isValid()) return;
    const int row = VisibleRow(index);
    if (row < 0) return;
    QAccessibleEvent event(this, type);
    event.setChild(row * model()->columnCount() + index.column());
    QAccessible::updateAccessibility(&event);
}
