#pragma once

#include <memory>

class CLinvexDoc;
class CMainFrame;

// The application: builds the document, the frame (which opens the store) and the view,
// shows the window maximized with its title, and takes everything down in order at the end.
// One instance while the program runs (AfxGetApp).
class CLinvexApp {
public:
    CLinvexApp();
    ~CLinvexApp();

    CLinvexApp(const CLinvexApp&) = delete;
    CLinvexApp& operator=(const CLinvexApp&) = delete;

    // Start-up; false when the window could not be made.
    bool InitInstance();
    // Shutdown: closes the window (the view goes with it), deletes the frame (which deletes
    // the store) and removes the menu kit's hook. Safe to call more than once.
    int ExitInstance();
    void OnAppAbout();

    // True when the main loop should run: the window is up and no end was asked for
    // meanwhile (a signal, or the window closed under the start-up message).
    bool ShouldRun() const;

    CMainFrame* MainFrame() const { return m_pMainWnd; }
    CLinvexDoc* Document() const { return m_pDocument.get(); }

private:
    bool ProcessShellCommand();

    std::unique_ptr<CLinvexDoc> m_pDocument;
    CMainFrame* m_pMainWnd = nullptr;
    bool m_bHooked = false;
};

// The running application, or null.
CLinvexApp* AfxGetApp();
