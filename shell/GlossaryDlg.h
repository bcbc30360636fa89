#pragma once

#include "platform/Dialog.h"

// "名词介绍": what a channel and a section are; its one button "明白了" closes it.
class CGlossaryDlg : public CDialog {
    Q_OBJECT

public:
    explicit CGlossaryDlg(QWidget* parent = nullptr);
    ~CGlossaryDlg() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange() override {}
};
