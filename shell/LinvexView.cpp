#include "shell/LinvexView.h"

#include "res/resource.h"

CLinvexView::CLinvexView(QWidget* parent) : CResizableFormView(IDD_LINVEX_FORM, parent) {}
CLinvexView::~CLinvexView() = default;
QWidget* CLinvexView::CreateControl(const DialogItem&, QWidget*) { return nullptr; }
void CLinvexView::OnInitialUpdate() {
    BuildForm();
    CResizableFormView::OnInitialUpdate();
    m_bInitializing = false;
}
void CLinvexView::LayoutPages() {}
void CLinvexView::InvalidatePages() {}
void CLinvexView::OnTabSelChanging() {}
void CLinvexView::OnTabSelChange() {}
void CLinvexView::OnSplitterMoved(int) {}
void CLinvexView::resizeEvent(QResizeEvent* event) { CResizableFormView::resizeEvent(event); }
