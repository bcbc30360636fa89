/*
 * Builds the main window around the catalogue store and the undo history, which live as long as
 * the frame, and around the view, which goes already when the window closes. LoadFrame puts the
 * parts together: menu, tool bar, status bar, then the view, which takes its store pointer from
 * the frame. Menu and tool bar actions carry a numeric ID into OnCommand by a queued call, and the
 * handlers pass the work to the tree page or to the maintenance, import and tidy dialogs. A
 * handler that replaces or adds records makes the view read the catalogue again, since its rows
 * and tree items hold record IDs. An application-wide event filter keeps the lock key indicators
 * right whichever window has the keyboard.
 */
#include "shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "bookmarks/BookmarkWindow.h"
#include "bookmarks/ImportMemory.h"
#include "browsers/BrowserWindow.h"
#include "maintenance/Maintenance.h"
#include "platform/MenuKit.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "shell/FrameKeys.h"
#include "shell/GlossaryDlg.h"
#include "shell/LinvexApp.h"
#include "shell/LinvexView.h"
#include "shell/MainToolBar.h"
#include "shell/ProgramFolder.h"
#include "shell/WindowMemory.h"
#include "startpage/StartPageDlg.h"
#include "store/AdoDatabase.h"
#include "store/ProgramStore.h"
#include "tidy/DuplicatesDlg.h"
#include "tidy/LinkCheckDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"
#include "undo/UndoHistory.h"

CMainFrame::CMainFrame(const QString& appDir) : m_strAppDir(appDir) {
    // The frame owns the store from here on through a raw pointer; views and pages get copies of
    // it and must not delete it. The store comes before the undo history, which is built on a
    // reference to it.
    m_pStore = OpenProgramStore(DatabasePath()).release();
    m_undo = std::make_unique<undo::UndoHistory>(*m_pStore);
    // What an import adds to its memory goes with the import's change.
    bookmarks::WatchImportMemory([this](const bookmarks::MemoryAddition& addition) {
        // Both lambdas hold the addition by value, because undo or redo may call them long after
        // this callback has returned.
        if (m_undo)
            m_undo->AttachExtra([addition] { bookmarks::ForgetAddition(addition); },
                                [addition] { bookmarks::ReplayAddition(addition); });
    });
    // Lock keys are seen in every window of the program, dialogs included.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The window still loses the focus while it goes: its key actions are gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The order matters: the view still holds the store pointer, and the history a reference to
    // the store, so both go before the store is deleted. After a normal close the view is already
    // gone and this call does nothing.
    DestroyView();
    // The empty callback replaces the one from the constructor, which captured this frame and
    // would otherwise outlive it.
    bookmarks::WatchImportMemory({});
    m_undo.reset();
    delete m_pStore;
    m_pStore = nullptr;
}

QString CMainFrame::DatabasePath() const { return CataloguePath(m_strAppDir); }

namespace {

// The window's start page, on the window's store and its view's quick-find index as they are
// at each request.
StartPageHost* StartPageOf(CMainFrame* frame) {
    // The host gets two functions rather than two pointers, because the view, and its index with
    // it, can be gone while the frame still exists.
    return StartPageHost::Of(
        frame, [frame] { return frame->m_pStore; },
        [frame]() -> QuickFindCatalogue* {
            CLinvexView* view = frame->GetActiveView();
            return view ? view->FindIndex() : nullptr;
        });
}

}  // namespace

bool CMainFrame::LoadFrame() {
    CreateKeyActions();
    BuildMenu();
    if (!OnCreate()) return false;
    m_pView = new CLinvexView(this);
    setCentralWidget(m_pView);
    ConnectQuickFind();
    MenuKit::UpdateMenuBar(this);
    // The view finds this frame by walking up its parents, copies m_pStore and fits the frame to
    // its sizeHint. So it must already be the central widget, and the store must be open.
    m_pView->OnInitialUpdate();
    ConnectSiteList();
    // Comes after the initial update, because until then the view's FindIndex is null.
    StartPageOf(this)->Apply();
    return true;
}

