#include "tree/CategoryNameDlg.h"

#include "res/resource.h"

CCategoryNameDlg::CCategoryNameDlg(QWidget* parent) : CDialog(IDD_CATEGORY_NAME, parent) {}
void CCategoryNameDlg::DoDataExchange() {}
bool CCategoryNameDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CCategoryNameDlg::OnOK() { CDialog::OnOK(); }
