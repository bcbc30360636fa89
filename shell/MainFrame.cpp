#include "shell/MainFrame.h"

#include "shell/LinvexView.h"
#include "shell/ProgramFolder.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"

CMainFrame::CMainFrame(const QString& appDir) : m_strAppDir(appDir) {
    const StoreSettings settings = StoreSettings::Load();
    RegisterDataSource(DatabasePath(), settings);
    m_pStore = new CAdoDatabase(settings);
    m_pStore->Open();
}

CMainFrame::~CMainFrame() {
    delete m_pStore;
    m_pStore = nullptr;
}

QString CMainFrame::DatabasePath() const { return CataloguePath(m_strAppDir); }

bool CMainFrame::LoadFrame() {
    if (!OnCreate()) return false;
    m_pView = new CLinvexView(this);
    setCentralWidget(m_pView);
    m_pView->OnInitialUpdate();
    return true;
}

bool CMainFrame::OnCreate() { return true; }
QAction* CMainFrame::CommandAction(int) const { return nullptr; }
void CMainFrame::OnCommand(int) {}
void CMainFrame::OnBackupDatabase() {}
void CMainFrame::OnRestoreDatabase() {}
void CMainFrame::OnAddChannel() {}
void CMainFrame::OnModifyChannel() {}
void CMainFrame::OnDeleteChannel() {}
void CMainFrame::OnAddSection() {}
void CMainFrame::OnModifySection() {}
void CMainFrame::OnDeleteSection() {}
void CMainFrame::OnAddSite() {}
void CMainFrame::OnModifySite() {}
void CMainFrame::OnDeleteSite() {}
void CMainFrame::OnGlossary() {}
void CMainFrame::BuildMenu() {}
void CMainFrame::UpdateIndicators() {}
void CMainFrame::paintEvent(QPaintEvent* event) { QMainWindow::paintEvent(event); }
bool CMainFrame::event(QEvent* event) { return QMainWindow::event(event); }

CMainFrame* GetParentFrame(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMainFrame*>(const_cast<QWidget*>(w))) return frame;
    return nullptr;
}

CLinvexView* GetActiveViewOf(const QWidget* widget) {
    CMainFrame* frame = GetParentFrame(widget);
    return frame ? frame->GetActiveView() : nullptr;
}
