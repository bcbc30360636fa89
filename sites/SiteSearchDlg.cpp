#include "sites/SiteSearchDlg.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <climits>

#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"

CSiteSearchDlg::CSiteSearchDlg(QWidget* parent) : CResizableDialog(IDD_SITE_SEARCH, parent) {}

void CSiteSearchDlg::DoDataExchange() {
    m_editText = Item<QLineEdit>(IDC_SEARCH_TEXT);
    if (m_editText) m_editText->setMaxLength(INT_MAX);
}

bool CSiteSearchDlg::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    GroupChoices();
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

void CSiteSearchDlg::GroupChoices() {
    auto* byName = Item<QRadioButton>(IDC_SEARCH_BY_NAME);
    auto* byAddress = Item<QRadioButton>(IDC_SEARCH_BY_ADDRESS);
    auto* exact = Item<QRadioButton>(IDC_MATCH_EXACT);
    auto* contains = Item<QRadioButton>(IDC_MATCH_CONTAINS);
    auto* group = Item<QGroupBox>(IDC_SEARCH_GROUP);
    if (!byName || !byAddress || !exact || !contains || !group) return;
    // Each pair lives in a box of its own, so that assistive technology hears two groups of
    // radio buttons: the field pair in the page's group box, the match pair in a box without
    // a frame, named by its choices.
    auto* matchBox = new QGroupBox(this);
    matchBox->setFlat(true);
    matchBox->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    matchBox->setAccessibleName(LoadResString(IDS_SITE_PLACE).arg(exact->text(), contains->text()));
    matchBox->setGeometry(exact->geometry().united(contains->geometry()));
    // Read after the field pair, as the eye reads the page.
    if (QWidget* search = GetDlgItem(IDC_SEARCH)) matchBox->stackUnder(search);
    matchBox->show();
    // The frame still lets the radio buttons in it take their clicks.
    group->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto move = [](QRadioButton* radio, QWidget* box) {
        const QRect at = radio->geometry();
        radio->setParent(box);
        radio->setGeometry(at.translated(-box->pos()));
        // The page keeps each pair exclusive; the buttons of a pair now say they are one.
        radio->setAutoExclusive(true);
        radio->show();
    };
    move(byName, group);
    move(byAddress, group);
    move(exact, matchBox);
    move(contains, matchBox);
    QWidget* previous = m_editText;
    for (QWidget* next :
         {static_cast<QWidget*>(byName), static_cast<QWidget*>(byAddress),
          static_cast<QWidget*>(exact), static_cast<QWidget*>(contains), GetDlgItem(IDC_SEARCH)}) {
        if (previous && next) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// Any number other than 1 shows the name choice, just as OnSearch treats it.
void CSiteSearchDlg::ShowFieldChoice(int n) {
    // The page keeps each pair exclusive.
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
