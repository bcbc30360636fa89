#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class FolderBrowserWindow;

// A folder chooser over the platform's folder browser. Idle from construction; showing
// from the browser's first callback until Browse returns. While showing, the owner, root,
// flags and title stay as they are and SetSelection / SetStatusText reach the browser;
// while idle, the latter two do nothing.
class CFolderChooser {
public:
    // titleId: a string of the program; 0 or below, or a string that does not load,
    // leaves the title unset. root: where browsing starts, empty for everywhere.
    CFolderChooser(QWidget* owner, const QString& root, int titleId);
    virtual ~CFolderChooser();
    CFolderChooser(const CFolderChooser&) = delete;
    CFolderChooser& operator=(const CFolderChooser&) = delete;

    void SetOwner(QWidget* owner);
    void SetRoot(const QString& root);
    void SetFlags(unsigned flags);
    void SetTitle(int titleId);
    void SetTitle(const QString& title);

    // Shows the browser and waits; true when the user confirmed a folder, whose path is
    // then GetPath().
    bool Browse();
    QString GetPath() const { return m_strPath; }

    void SetSelection(const QString& path);
    void SetStatusText(const QString& text);

    bool IsShowing() const { return m_pWindow != nullptr; }
    QWidget* Owner() const { return m_pOwner; }
    QString Root() const { return m_strRoot; }
    unsigned Flags() const { return m_nFlags; }
    bool HasTitle() const { return m_bOwnTitle; }
    QString Title() const { return m_strTitle; }

protected:
    virtual void OnInitialized() {}
    // item: the newly selected folder's path, empty for one without a file-system path.
    virtual void OnSelChanged(const QString& item) { (void)item; }

private:
    int Callback(FolderBrowserWindow& window, int message, const QString& item);

    bool m_bOwnTitle = false;
    QString m_strTitle;
    QPointer<QWidget> m_pOwner;
    QString m_strRoot;
    unsigned m_nFlags = 0;
    QString m_strPath;
    FolderBrowserWindow* m_pWindow = nullptr;  // the browse window while it is shown
};

// A folder chooser that opens at a start path and keeps its status line on the current
// folder.
class CStartFolderChooser : public CFolderChooser {
public:
    using CFolderChooser::CFolderChooser;

    void SetStartPath(const QString& path) { m_strStartPath = path; }
    QString StartPath() const { return m_strStartPath; }

protected:
    void OnInitialized() override;
    void OnSelChanged(const QString& item) override;

private:
    QString m_strStartPath;
};
