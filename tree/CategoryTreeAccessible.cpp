#include "tree/CategoryTreeAccessible.h"

#include <QAccessible>
#include <QPointer>

#include "tree/CategoryTreeCtrl.h"

namespace {

// Set while the tree's own interface is made for the wrapper, so that the factory below
// leaves it to Qt.
thread_local bool g_makingInner = false;

bool IsHeaderCell(const QAccessibleInterface* iface) {
    return iface && iface->role() == QAccessible::ColumnHeader;
}

// Qt's interface for the tree, less the header row it puts before the items whether the
// header is shown or not. Everything else (the items, their states and actions, the table
// of rows and columns, which already leaves the header out) is Qt's.
class TreeWithoutHeader : public QAccessibleInterface {
public:
    TreeWithoutHeader(CCategoryTreeCtrl* tree, QAccessibleInterface* inner)
        : m_tree(tree), m_inner(inner), m_innerId(QAccessible::uniqueId(inner)) {}
    ~TreeWithoutHeader() override { QAccessible::deleteAccessibleInterface(m_innerId); }

    bool isValid() const override { return m_inner->isValid(); }
    QObject* object() const override { return m_inner->object(); }
    QWindow* window() const override { return m_inner->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return m_inner->relations(match);
    }
    QAccessibleInterface* focusChild() const override {
        QAccessibleInterface* focused = m_inner->focusChild();
        return IsHeaderCell(focused) ? nullptr : focused;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* hit = m_inner->childAt(x, y);
        return IsHeaderCell(hit) ? nullptr : hit;
    }
    QAccessibleInterface* parent() const override { return m_inner->parent(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return m_inner->child(index + HeaderCells());
    }
    int childCount() const override { return qMax(0, m_inner->childCount() - HeaderCells()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (IsHeaderCell(child)) return -1;
        const int index = m_inner->indexOfChild(child);
        return index < HeaderCells() ? -1 : index - HeaderCells();
    }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override { return m_inner->state(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return m_inner->interface_cast(type);
    }
    void virtual_hook(int id, void* data) override { m_inner->virtual_hook(id, data); }

private:
    // Qt's interface has one header cell for every column.
    int HeaderCells() const {
        return m_tree && m_tree->model() ? m_tree->model()->columnCount() : 0;
    }

    QPointer<CCategoryTreeCtrl> m_tree;
    QAccessibleInterface* m_inner;
    QAccessible::Id m_innerId;
};

QAccessibleInterface* CategoryTreeFactory(const QString& className, QObject* object) {
    if (g_makingInner ||
        className != QLatin1String(CCategoryTreeCtrl::staticMetaObject.className()))
        return nullptr;
    auto* tree = qobject_cast<CCategoryTreeCtrl*>(object);
    if (!tree) return nullptr;
    // Qt makes its interface for the tree and keeps it by the tree; the wrapper returned
    // here then takes the tree's place, and deletes Qt's interface when it goes itself.
    g_makingInner = true;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    g_makingInner = false;
    if (!inner) return nullptr;
    return new TreeWithoutHeader(tree, inner);
}

}  // namespace

void InstallCategoryTreeAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(CategoryTreeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
