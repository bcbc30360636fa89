// The keys of everyday use and the status bar's view of the site list.
#include "shell/FrameKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QStatusBar>

#include "res/Strings.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// One key command with the sequences that trigger it. The list must not be empty, because FirstKey
// takes its first element.
struct KeyBinding {
    CMainFrame::Key key;
    QList<QKeySequence> sequences;
};

// CreateKeyActions makes its actions from this list alone, so a command without a row here gets no
// action. Qt tells the main Return key from the keypad's Enter, hence two sequences for Open.
const QList<KeyBinding>& Bindings() {
    static const QList<KeyBinding> bindings = {
        {CMainFrame::Key::Modify, {QKeySequence(Qt::Key_F2)}},
        {CMainFrame::Key::Delete, {QKeySequence(Qt::Key_Delete)}},
        {CMainFrame::Key::Open, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
        {CMainFrame::Key::Add, {QKeySequence(Qt::Key_Insert)}},
        {CMainFrame::Key::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {CMainFrame::Key::Reload, {QKeySequence(Qt::Key_F5)}},
        {CMainFrame::Key::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    };
    return bindings;
}

// Gives the one sequence that a menu item shows; a command without a binding gives an empty
// sequence.
QKeySequence FirstKey(CMainFrame::Key key) {
    for (const KeyBinding& binding : Bindings())
        if (binding.key == key) return binding.sequences.first();
    return QKeySequence();
}

// A widget does not count as its own ancestor in Qt, so the pane itself is compared separately. A
// null on either side gives false, which covers the case that nothing has the focus.
bool Within(const QWidget* widget, const QWidget* pane) {
    return widget && pane && (widget == pane || pane->isAncestorOf(widget));
}

}  // namespace

QString MenuKeyText(int commandId) {
    QKeySequence key;
    switch (commandId) {
        case ID_MODIFY_SITE:
            key = FirstKey(CMainFrame::Key::Modify);
            break;
        case ID_DELETE_SITE:
            key = FirstKey(CMainFrame::Key::Delete);
            break;
        case ID_ADD_SITE:
            key = FirstKey(CMainFrame::Key::Add);
            break;
        case ID_APP_EXIT:
            key = FirstKey(CMainFrame::Key::Quit);
            break;
        default:
            return QString();
    }
    // Qt menus draw the part after a tab in the shortcut column without registering a shortcut;
    // the key itself works through the actions of CreateKeyActions.
    return QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

void CMainFrame::CreateKeyActions() {
    for (const KeyBinding& binding : Bindings()) {
        auto* action = new QAction(this);
        action->setShortcuts(binding.sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        const Key key = binding.key;
        connect(action, &QAction::triggered, this, [this, key] { OnKey(key); });
        // A shortcut with window context works through a widget that holds the action, so being a
        // child of the frame is not enough.
        addAction(action);
        m_keyActions.insert(int(key), action);
    }
    // Connected after the loop, since UpdateKeyActions looks up actions that the loop has to
    // create first.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateKeyActions(); });
    // The signal reports only later changes of focus, so the starting state is set here.
    UpdateKeyActions();
}

// Without a view the answer is Other, so a result of Tree or List also tells the caller that
// m_pView is set.
CMainFrame::Pane CMainFrame::FocusedPane() const {
    if (!m_pView) return Pane::Other;
    const QWidget* focus = QApplication::focusWidget();
    if (m_pView->m_treePage && Within(focus, m_pView->m_treePage->m_tree)) return Pane::Tree;
    if (Within(focus, m_pView->m_list)) return Pane::List;
    return Pane::Other;
}

void CMainFrame::UpdateKeyActions() {
    // A key acts only where it has something to act on; elsewhere it goes to the widget
    // with the focus as before (Enter to the search field, Delete to an edit).
    const Pane pane = FocusedPane();
    const bool tree = pane == Pane::Tree;
    const bool list = pane == Pane::List;
    // With the focus in the tree, Modify, Delete and Add are on; in the list, Open and Copy as
    // well; elsewhere none of the five. Reload and Quit are not touched here and so work wherever
    // the focus is.
    KeyAction(Key::Modify)->setEnabled(tree || list);
    KeyAction(Key::Delete)->setEnabled(tree || list);
    KeyAction(Key::Open)->setEnabled(list);
    KeyAction(Key::Add)->setEnabled(tree || list);
    KeyAction(Key::Copy)->setEnabled(list);
}

void CMainFrame::OnKey(Key key) {
    CLinvexView* view = m_pView;
    CCategoryTreeDlg* page = view ? view->m_treePage : nullptr;
    // Read once before acting, so a command that moves the focus, say by opening a dialog, cannot
    // make the second test of a case succeed too. The List branches use view unchecked because
    // FocusedPane gives List only when there is a view.
    const Pane pane = FocusedPane();
    switch (key) {
        case Key::Modify:
            if (pane == Pane::Tree && page) page->ModifySelected();
            if (pane == Pane::List) view->ModifySite();
            break;
        case Key::Delete:
            if (pane == Pane::Tree && page) page->DeleteSelected();
            if (pane == Pane::List) view->DeleteSite();
            break;
        case Key::Open:
            // A negative row means that nothing is selected; otherwise the key takes the same path
            // as a double click.
            if (pane == Pane::List && view->FirstSelectedRow() >= 0) view->OnSiteDblClk();
            break;
        case Key::Add:
            // Adding goes through the tree page from both panes, so without that page the key does
            // nothing even in the list.
            if (pane != Pane::Other && page) page->AddSite();
            break;
        case Key::Copy:
            if (pane == Pane::List) view->CopySelectedAddresses();
            break;
        case Key::Reload:
            ReloadCatalogue();
            break;
        case Key::Quit:
            close();
            break;
    }
}

// Needs the view and its model to exist already; called earlier, it returns without connecting
// anything.
void CMainFrame::ConnectSiteList() {
    if (!m_pView || !m_pView->m_siteModel) return;
    SiteListModel* model = m_pView->m_siteModel;
    connect(model, &SiteListModel::countChanged, this, &CMainFrame::UpdateSiteCount);
    // A change that met another program's is told of where the address would be, for a while.
    connect(m_pView, &CLinvexView::staleCatalogueRead, this, [this] {
        constexpr int kShownMs = 15000;
        if (m_wndStatusBar)
            m_wndStatusBar->showMessage(LoadResString(IDS_CATALOGUE_READ_AGAIN), kShownMs);
    });
    connect(m_pView, &CLinvexView::statusNote, this, [this](const QString& text) {
        constexpr int kShownMs = 15000;
        if (m_wndStatusBar) m_wndStatusBar->showMessage(text, kShownMs);
    });
    // The address under the pointer is the first pane's passing message; "就绪" returns.
    connect(m_pView, &CLinvexView::siteHovered, this, [this](const QString& address) {
        // The address is shown without a time limit, so it stays until the view reports an empty
        // one.
        if (!m_wndStatusBar) return;
        if (address.isEmpty())
            m_wndStatusBar->clearMessage();
        else
            m_wndStatusBar->showMessage(address);
    });
    // Fills the pane once now, as countChanged only reports later changes.
    UpdateSiteCount();
}

QString CMainFrame::SiteCountText() const { return m_countPane ? m_countPane->text() : QString(); }

void CMainFrame::UpdateSiteCount() {
    if (!m_countPane || !m_pView || !m_pView->m_siteModel) return;
    m_countPane->setText(LoadResString(IDS_SITE_COUNT).arg(m_pView->m_siteModel->Count()));
}
