// The quick-find field at the right end of the main tool bar, and Ctrl+F that puts the
// focus in it.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSizePolicy>

#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"

namespace {

// Esc in the field empties it (and so ends the find); the field takes the key before any
// shortcut of the window can.
class EscapeEmpties : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit ||
            (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        edit->clear();
        return true;
    }
};

}  // namespace

void CMainFrame::CreateQuickFindField() {
    // Room between the buttons and the field, so that the field sits at the right end.
    auto* gap = new QWidget(m_wndToolBar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_wndToolBar->addWidget(gap);
    m_quickFindEdit = new QLineEdit(m_wndToolBar);
    m_quickFindEdit->setObjectName(QString::number(IDC_QUICK_FIND));
    m_quickFindEdit->setPlaceholderText(LoadResString(IDS_QUICK_FIND));
    m_quickFindEdit->setClearButtonEnabled(true);
    // A find text is a few words; one pasted by mistake (a whole page) is cut here, long
    // before a match over every site would take its length into account.
    constexpr int kQuickFindMaxLength = 1000;
    m_quickFindEdit->setMaxLength(kQuickFindMaxLength);
    // About ten characters: with the nine buttons it fits a window 1280 pixels wide.
    m_quickFindEdit->setFixedWidth(m_quickFindEdit->fontMetrics().horizontalAdvance(u'网') * 10);
    // Usable once the index is read.
    m_quickFindEdit->setEnabled(false);
    m_quickFindEdit->installEventFilter(new EscapeEmpties(m_quickFindEdit));
    m_wndToolBar->addWidget(m_quickFindEdit);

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
    connect(m_quickFindEdit, &QLineEdit::textChanged, m_pView, &CLinvexView::QuickFind);
    connect(m_pView, &CLinvexView::quickFindReady, m_quickFindEdit,
            [this] { m_quickFindEdit->setEnabled(true); });
    // The list shows something else: the field empties without showing anything again.
    connect(m_pView, &CLinvexView::quickFindEnded, m_quickFindEdit, [this] {
        const QSignalBlocker quiet(m_quickFindEdit);
        m_quickFindEdit->clear();
    });
}

void CMainFrame::OnQuickFind() {
    if (!m_quickFindEdit || !m_quickFindEdit->isEnabled()) return;
    m_quickFindEdit->setFocus(Qt::ShortcutFocusReason);
    m_quickFindEdit->selectAll();
}
