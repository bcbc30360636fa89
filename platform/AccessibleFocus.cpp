#include "platform/AccessibleFocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>
#include <QVariant>

namespace {

const char kFocusByItem[] = "linvexFocusByCurrentItem";

// The handler the filter passes events on to; null: Qt's own delivery.
QAccessible::UpdateHandler g_next = nullptr;

bool IsViewsOwnFocus(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus || event->child() >= 0) return false;
    auto* view = qobject_cast<QAbstractItemView*>(event->object());
    return view && view->property(kFocusByItem).toBool() && view->currentIndex().isValid();
}

void FocusFilter(QAccessibleEvent* event) {
    if (IsViewsOwnFocus(event)) return;
    if (g_next) {
        g_next(event);
        return;
    }
    // A table's change of rows has reached the table's interface already, before any
    // handler, and the platform takes no further note of it: delivered again, the table
    // would count the change twice.
    if (event->type() == QAccessible::TableModelChanged) return;
    // Qt's own delivery to the platform runs when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(FocusFilter);
}

}  // namespace

void InstallAccessibleFocusFilter() {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(FocusFilter);
    if (previous != FocusFilter) g_next = previous;
}

void TellFocusByCurrentItem(QAbstractItemView* view) {
    view->setProperty(kFocusByItem, true);
    InstallAccessibleFocusFilter();
}
