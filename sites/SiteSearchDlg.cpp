/*
 * Gathers a search text and two choices, which field to search and how to match, and sends them
 * out as a ready query through searchRequested; it does not run the search itself. The choices
 * live in m_nField and m_nMatch, and the radio buttons are set from these numbers after each
 * click.
 */
#include "sites/SiteSearchDlg.h"

#include <QLineEdit>
#include <QRadioButton>
#include <climits>

#include "res/resource.h"
#include "store/Catalogue.h"

CSiteSearchDlg::CSiteSearchDlg(QWidget* parent) : CResizableDialog(IDD_SITE_SEARCH, parent) {}

void CSiteSearchDlg::DoDataExchange() {
    m_editText = Item<QLineEdit>(IDC_SEARCH_TEXT);
    if (m_editText) m_editText->setMaxLength(INT_MAX);
}

// The choices are shown as the members hold them at this moment, so values set beforehand appear
// preselected.
bool CSiteSearchDlg::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    ShowFieldChoice(m_nField);
    ShowMatchChoice(m_nMatch);
    AddAnchor(IDC_SEARCH_GROUP, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_SEARCH_TEXT, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_SEARCH, TOP_RIGHT);
    return true;
}

bool CSiteSearchDlg::OnCommand(int id) {
    switch (id) {
        case IDC_SEARCH_BY_NAME:
        case IDC_SEARCH_BY_ADDRESS:
            // The number is stored first, then both buttons are redrawn from it, which clears the
            // one not clicked.
            m_nField = id == IDC_SEARCH_BY_ADDRESS ? 1 : 0;
            ShowFieldChoice(m_nField);
            return true;
        case IDC_MATCH_EXACT:
        case IDC_MATCH_CONTAINS:
            m_nMatch = id == IDC_MATCH_CONTAINS ? 1 : 0;
            ShowMatchChoice(m_nMatch);
            return true;
        case IDC_SEARCH:
            OnSearch();
            return true;
        default:
            return CResizableDialog::OnCommand(id);
    }
}

// Any number other than 1 shows the name choice, just as OnSearch treats it.
void CSiteSearchDlg::ShowFieldChoice(int n) {
    // Each radio button is a group of its own: the page keeps the pair exclusive.
    if (auto* byName = Item<QRadioButton>(IDC_SEARCH_BY_NAME)) byName->setChecked(n != 1);
    if (auto* byAddress = Item<QRadioButton>(IDC_SEARCH_BY_ADDRESS)) byAddress->setChecked(n == 1);
}

void CSiteSearchDlg::ShowMatchChoice(int n) {
    if (auto* exact = Item<QRadioButton>(IDC_MATCH_EXACT)) exact->setChecked(n != 1);
    if (auto* contains = Item<QRadioButton>(IDC_MATCH_CONTAINS)) contains->setChecked(n == 1);
}

// Spaces around the text are dropped, so " abc " searches for "abc". If nothing is left, no signal
// is sent and the focus returns to the field.
void CSiteSearchDlg::OnSearch() {
    if (!m_editText) return;
    const QString text = m_editText->text().trimmed();
    if (text.isEmpty()) {
        m_editText->setFocus();
        return;
    }
    emit searchRequested(Catalogue::SiteSearch(
        m_nField == 1 ? Catalogue::SearchField::Address : Catalogue::SearchField::Name,
        m_nMatch == 1 ? Catalogue::SearchMatch::Contains : Catalogue::SearchMatch::Exact, text));
}
