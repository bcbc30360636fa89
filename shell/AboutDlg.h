#pragma once

#include "platform/Dialog.h"

// "关于 Velqora V5.0": the application icon, a welcome line and the maker's three lines.
class CAboutDlg : public CDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

protected:
    void DoDataExchange() override {}
};
