#include "tree/CategoryNameDlg.h"

#include <QLineEdit>
#include <climits>

#include "res/Resources.h"
#include "res/resource.h"
#include "text/OutsideText.h"

CCategoryNameDlg::CCategoryNameDlg(QWidget* parent) : CDialog(IDD_CATEGORY_NAME, parent) {}

void CCategoryNameDlg::DoDataExchange() {
    m_editName = Item<QLineEdit>(IDC_CATEGORY_NAME);
    // A name may be as long as the user likes; the line edit would stop at 32767.
    if (m_editName) m_editName->setMaxLength(INT_MAX);
}

bool CCategoryNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    setWindowTitle(m_strTitle);
    m_editName->setText(m_strName);
    FocusAndSelect(m_editName);
    return true;
}

void CCategoryNameDlg::OnOK() {
    // Deleting: the dialog only shows the name and is the confirmation.
    if (m_nMode == 2) {
        EndDialog(IDOK);
        return;
    }
    // Control characters (pasted) never go into the catalogue.
    if (OutsideText::HasControls(m_editName->text()))
        m_editName->setText(OutsideText::CleanName(m_editName->text()));
    if (TakeTrimmed(m_editName, m_strName)) EndDialog(IDOK);
}
