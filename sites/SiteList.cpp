// The site list of the main form view: fills, rows and the link line's text.
#include "shell/LinvexView.h"

void CLinvexView::FillSiteList(const Query&) {}
void CLinvexView::AppendSiteRow(const QString&, const QString&, const QString&, const QString&) {}
void CLinvexView::SetLinkText(const QString&) {}
void CLinvexView::OnSiteItemChanged() {}
int CLinvexView::FirstSelectedRow() const { return -1; }