void CMainFrame::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QString::number(IDR_MAINFRAME));
    for (const PopupResource& popup : MainMenuResource()) {
        QMenu* menu = bar->addMenu(LoadResString(popup.text));
        for (const MenuItemResource& item : popup.items) {
            // An ID of 0 marks a separator, so no command can have that number.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(LoadResString(item.text) + MenuKeyText(item.id));
            action->setObjectName(QString::number(item.id));
            action->setData(item.id);
            // The lambda outlives this loop, so it captures a copy of the number rather than the
            // item.
            const int id = item.id;
            // Queued: whoever triggered the command (a screen reader's Press among them) gets
            // its answer before a dialog the command opens runs.
            connect(
                action, &QAction::triggered, this, [this, id] { OnCommand(id); },
                Qt::QueuedConnection);
            m_actions.insert(id, action);
        }
    }
    AddSiteOrderMenu();
    AddUndoMenu();
}

// The bar is made first but docked only once the status bar exists. On failure LoadFrame returns
// false before any view is made, and the caller deletes the frame with its children.
bool CMainFrame::OnCreate() {
    MenuKit::MarkFrame(this);
    CreateToolBar();
    if (!CreateStatusBar()) return false;
    // The tool bar may dock on every side (its allowed areas); it starts at the top.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    return true;
}

