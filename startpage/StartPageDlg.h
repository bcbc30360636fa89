#pragma once

#include <QDialog>

#include "startpage/StartPageHost.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// 系统 > 浏览器起始页: the page's address with its copy and open buttons, whether the window
// serves it, whether the desktop serves it in the background from login, and, when another
// program holds the port, the choice of another one.
class CStartPageDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CStartPageDlg)

public:
    CStartPageDlg(StartPageHost* host, QWidget* parent = nullptr);

    // Shows the window's dialog (made once, kept while the window lives), without waiting.
    static CStartPageDlg* Open(StartPageHost* host, QWidget* window);

private:
    void Refresh();
    void OnEnabledToggled(bool on);
    void OnAutostartToggled(bool on);
    void OnUsePort();

    StartPageHost* m_host;
    QLineEdit* m_address;
    QLabel* m_status;
    QCheckBox* m_enabled;
    QCheckBox* m_autostart;
    QWidget* m_portRow;
    QSpinBox* m_port;
};
