#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "platform/KeyboardLocks.h"

class CAdoDatabase;
class CLinvexView;
class CMainToolBar;
class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
namespace undo {
class UndoHistory;
}

// The one main window: menu bar, tool bar, status bar and the form view. Owns the store
// from its constructor to its destructor.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // appDir: the program folder with a trailing "/"; the catalogue is appDir +
    // "Database/LinvexDB.mdb". Registers the data source, creates and opens the store.
    explicit CMainFrame(const QString& appDir);
    ~CMainFrame() override;

    // Builds menu, tool bar, status bar and the view, and gives the view its initial
    // update (the old frame's window creation and the document template's first update).
    bool LoadFrame();

    CLinvexView* GetActiveView() const { return m_pView; }
    QString DatabasePath() const;
    // The action of a command id (menu item or tool-bar button); null for an unknown id.
    QAction* CommandAction(int id) const;

    // Reads the catalogue again into the window (the view's ReloadCatalogue): call it after
    // anything changed the catalogue behind the window's back.
    void ReloadCatalogue();

    // Every menu and tool-bar command arrives here.
    void OnCommand(int id);

    // The handlers of the commands; each takes the active view and calls the operation on
    // its tree page (backup and restore: the maintenance functions).
    virtual void OnBackupDatabase();
    virtual void OnRestoreDatabase();
    virtual void OnAddChannel();
    virtual void OnModifyChannel();
    virtual void OnDeleteChannel();
    virtual void OnAddSection();
    virtual void OnModifySection();
    virtual void OnDeleteSection();
    virtual void OnAddSite();
    virtual void OnModifySite();
    virtual void OnDeleteSite();
    virtual void OnGlossary();
    virtual void OnImportBookmarks();
    virtual void OnExportBookmarks();
    // Ctrl+F: the focus goes to the quick-find field, its text selected.
    void OnQuickFind();
    void OnCheckLinks();
    void OnFindDuplicates();
    virtual void OnImportBrowser();

    // The keys of everyday use, each one action on the window that acts on the pane with
    // the focus (and is enabled only while it has something to act on there).
    enum class Key { Modify, Delete, Open, Add, Copy, Reload, Quit };
    QAction* KeyAction(Key key) const { return m_keyActions.value(int(key)); }
    // The pane with the focus, as the keys see it.
    enum class Pane { Other, Tree, List };
    Pane FocusedPane() const;
    // The status bar's count of the sites the list shows ("N 个网站").
    QString SiteCountText() const;

    // Undo and redo of the changes made in this window (网站管理's last two items, Ctrl+Z,
    // Ctrl+Shift+Z and Ctrl+Y outside text fields): the window then shows the catalogue as
    // after the change, keeping its selection, and the status bar confirms it.
    void OnUndo();
    void OnRedo();
    undo::UndoHistory* History() const { return m_undo.get(); }

    // The three lock indicators of the status bar as they are shown.
    LockKeys ShownLockKeys() const { return m_locks; }

    CAdoDatabase* m_pStore = nullptr;
    QString m_strAppDir;
    QStatusBar* m_wndStatusBar = nullptr;
    CMainToolBar* m_wndToolBar = nullptr;
    // The quick-find field, at the right end of a tool bar of its own: beside the main tool
    // bar while the row is wide enough for both, on a row of its own below it otherwise.
    QLineEdit* m_quickFindEdit = nullptr;
    QToolBar* m_findBar = nullptr;

protected:
    bool OnCreate();
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    // The designed site menu (网站管理), found by its 查找重复网站 item; null before BuildMenu.
    QMenu* SiteMenu() const;
    // The list's order in the site menu, after its designed items.
    void AddSiteOrderMenu();
    // Undo and redo after the order, behind a separator.
    void AddUndoMenu();
    void UpdateUndoActions();
    void UndoOrRedo(bool undo);
    // A key of undo or redo that belongs to the text field with the focus.
    bool IsTextFieldUndoKey(QEvent* event) const;
    bool CreateToolBar();
    void CreateQuickFindField();
    void ConnectQuickFind();
    // The find bar beside the main tool bar, or on the next row when both do not fit.
    void PlaceFindBar();
    // The focus back in the field from the list, the typed text (if any) added to the find.
    void ReturnToQuickFind(const QString& typed);
    bool CreateStatusBar();
    void UpdateIndicators();
    void DestroyView();
    void CreateKeyActions();
    void UpdateKeyActions();
    void OnKey(Key key);
    void ConnectSiteList();
    void UpdateSiteCount();

    CLinvexView* m_pView = nullptr;
    QHash<int, QAction*> m_keyActions;
    QLabel* m_countPane = nullptr;
    QHash<int, QAction*> m_actions;
    QLabel* m_messagePane = nullptr;
    QLabel* m_indicatorCaps = nullptr;
    QLabel* m_indicatorNum = nullptr;
    QLabel* m_indicatorScrl = nullptr;
    LockKeys m_locks;
    std::unique_ptr<undo::UndoHistory> m_undo;
};

// The frame that holds a widget, or null.
CMainFrame* GetParentFrame(const QWidget* widget);
