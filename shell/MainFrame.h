#pragma once

#include <QMainWindow>
#include <QString>

class CAdoDatabase;
class CLinvexView;
class CMainToolBar;
class QAction;
class QLabel;
class QStatusBar;

// The one main window: menu bar, tool bar, status bar and the form view. Owns the store
// from its constructor to its destructor.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // appDir: the program folder with a trailing "/"; the catalogue is appDir +
    // "Database/LinvexDB.mdb". Registers the data source, creates and opens the store.
    explicit CMainFrame(const QString& appDir);
    ~CMainFrame() override;

    // Builds menu, tool bar, status bar and the view (the old frame's window creation).
    bool LoadFrame();

    CLinvexView* GetActiveView() const { return m_pView; }
    QString DatabasePath() const;
    // The action of a command id (menu item or tool-bar button); null for an unknown id.
    QAction* CommandAction(int id) const;

    // Every menu and tool-bar command arrives here.
    void OnCommand(int id);

    void OnBackupDatabase();
    void OnRestoreDatabase();
    void OnAddChannel();
    void OnModifyChannel();
    void OnDeleteChannel();
    void OnAddSection();
    void OnModifySection();
    void OnDeleteSection();
    void OnAddSite();
    void OnModifySite();
    void OnDeleteSite();
    void OnGlossary();

    CAdoDatabase* m_pStore = nullptr;
    QString m_strAppDir;
    QStatusBar* m_wndStatusBar = nullptr;
    CMainToolBar* m_wndToolBar = nullptr;

protected:
    bool OnCreate();
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMenu();
    void UpdateIndicators();

    CLinvexView* m_pView = nullptr;
    QLabel* m_indicatorCaps = nullptr;
    QLabel* m_indicatorNum = nullptr;
    QLabel* m_indicatorScrl = nullptr;
};

// The frame that holds a widget, or null.
CMainFrame* GetParentFrame(const QWidget* widget);
// The active view of the frame that holds a widget, or null (pages reach the view so).
CLinvexView* GetActiveViewOf(const QWidget* widget);