bool CMainFrame::CreateToolBar() {
    m_wndToolBar = new CMainToolBar(this);
    m_wndToolBar->setObjectName(QString::number(AFX_IDW_TOOLBAR));
    m_wndToolBar->setWindowTitle(LoadResString(IDS_TOOLBAR_TITLE));
    const auto& buttons = MainToolBarResource();
    m_wndToolBar->SetButtonCount(int(buttons.size()));
    m_wndToolBar->SetImageSize(48, 48);
    m_wndToolBar->SetButtonSize(120, 55);
    for (int icon : MainToolBarIcons()) m_wndToolBar->AddIcon(LoadResIcon(icon));
    m_wndToolBar->AttachImageList();
    // A separator takes up a position of its own: with one at index 3, the next button is index 4.
    // The index therefore counts entries of the resource, not buttons.
    for (int i = 0; i < int(buttons.size()); ++i) {
        const ToolBarButtonResource& button = buttons[i];
        if (button.id == 0) {
            m_wndToolBar->SetSeparator(i);
            continue;
        }
        m_wndToolBar->SetButton(i, button.id, button.image, LoadResString(button.caption));
        QAction* action = m_wndToolBar->ButtonAction(i);
        const int id = button.id;
        connect(
            action, &QAction::triggered, this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
        // Entries are kept by ID and a second insert under the same ID replaces the first. A
        // button sharing its ID with a menu item would therefore take that item's place in
        // CommandAction.
        m_actions.insert(id, action);
    }
    CreateQuickFindField();
    return true;
}

bool CMainFrame::CreateStatusBar() {
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    m_messagePane = new QLabel(LoadResString(AFX_IDS_IDLEMESSAGE), m_wndStatusBar);
    m_messagePane->setObjectName(QStringLiteral("ID_SEPARATOR"));
    // The stretch of 1 gives the message the free width; permanent widgets stand to its right in
    // the order they are added.
    m_wndStatusBar->addWidget(m_messagePane, 1);

    // Each indicator is as wide as its text and shows it only while its lock is on.
    auto indicator = [this](const char* name, const QString& text) {
        auto* label = new QLabel(m_wndStatusBar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Measured on the full text although the label starts empty, so the bar does not shift
        // when a lock goes on or off.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
        // The label's own text is empty while its lock is off, so the wording is kept here for
        // UpdateIndicators to put back.
        label->setProperty("indicatorText", text);
        m_wndStatusBar->addPermanentWidget(label);
        return label;
    };
    // The count of the sites shown, left of the lock indicators.
    m_countPane = new QLabel(m_wndStatusBar);
    m_countPane->setObjectName(QStringLiteral("ID_INDICATOR_SITES"));
    m_countPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_countPane->setAlignment(Qt::AlignCenter);
    // Wide enough for a six-digit count. This is a minimum, so a longer text can still widen the
    // pane.
    m_countPane->setMinimumWidth(
        m_countPane->fontMetrics().horizontalAdvance(LoadResString(IDS_SITE_COUNT).arg(100000)) +
        12);
    m_wndStatusBar->addPermanentWidget(m_countPane);
    m_indicatorCaps = indicator("ID_INDICATOR_CAPS", LoadResString(ID_INDICATOR_CAPS));
    m_indicatorNum = indicator("ID_INDICATOR_NUM", LoadResString(ID_INDICATOR_NUM));
    m_indicatorScrl = indicator("ID_INDICATOR_SCRL", LoadResString(ID_INDICATOR_SCRL));
    setStatusBar(m_wndStatusBar);
    QueryLockKeys(m_locks);
    UpdateIndicators();
    return true;
}

void CMainFrame::UpdateIndicators() {
    // The event filter is installed in the constructor, so a lock key can arrive before the status
    // bar exists. The three labels are made together, and testing one is enough.
    if (!m_indicatorCaps) return;
    auto show = [](QLabel* label, bool on) {
        label->setText(on ? label->property("indicatorText").toString() : QString());
    };
    show(m_indicatorCaps, m_locks.caps);
    show(m_indicatorNum, m_locks.num);
    show(m_indicatorScrl, m_locks.scroll);
}

// Null for an ID that neither the menu nor the tool bar has registered.
QAction* CMainFrame::CommandAction(int id) const { return m_actions.value(id); }

// The menu and the tool bar use different IDs for many of the same commands, so such pairs share a
// case. A new command with a button needs both IDs here, or one of the two does nothing. Because
// the calls are queued, a command can arrive after the view has gone, and the handlers have to
// allow for that.
void CMainFrame::OnCommand(int id) {
    switch (id) {
        case ID_BACKUP_DATABASE:
            OnBackupDatabase();
            break;
        case ID_QUICK_FIND:
            OnQuickFind();
            break;
        case ID_RESTORE_DATABASE:
            OnRestoreDatabase();
            break;
        case ID_IMPORT_BOOKMARKS:
            OnImportBookmarks();
            break;
        case ID_EXPORT_BOOKMARKS:
            OnExportBookmarks();
            break;
        case ID_IMPORT_BROWSER:
            OnImportBrowser();
            break;
        case ID_APP_EXIT:
            // Goes through closeEvent like the window's own close button, so the window memory is
            // saved on this way out too.
            close();
            break;
        case ID_EDIT_UNDO:
            OnUndo();
            break;
        case ID_EDIT_REDO:
            OnRedo();
            break;
        case ID_START_PAGE:
            CStartPageDlg::Open(StartPageOf(this), this);
            break;
        case ID_ADD_CHANNEL:
        case ID_TB_ADD_CHANNEL:
            OnAddChannel();
            break;
        case ID_MODIFY_CHANNEL:
        case ID_TB_MODIFY_CHANNEL:
            OnModifyChannel();
            break;
        case ID_DELETE_CHANNEL:
        case ID_TB_DELETE_CHANNEL:
            OnDeleteChannel();
            break;
        case ID_ADD_SECTION:
        case ID_TB_ADD_SECTION:
            OnAddSection();
            break;
        case ID_MODIFY_SECTION:
        case ID_TB_MODIFY_SECTION:
            OnModifySection();
            break;
        case ID_DELETE_SECTION:
        case ID_TB_DELETE_SECTION:
            OnDeleteSection();
            break;
        case ID_ADD_SITE:
        case ID_TB_ADD_SITE:
            OnAddSite();
            break;
        case ID_MODIFY_SITE:
        case ID_TB_MODIFY_SITE:
            OnModifySite();
            break;
        case ID_DELETE_SITE:
        case ID_TB_DELETE_SITE:
            OnDeleteSite();
            break;
        case ID_GLOSSARY:
            OnGlossary();
            break;
        case ID_CHECK_LINKS:
            OnCheckLinks();
            break;
        case ID_FIND_DUPLICATES:
            OnFindDuplicates();
            break;
        // About belongs to the application, the last stop of a command's route.
        case ID_APP_ABOUT:
            if (CLinvexApp* app = AfxGetApp()) app->OnAppAbout();
            break;
        default:
            break;
    }
}

namespace {

// Null without a view, which turns the tree commands into no-ops once the window has closed.
CCategoryTreeDlg* TreePageOf(CLinvexView* view) { return view ? view->m_treePage : nullptr; }

}  // namespace

void CMainFrame::OnBackupDatabase() { BackupDatabase(this, m_strAppDir, m_pStore); }

void CMainFrame::OnRestoreDatabase() {
    // The tree's items carry the record IDs of the catalogue they were read from; kept over a
    // restored catalogue they would rename or delete its records by IDs that mean others.
    // A restore is not undone here (it keeps a safety copy of its own): the changes before it
    // no longer fit the catalogue.
    if (RestoreDatabase(this, m_strAppDir, m_pStore)) {
        m_undo->Clear();
        ReloadCatalogue();
    }
}

void CMainFrame::OnCheckLinks() {
    // The selected section, the selected channel, or with nothing selected every site.
    tidy::SiteScope scope;
    CCategoryTreeDlg* page = TreePageOf(GetActiveView());
    // An item with a parent is a section, one without is a channel. Section 12 under channel 3
    // gives channelIds {3} and sectionIds {12}; channel 3 itself gives channelIds {3} and leaves
    // sectionIds empty.
    if (const QTreeWidgetItem* item = page ? page->m_tree->GetSelectedItem() : nullptr) {
        if (item->parent()) {
            scope.channelIds = {CCategoryTreeCtrl::GetItemData(item->parent())};
            scope.sectionIds = {CCategoryTreeCtrl::GetItemData(item)};
        } else {
            scope.channelIds = {CCategoryTreeCtrl::GetItemData(item)};
        }
    }
    // The group stays open until CheckLinks has returned, so reloads made through the callback
    // happen inside it. The imports differ: they close their group first and reload afterwards.
    undo::UndoHistory::Group changes(m_undo.get(), LoadResString(IDS_UNDO_LINK_CHECK), false);
    tidy::CheckLinks(this, m_pStore, scope, [this] { ReloadCatalogue(); });
}

void CMainFrame::OnFindDuplicates() {
    undo::UndoHistory::Group merges(m_undo.get(), LoadResString(IDS_UNDO_MERGE_DUPLICATES), false);
    tidy::FindDuplicates(this, m_pStore, [this] { ReloadCatalogue(); });
}

void CMainFrame::ReloadCatalogue() {
    // Does nothing after the window has closed, when there is no list or tree left to refill.
    if (m_pView) m_pView->ReloadCatalogue();
}

// This handler and the ones after it up to OnDeleteSite leave the work to the tree page.
void CMainFrame::OnAddChannel() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->AddChannel();
}

void CMainFrame::OnModifyChannel() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->ModifyChannel();
}

