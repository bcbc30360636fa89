#pragma once

#include "platform/Dialog.h"

class QLineEdit;

// Asks for the name of a channel or section (modes 0 add, 1 modify), or shows it as the one
// confirmation of a deletion (mode 2).
class CCategoryNameDlg : public CDialog {
    Q_OBJECT

public:
    explicit CCategoryNameDlg(QWidget* parent = nullptr);

    int m_nMode = 0;
    QString m_strTitle;
    QString m_strName;
    QLineEdit* m_editName = nullptr;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
};
