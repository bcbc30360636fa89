#pragma once

#include <QAccessible>
#include <QMimeData>
#include <QTreeWidget>

// The category tree: channels at the root, their sections below. An item's data is its
// record's "ID". The selected item is the one item of the selection (the old caret).
class CCategoryTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CCategoryTreeCtrl(QWidget* parent = nullptr);
    ~CCategoryTreeCtrl() override;

    QTreeWidgetItem* GetSelectedItem() const;
    // Selects the item (null clears the selection); raises a selection change.
    void SelectItem(QTreeWidgetItem* item);
    static QTreeWidgetItem* GetParentItem(const QTreeWidgetItem* item);
    static bool ItemHasChildren(const QTreeWidgetItem* item);
    static QString GetItemText(const QTreeWidgetItem* item);
    static void SetItemText(QTreeWidgetItem* item, const QString& text);
    static int GetItemData(const QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, int data);
    // Appends an item as the last child of parent (null: the root), image 0, selected image 1.
    QTreeWidgetItem* InsertItem(const QString& text, QTreeWidgetItem* parent = nullptr);
    // An item that is not in the tree yet, with its text, images and data: a channel gets
    // its sections before it joins the tree, so that the view takes in one change, not one
    // for every item and every value set on it.
    QTreeWidgetItem* NewItem(const QString& text, int data) const;
    // Opens these items in one layout of the tree to come, not one for each (item by item,
    // the view lays out again every item after the one opened).
    void ExpandItems(const QList<QTreeWidgetItem*>& items);
    // Removes an item with its children. When it was selected, the tree selects another
    // item by itself (the next sibling, else the previous one, else the parent).
    void DeleteItem(QTreeWidgetItem* item);

    // Where a point of the viewport lies: on an item's row (its icon, label, indentation or
    // the space right of it), on an item's expand button, or on no item.
    enum HitFlags { HitNowhere, HitItem, HitButton };
    // The space right of the column still belongs to the row there, as the space right of
    // a label does.
    QModelIndex indexAt(const QPoint& point) const override;
    HitFlags HitTest(const QPoint& point, QTreeWidgetItem** hit) const;

signals:
    // Something was dropped on a section item: sites of the program's own list, or a link.
    void droppedOnSection(QTreeWidgetItem* section, const QMimeData* mime);

protected:
    // Dotted lines join every item to its parent and its siblings, the channels included;
    // an item with children has a box with a plus or a minus.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    // The full text of an item that the tree's width cuts short, as a tooltip.
    bool viewportEvent(QEvent* event) override;
    // Drops land on sections only; channels and empty space take none.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The user moves the selection but never takes it away (no Ctrl+click deselection).
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    // The context menu: selects the item under the point (not for its expand button), then
    // offers the operations that fit that item; nothing on empty space.
    void OnRButtonDown(const QPoint& point);
    // Assistive technology is told of the current and the selected item by their rows, as
    // the tree's interface numbers its children (no header before them).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    // The row an item has among the rows the tree shows, -1 when it shows none.
    int VisibleRow(const QModelIndex& index) const;
    void TellAccessibility(const QModelIndex& index, QAccessible::Event event);

    QIcon m_itemIcon;
};