void CMainFrame::OnDeleteChannel() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->DeleteChannel();
}

void CMainFrame::OnAddSection() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->AddSection();
}

void CMainFrame::OnModifySection() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->ModifySection();
}

void CMainFrame::OnDeleteSection() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->DeleteSection();
}

// Site commands take the page's route as well: the view is connected to the page's
// addSiteRequested, modifySiteRequested and deleteSiteRequested and carries them out on its own
// list.
void CMainFrame::OnAddSite() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->AddSite();
}

void CMainFrame::OnModifySite() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->ModifySite();
}

void CMainFrame::OnDeleteSite() {
    if (CCategoryTreeDlg* page = TreePageOf(GetActiveView())) page->DeleteSite();
}

void CMainFrame::OnGlossary() {
    CGlossaryDlg dlg;
    dlg.DoModal();
}

void CMainFrame::OnImportBookmarks() {
    bool imported = false;
    {
        // The inner block ends the group before the reload below, so only the import itself runs
        // inside it. The result is declared outside to survive the block.
        undo::UndoHistory::Group import(m_undo.get(), LoadResString(IDS_UNDO_IMPORT_BOOKMARKS));
        imported = ImportBookmarksInWindow(this, m_pStore);
    }
    if (imported) ReloadCatalogue();
}

