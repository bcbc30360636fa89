#include "sites/SiteDlg.h"

#include <QLineEdit>
#include <climits>

#include "res/Resources.h"
#include "res/resource.h"
#include "text/OutsideText.h"

CSiteDlg::CSiteDlg(QWidget* parent) : CDialog(IDD_SITE, parent) {}

CSiteDlg::~CSiteDlg() = default;

void CSiteDlg::DoDataExchange() {
    m_editAddress = Item<QLineEdit>(IDC_SITE_ADDRESS);
    m_editName = Item<QLineEdit>(IDC_SITE_NAME);
    // A line edit cuts its text at 32767 characters by default; a long name or address
    // read from the catalogue must come back unchanged.
    for (QLineEdit* edit : {m_editAddress, m_editName})
        if (edit) edit->setMaxLength(INT_MAX);
}

bool CSiteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    setWindowTitle(m_strTitle);
    if (m_editName) m_editName->setText(m_strName);
    if (m_editAddress) m_editAddress->setText(m_strAddress);
    if (m_editName) FocusAndSelect(m_editName);
    return true;
}

void CSiteDlg::OnOK() {
    // A deletion only confirms what is shown; whatever was typed does not count.
    if (m_nMode == 2) {
        EndDialog(IDOK);
        return;
    }
    // Control characters (pasted, or read from an old catalogue) never go into the catalogue.
    if (m_editName && OutsideText::HasControls(m_editName->text()))
        m_editName->setText(OutsideText::CleanName(m_editName->text()));
    if (m_editAddress && OutsideText::HasControls(m_editAddress->text()))
        m_editAddress->setText(OutsideText::CleanAddress(m_editAddress->text()));
    // The name is checked first; an empty field keeps the dialog open with the focus on it.
    if (!TakeTrimmed(m_editName, m_strName) || !TakeTrimmed(m_editAddress, m_strAddress)) return;
    EndDialog(IDOK);
}
