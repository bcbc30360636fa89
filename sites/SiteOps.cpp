// Adding, modifying and deleting sites.
#include "shell/LinvexView.h"
#include "tree/CategoryTreeDlg.h"

void CCategoryTreeDlg::AddSite() {}
void CLinvexView::ModifySite() {}
void CLinvexView::DeleteSite() {}
