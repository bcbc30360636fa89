#include "sites/SiteDlg.h"

#include "res/resource.h"

CSiteDlg::CSiteDlg(QWidget* parent) : CDialog(IDD_SITE, parent) {}
void CSiteDlg::DoDataExchange() {}
bool CSiteDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CSiteDlg::OnOK() { CDialog::OnOK(); }
