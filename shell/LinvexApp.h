#pragma once

#include <QApplication>

class CMainFrame;

// The application: builds the frame (which opens the store) and the view, shows the window
// maximized with its title, and takes everything down in order at the end.
class CLinvexApp {
public:
    CLinvexApp() = default;
    ~CLinvexApp();

    // Start-up; false when the window could not be made.
    bool InitInstance();
    int ExitInstance();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_pMainWnd; }

private:
    CMainFrame* m_pMainWnd = nullptr;
};