void CMainFrame::OnExportBookmarks() { ExportBookmarksInWindow(this, m_pStore, m_strAppDir); }

void CMainFrame::OnImportBrowser() {
    bool imported = false;
    {
        undo::UndoHistory::Group import(m_undo.get(), LoadResString(IDS_UNDO_IMPORT_BROWSER));
        imported = ImportBrowsersInWindow(this, m_pStore);
    }
    if (imported) ReloadCatalogue();
}

void CMainFrame::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The view fills its own background, which keeps the pages' repaint from reaching the frame
    // again. Without that, this call would start an endless round of painting.
    if (m_pView) m_pView->InvalidatePages();
}

bool CMainFrame::event(QEvent* event) {
    // The lock keys may have changed while another program had the keyboard.
    if (event->type() == QEvent::WindowActivate && QueryLockKeys(m_locks)) UpdateIndicators();
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // In a text field Ctrl+Z and its kin undo the typing, not the catalogue.
    if (IsTextFieldUndoKey(event)) {
        // Returning true ends the delivery of this event here, so the checks below do not see it.
        event->accept();
        return true;
    }
    // The filter runs before the tool bar handles the event itself. The zero timer puts the find
    // bar's placing off until control is back in the event loop.
    if (watched == m_wndToolBar && (event->type() == QEvent::Move || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &CMainFrame::PlaceFindBar);
    // A key reaches its window once before it goes to the widget with the focus; only
    // that first delivery counts, so a lock key toggles once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if ((code == Qt::Key_CapsLock || code == Qt::Key_NumLock || code == Qt::Key_ScrollLock) &&
            !key->isAutoRepeat()) {
            // When the real state cannot be read, the remembered one is flipped instead: caps off
            // becomes on with one press. Auto-repeat is left out above, since holding the key down
            // would flip it again and again.
            if (!QueryLockKeys(m_locks)) {
                if (code == Qt::Key_CapsLock) m_locks.caps = !m_locks.caps;
                if (code == Qt::Key_NumLock) m_locks.num = !m_locks.num;
                if (code == Qt::Key_ScrollLock) m_locks.scroll = !m_locks.scroll;
            }
            UpdateIndicators();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The base class decides first; a refused close leaves the view and the window memory
    // untouched. Saving comes before DestroyView and needs a view, so a second close, such as the
    // one in ExitInstance, does not save again.
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && m_pView) SaveWindowMemory(*this);
    // The view and its pages go with the window; the store stays until the destructor.
    if (event->isAccepted()) DestroyView();
}

void CMainFrame::DestroyView() {
    if (!m_pView) return;
    CLinvexView* view = m_pView;
    // Cleared before the delete, so that a paint or reload arriving while the view is torn down
    // finds no view rather than a half-destroyed one.
    m_pView = nullptr;
    // Takes the view back from the main window, which owns its central widget, so that the delete
    // below is the only one.
    takeCentralWidget();
    delete view;
}

CMainFrame* GetParentFrame(const QWidget* widget) {
    // Starts with the widget itself, so a frame passed in is returned as its own parent frame. A
    // null widget, or one outside any main frame, gives null, which callers have to check.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMainFrame*>(const_cast<QWidget*>(w))) return frame;
    return nullptr;
}
