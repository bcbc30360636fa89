#pragma once

#include "platform/Dialog.h"

class QLineEdit;

// Asks for a site's name and address (modes 0 add, 1 modify) or shows them as the one
// confirmation of a deletion (mode 2).
class CSiteDlg : public CDialog {
    Q_OBJECT

public:
    explicit CSiteDlg(QWidget* parent = nullptr);
    ~CSiteDlg() override;

    int m_nMode = 0;
    QString m_strTitle;
    QString m_strName;
    QString m_strAddress;
    QLineEdit* m_editAddress = nullptr;
    QLineEdit* m_editName = nullptr;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
};
