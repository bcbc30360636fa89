#pragma once

#include "platform/ResizableLayout.h"
#include "store/Query.h"

class QLineEdit;

// The search page, second tab of the form: finds sites by name or address, exactly or by a
// part of the text, and shows them in the site list.
class CSiteSearchDlg : public CResizableDialog {
    Q_OBJECT

public:
    explicit CSiteSearchDlg(QWidget* parent = nullptr);

    void OnSearch();

    int m_nField = 0;  // 0 site name, 1 address
    int m_nMatch = 1;  // 0 exact, 1 contains
    QLineEdit* m_editText = nullptr;

signals:
    // The sites found are to be shown.
    void searchRequested(const Query& query);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void GroupChoices();
    void ShowFieldChoice(int n);
    void ShowMatchChoice(int n);
};
