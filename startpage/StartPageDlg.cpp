/*
 * Shows the start page's address and state and lets the user change how it is served. The slots
 * write a setting or pass the choice to the StartPageHost, which does the serving; Refresh then
 * copies the host's address and state back into the widgets. The host's stateChanged signal leads
 * to Refresh as well, so a change that began outside the dialog shows up too. The check boxes are
 * read from the settings at construction and are not part of Refresh.
 */
#include "startpage/StartPageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "startpage/StartPageSettings.h"

namespace {}  // namespace

// The host is not owned. It must not be null, since Refresh reads it before the constructor ends,
// and it must live as long as the dialog.
CStartPageDlg::CStartPageDlg(StartPageHost* host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName(QStringLiteral("startPageDialog"));
    setWindowTitle(LoadResString(IDS_START_PAGE_DIALOG_TITLE));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(LoadResString(IDS_START_PAGE_ADDRESS_LABEL), this));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setReadOnly(true);
    m_address->setMinimumWidth(420);
    layout->addWidget(m_address);
    auto* actions = new QHBoxLayout;
    auto* copy = new QPushButton(LoadResString(IDS_START_PAGE_COPY_ADDRESS), this);
    copy->setObjectName(QStringLiteral("copyAddress"));
    auto* open = new QPushButton(LoadResString(IDS_START_PAGE_OPEN_IN_BROWSER), this);
    open->setObjectName(QStringLiteral("openInBrowser"));
    actions->addWidget(copy);
    actions->addWidget(open);
    actions->addStretch();
    layout->addLayout(actions);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // Label, field and button share one parent widget so that Refresh can show or hide them
    // together.
    m_portRow = new QWidget(this);
    m_portRow->setObjectName(QStringLiteral("portRow"));
    auto* portLayout = new QHBoxLayout(m_portRow);
    portLayout->setContentsMargins(0, 0, 0, 0);
    portLayout->addWidget(new QLabel(LoadResString(IDS_START_PAGE_PORT_LABEL), m_portRow));
    m_port = new QSpinBox(m_portRow);
    m_port->setObjectName(QStringLiteral("port"));
    // Ports below 1024 usually need special rights on Unix-like systems. The upper end keeps the
    // value within the quint16 that OnUsePort converts it to.
    m_port->setRange(1024, 65535);
    portLayout->addWidget(m_port);
    auto* usePort = new QPushButton(LoadResString(IDS_START_PAGE_USE_PORT), m_portRow);
    usePort->setObjectName(QStringLiteral("usePort"));
    portLayout->addWidget(usePort);
    portLayout->addStretch();
    layout->addWidget(m_portRow);

    m_enabled = new QCheckBox(LoadResString(IDS_START_PAGE_SERVE_WHILE_RUNNING), this);
    m_enabled->setObjectName(QStringLiteral("serveWhileRunning"));
    layout->addWidget(m_enabled);
    m_autostart = new QCheckBox(LoadResString(IDS_START_PAGE_SERVE_AT_LOGIN), this);
    m_autostart->setObjectName(QStringLiteral("serveAtLogin"));
    layout->addWidget(m_autostart);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);

    // The boxes are set before their signals are connected: setChecked emits toggled on a change,
    // and opening the dialog would otherwise write the settings and the autostart again.
    m_enabled->setChecked(startpage::Enabled());
    m_autostart->setChecked(startpage::AutostartInstalled());
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_address->text()); });
    connect(open, &QPushButton::clicked, this, [this] { LaunchBrowser(m_address->text()); });
    connect(m_enabled, &QCheckBox::toggled, this, &CStartPageDlg::OnEnabledToggled);
    connect(m_autostart, &QCheckBox::toggled, this, &CStartPageDlg::OnAutostartToggled);
    connect(usePort, &QPushButton::clicked, this, &CStartPageDlg::OnUsePort);
    // The Close button has the reject role, so it arrives here as rejected. Rejecting hides the
    // dialog without deleting it, and Open finds it again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_host, &StartPageHost::stateChanged, this, &CStartPageDlg::Refresh);
    Refresh();
}

// The dialog is looked up by type among the window's direct children, so the window, which must
// not be null, serves as its record. The host matters at the first call alone; an existing dialog
// keeps the one it was made with. It is refreshed here because address and port may have changed
// while it was hidden.
CStartPageDlg* CStartPageDlg::Open(StartPageHost* host, QWidget* window) {
    auto* dialog = window->findChild<CStartPageDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new CStartPageDlg(host, window);
    dialog->Refresh();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void CStartPageDlg::Refresh() {
    m_address->setText(m_host->Address());
    const StartPageHost::State state = m_host->CurrentState();
    const bool taken = state == StartPageHost::State::PortTaken;
    switch (state) {
        case StartPageHost::State::Serving:
            m_status->setText(LoadResString(IDS_START_PAGE_SERVING));
            break;
        case StartPageHost::State::ServedElsewhere:
            m_status->setText(LoadResString(IDS_START_PAGE_SERVED_ELSEWHERE));
            break;
        case StartPageHost::State::PortTaken:
            m_status->setText(LoadResString(IDS_START_PAGE_PORT_TAKEN).arg(startpage::Port()));
            break;
        case StartPageHost::State::Off:
            m_status->setText(LoadResString(IDS_START_PAGE_NOT_SERVING));
            break;
    }
    // The next port is suggested just when the row comes into view, 8081 for a taken 8080, so a
    // refresh while it is showing doesn't overwrite what the user typed. isVisibleTo asks about
    // the row itself, even if the dialog is not on screen yet. Past 65535 the field's range holds
    // the value back.
    if (taken && !m_portRow->isVisibleTo(this)) m_port->setValue(startpage::Port() + 1);
    m_portRow->setVisible(taken);
}

// The setting is saved first because Apply reads it from there.
void CStartPageDlg::OnEnabledToggled(bool on) {
    startpage::SetEnabled(on);
    m_host->Apply();
    Refresh();
}

void CStartPageDlg::OnAutostartToggled(bool on) {
    if (startpage::SetAutostart(on, QCoreApplication::applicationFilePath())) return;
    AfxMessageBox(this,
                  LoadResString(IDS_START_PAGE_AUTOSTART_FAILED).arg(startpage::AutostartPath()),
                  LoadResString(IDS_START_PAGE_DIALOG_TITLE), MB_OK);
    // Without the blocker, putting the box back would emit toggled and run this slot again, with
    // another attempt at the autostart. The box is set to what is really installed, not simply
    // flipped.
    const QSignalBlocker blocker(m_autostart);
    m_autostart->setChecked(startpage::AutostartInstalled());
}

// The refresh is needed even though stateChanged is connected: if the new port is taken as well,
// the state stays PortTaken and no signal comes, yet the address and the status text name another
// port.
void CStartPageDlg::OnUsePort() {
    m_host->UsePort(quint16(m_port->value()));
    Refresh();
}
