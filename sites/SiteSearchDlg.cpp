#include "sites/SiteSearchDlg.h"

#include "res/resource.h"

CSiteSearchDlg::CSiteSearchDlg(QWidget* parent) : CResizableDialog(IDD_SITE_SEARCH, parent) {
    m_arrFieldName << QStringLiteral("网站名称") << QStringLiteral("网址");
}
bool CSiteSearchDlg::OnInitDialog() { return CResizableDialog::OnInitDialog(); }
bool CSiteSearchDlg::OnCommand(int id) { return CResizableDialog::OnCommand(id); }
void CSiteSearchDlg::OnSearch() {}
void CSiteSearchDlg::ShowFieldChoice(int) {}
void CSiteSearchDlg::ShowMatchChoice(int) {}
