#include "shell/LinvexApp.h"

#include <QApplication>
#include <QFont>

#include "model/Settings.h"
#include "platform/DialogTemplate.h"
#include "platform/MenuKit.h"
#include "platform/MessageBox.h"
#include "platform/ModalWindows.h"
#include "platform/QtDialogLook.h"
#include "platform/TerminationSignals.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "shell/AboutDlg.h"
#include "shell/LinvexDoc.h"
#include "shell/MainFrame.h"
#include "shell/ProgramFolder.h"
#include "shell/WindowMemory.h"
#include "store/AdoDatabase.h"
#include "store/ProgramStore.h"
#include "store/StoreReporter.h"

namespace {
CLinvexApp* g_app = nullptr;
}

CLinvexApp* AfxGetApp() { return g_app; }

CLinvexApp::CLinvexApp() {
    if (!g_app) g_app = this;
}

CLinvexApp::~CLinvexApp() {
    ExitInstance();
    if (g_app == this) g_app = nullptr;
}

bool CLinvexApp::InitInstance() {
    MenuKit::InstallHook();
    m_bHooked = true;
    InstallModalReturn();
    // Qt's own dialogs (the file and folder choosers) write dates, sizes and types in Chinese.
    UseChineseLocale();

    // The settings live under the old registry key's name.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kOrganization));
    QCoreApplication::setApplicationName(QString::fromUtf8(settings::kApplication));

    QApplication::setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    QFont font = QApplication::font();
    font.setFamilies(UiFontFamilies());
    QApplication::setFont(font);

    // The store tells of a failed access in a box of its own: no owner, OK only.
    SetStoreReporter([](const QString& title, const QString& text) {
        AfxMessageBox(nullptr, text, title, MB_OK);
    });

    if (!ProcessShellCommand()) return false;

    ShowRemembered(*m_pMainWnd);
    m_pMainWnd->setWindowTitle(LoadResString(IDS_FRAME_TITLE));

    // Without its catalogue the program still runs, empty; the user hears of it once.
    if (!m_pMainWnd->m_pStore->IsConnected()) {
        QString server, database;
        const QString text =
            ProgramServer(&server, &database)
                ? LoadResString(IDS_SERVER_UNAVAILABLE).arg(server, database)
                : LoadResString(IDS_CATALOGUE_UNAVAILABLE).arg(m_pMainWnd->DatabasePath());
        AfxMessageBox(nullptr, text, LoadResString(AFX_IDS_APP_TITLE), MB_OK);
    }
    return true;
}

// The single-document start with no command-line options of its own: a new (empty)
// document, the frame and its view.
bool CLinvexApp::ProcessShellCommand() {
    m_pDocument = std::make_unique<CLinvexDoc>();
    if (!m_pDocument->OnNewDocument()) return false;
    m_pMainWnd = new CMainFrame(ProgramFolder());
    if (!m_pMainWnd->LoadFrame()) {
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
        return false;
    }
    return true;
}

bool CLinvexApp::ShouldRun() const {
    return m_pMainWnd && m_pMainWnd->isVisible() && !TerminationRequested();
}

int CLinvexApp::ExitInstance() {
    if (m_pMainWnd) {
        m_pMainWnd->close();
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
    }
    m_pDocument.reset();
    UninstallModalReturn();
    if (m_bHooked) {
        MenuKit::UninstallHook();
        m_bHooked = false;
    }
    return 0;
}

void CLinvexApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
