#include "shell/LinvexApp.h"

#include "platform/MenuKit.h"
#include "shell/MainFrame.h"
#include "shell/ProgramFolder.h"

CLinvexApp::~CLinvexApp() { delete m_pMainWnd; }

bool CLinvexApp::InitInstance() {
    MenuKit::InstallHook();
    m_pMainWnd = new CMainFrame(ProgramFolder());
    if (!m_pMainWnd->LoadFrame()) return false;
    m_pMainWnd->showMaximized();
    m_pMainWnd->setWindowTitle(QStringLiteral("Velqora V5.0"));
    return true;
}

int CLinvexApp::ExitInstance() {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    MenuKit::UninstallHook();
    return 0;
}

void CLinvexApp::OnAppAbout() {}
