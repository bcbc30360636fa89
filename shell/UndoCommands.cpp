// Undo and redo in the window: the site menu's last two items, their keys, and the window
// shown as after the change once one is undone or redone.
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QStatusBar>
#include <QTextEdit>

#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "undo/UndoHistory.h"

namespace {

// The menu's shortcuts and IsTextFieldUndoKey both read this list and RedoKeys, so a key added
// here is also left to text fields.
const QList<QKeySequence>& UndoKeys() {
    static const QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    return keys;
}

const QList<QKeySequence>& RedoKeys() {
    // The first key is the action's primary shortcut, the one the menu shows.
    static const QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                             QKeySequence(Qt::CTRL | Qt::Key_Y)};
    return keys;
}

// A null object gives false, since qobject_cast passes null through. A combo box counts when it is
// editable; a read-only text field counts as well.
bool IsTextField(const QObject* object) {
    if (qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
        qobject_cast<const QPlainTextEdit*>(object) ||
        qobject_cast<const QAbstractSpinBox*>(object))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(object);
    return combo && combo->isEditable();
}

}  // namespace

void CMainFrame::AddUndoMenu() {
    QMenu* siteMenu = SiteMenu();
    if (!siteMenu) return;
    siteMenu->addSeparator();
    const auto add = [&](int id, const QList<QKeySequence>& keys) {
        QAction* action = siteMenu->addAction(QString());
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Queued, so the command runs from the event loop after the menu or shortcut has finished
        // with the action; undoing reloads the catalogue and changes these same actions.
        connect(
            action, &QAction::triggered, this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
        m_actions.insert(id, action);
    };
    add(ID_EDIT_UNDO, UndoKeys());
    add(ID_EDIT_REDO, RedoKeys());
    // The history is the sender here, so m_undo has to be set before this menu is built.
    connect(m_undo.get(), &undo::UndoHistory::changed, this, &CMainFrame::UpdateUndoActions);
    // The actions were added with empty texts; this first call names them without waiting for a
    // change in the history.
    UpdateUndoActions();
}

void CMainFrame::UpdateUndoActions() {
    QAction* undoAction = CommandAction(ID_EDIT_UNDO);
    QAction* redoAction = CommandAction(ID_EDIT_REDO);
    if (!undoAction || !redoAction) return;
    // The label of the next step goes into the menu text. Without a history the label is empty and
    // both actions are disabled below.
    undoAction->setText(LoadResString(IDS_UNDO_MENU).arg(m_undo ? m_undo->UndoLabel() : QString()));
    redoAction->setText(LoadResString(IDS_REDO_MENU).arg(m_undo ? m_undo->RedoLabel() : QString()));
    undoAction->setEnabled(m_undo && m_undo->CanUndo());
    redoAction->setEnabled(m_undo && m_undo->CanRedo());
}

// Tells whether the event is an undo or redo key that belongs to a text field of this window. Qt
// sends ShortcutOverride before it looks for a shortcut, so the caller can still keep the key for
// the field's own undo. This method just answers and leaves the event as it is. A field in another
// window, such as a dialog, gives false.
bool CMainFrame::IsTextFieldUndoKey(QEvent* event) const {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const QObject* focus = QApplication::focusObject();
    if (!IsTextField(focus) || !isAncestorOf(qobject_cast<const QWidget*>(focus))) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key and modifiers are compared as a whole: Ctrl+Shift+Z matches the redo list and not
    // Ctrl+Z.
    const QKeySequence pressed(key->keyCombination());
    return UndoKeys().contains(pressed) || RedoKeys().contains(pressed);
}

void CMainFrame::OnUndo() { UndoOrRedo(true); }

void CMainFrame::OnRedo() { UndoOrRedo(false); }

void CMainFrame::UndoOrRedo(bool undo) {
    if (!m_undo) return;
    // Read before the step runs: afterwards the history has moved on and its labels speak of other
    // steps.
    const QString label = undo ? m_undo->UndoLabel() : m_undo->RedoLabel();
    // The sites selected in the list, to select again where they are still shown.
    QSet<QString> selected;
    // Addresses are remembered instead of row numbers, because the reload may put a site in
    // another row. Rows that share a remembered address are all selected again.
    if (m_pView)
        for (int row : m_pView->SelectedRows()) selected.insert(m_pView->RowAddress(row));
    const undo::UndoHistory::Outcome outcome = undo ? m_undo->Undo() : m_undo->Redo();
    // Nothing to undo, or a failure, leaves list, selection and status bar alone. Any other
    // outcome, a refusal included, reloads the catalogue.
    if (outcome == undo::UndoHistory::Outcome::Nothing ||
        outcome == undo::UndoHistory::Outcome::Failed)
        return;
    ReloadCatalogue();
    if (m_pView && m_pView->m_list && !selected.isEmpty()) {
        SiteListModel* model = m_pView->m_siteModel;
        QList<int> rows;
        // Without a model the loop does not run and rows stays empty, which also keeps ShowRows
        // and index below from a null model. Rows are collected in ascending order, so the last
        // one is the furthest down: for rows 3 and 250, ShowRows gets 251.
        for (int row = 0; model && row < model->Count(); ++row)
            if (m_pView->HasRowAddress(row) && selected.contains(m_pView->RowAddress(row)))
                rows.append(row);
        // A selected site further down than the list has shown since the reload is shown.
        if (!rows.isEmpty()) model->ShowRows(rows.last() + 1);
        QItemSelection keep;
        for (int row : rows) keep.select(model->index(row, 0), model->index(row, 0));
        // When none of the sites is listed any more, the selection stays as the reload left it.
        if (!keep.isEmpty())
            m_pView->m_list->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    }
    constexpr int kShownMs = 15000;
    QString text;
    // A finished step is named by its label; a refused one gets a text without it.
    if (outcome == undo::UndoHistory::Outcome::Done)
        text = LoadResString(undo ? IDS_UNDONE : IDS_REDONE).arg(label);
    else
        text = LoadResString(undo ? IDS_UNDO_REFUSED : IDS_REDO_REFUSED);
    if (m_wndStatusBar) m_wndStatusBar->showMessage(text, kShownMs);
}
