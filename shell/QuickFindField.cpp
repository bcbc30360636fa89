// The quick-find field at the right end of a tool bar of its own, Ctrl+F that puts the
// focus in it, and the keys between the field and the found sites.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QToolBar>

#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"

namespace {

// The field's own keys, taken before any shortcut of the window can: Esc empties the field
// (and so ends the find); Down and Enter go on to the first found site.
class FieldKeys : public QObject {
public:
    FieldKeys(QLineEdit* field, CMainFrame* frame) : QObject(field), m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit ||
            (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        const int code = key->key();
        if (code == Qt::Key_Escape) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            edit->clear();
            return true;
        }
        if (code != Qt::Key_Down && code != Qt::Key_Return && code != Qt::Key_Enter) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (CLinvexView* view = m_frame->GetActiveView()) view->FocusFirstResult();
        return true;
    }

private:
    CMainFrame* m_frame;
};

}  // namespace

void CMainFrame::CreateQuickFindField() {
    // A bar of its own that stays where it is: the field is always at hand, however narrow
    // the window, and the main tool bar's buttons keep their size.
    m_findBar = new QToolBar(this);
    m_findBar->setObjectName(QStringLiteral("IDW_QUICK_FIND_BAR"));
    m_findBar->setWindowTitle(LoadResString(IDS_QUICK_FIND));
    m_findBar->setMovable(false);
    m_findBar->setFloatable(false);
    m_findBar->setAllowedAreas(Qt::TopToolBarArea);
    m_findBar->toggleViewAction()->setVisible(false);
    // Room before the field, so that the field sits at the right end of its row.
    auto* gap = new QWidget(m_findBar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_findBar->addWidget(gap);
    m_quickFindEdit = new QLineEdit(m_findBar);
    m_quickFindEdit->setObjectName(QString::number(IDC_QUICK_FIND));
    m_quickFindEdit->setPlaceholderText(LoadResString(IDS_QUICK_FIND));
    // A placeholder is not a name: a screen reader would say only "edit".
    m_quickFindEdit->setAccessibleName(LoadResString(IDS_QUICK_FIND));
    m_quickFindEdit->setClearButtonEnabled(true);
    // A find text is a few words; one pasted by mistake (a whole page) is cut here, long
    // before a match over every site would take its length into account.
    constexpr int kQuickFindMaxLength = 1000;
    m_quickFindEdit->setMaxLength(kQuickFindMaxLength);
    // About ten characters: with the nine buttons it fits in one row 1280 pixels wide. A
    // Chinese character (U+7F51, 网) gives the width of one.
    m_quickFindEdit->setFixedWidth(m_quickFindEdit->fontMetrics().horizontalAdvance(QChar(0x7F51)) *
                                   10);
    // Usable once the index is read.
    m_quickFindEdit->setEnabled(false);
    m_quickFindEdit->installEventFilter(new FieldKeys(m_quickFindEdit, this));
    m_findBar->addWidget(m_quickFindEdit);

    auto* action = new QAction(LoadResString(IDS_QUICK_FIND), this);
    action->setObjectName(QString::number(ID_QUICK_FIND));
    action->setData(ID_QUICK_FIND);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [this] { OnCommand(ID_QUICK_FIND); });
    m_actions.insert(ID_QUICK_FIND, action);
}

void CMainFrame::ConnectQuickFind() {
    if (!m_pView || !m_quickFindEdit) return;
    // After the main tool bar, so that the field comes at the row's right end.
    addToolBar(Qt::TopToolBarArea, m_findBar);
    // The main tool bar may be docked elsewhere or float: the find bar follows once it is laid
    // out (the frame's filter of every event sees it move).
    PlaceFindBar();
    connect(m_pView, &CLinvexView::quickFindFieldWanted, this, &CMainFrame::ReturnToQuickFind);
    connect(m_quickFindEdit, &QLineEdit::textChanged, m_pView, &CLinvexView::QuickFind);
    connect(m_pView, &CLinvexView::quickFindReady, m_quickFindEdit,
            [this] { m_quickFindEdit->setEnabled(true); });
    // The list shows something else: the field empties without showing anything again.
    connect(m_pView, &CLinvexView::quickFindEnded, m_quickFindEdit, [this] {
        const QSignalBlocker quiet(m_quickFindEdit);
        m_quickFindEdit->clear();
    });
}

void CMainFrame::PlaceFindBar() {
    if (!m_findBar || !m_wndToolBar) return;
    const bool mainAtTop =
        toolBarArea(m_wndToolBar) == Qt::TopToolBarArea && !m_wndToolBar->isFloating();
    if (mainAtTop) {
        // Docked at the top again, the main tool bar comes after the find bar: put it back
        // behind the buttons.
        const QRect buttons = m_wndToolBar->geometry();
        const QRect field = m_findBar->geometry();
        if (field.top() < buttons.top() ||
            (field.top() == buttons.top() && field.left() < buttons.left()))
            addToolBar(Qt::TopToolBarArea, m_findBar);
    }
    // Both in one row while it has room for all the buttons and the field; a break before
    // the find bar otherwise. Alone at the top, the find bar has a row of its own anyway.
    const bool sideBySide =
        mainAtTop && width() >= m_wndToolBar->sizeHint().width() + m_findBar->sizeHint().width();
    const bool broken = toolBarBreak(m_findBar);
    if (broken && (sideBySide || !mainAtTop))
        removeToolBarBreak(m_findBar);
    else if (!broken && mainAtTop && !sideBySide)
        insertToolBarBreak(m_findBar);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceFindBar();
}

void CMainFrame::ReturnToQuickFind(const QString& typed) {
    if (!m_quickFindEdit || !m_quickFindEdit->isEnabled()) return;
    m_quickFindEdit->setFocus(Qt::OtherFocusReason);
    m_quickFindEdit->deselect();
    m_quickFindEdit->end(false);
    if (!typed.isEmpty()) m_quickFindEdit->insert(typed);
}

void CMainFrame::OnQuickFind() {
    if (!m_quickFindEdit || !m_quickFindEdit->isEnabled()) return;
    m_quickFindEdit->setFocus(Qt::ShortcutFocusReason);
    m_quickFindEdit->selectAll();
}
