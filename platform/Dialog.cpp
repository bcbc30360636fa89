/*
 * Runs dialogs built from templates, modally through DoModal or as child pages through Create;
 * both build the controls once and then call OnInitDialog. Button clicks, Enter, Escape, the close
 * box and Qt's accept and reject lead to OnCommand, whose default goes on to OnOK or OnCancel and
 * so to EndDialog. EndDialog records the result and closes the window, but only during a modal
 * run. A process-wide queue of drivers can stand in for the user.
 */
#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <deque>

#include "platform/ModalWindows.h"
#include "res/resource.h"

namespace {

struct ModalSeam {
    std::deque<ModalDriver> drivers;
    bool cancelWithoutDriver = false;
    int runsWithoutDriver = 0;
};

ModalSeam& Seam() {
    static ModalSeam seam;
    return seam;
}

}  // namespace

void PushModalDriver(ModalDriver driver) { Seam().drivers.push_back(std::move(driver)); }
int PendingModalDrivers() { return int(Seam().drivers.size()); }
void ClearModalDrivers() { Seam().drivers.clear(); }
void SetModalWithoutDriverCancels(bool cancel) { Seam().cancelWithoutDriver = cancel; }
bool ModalWithoutDriverCancels() { return Seam().cancelWithoutDriver; }
int ModalRunsWithoutDriver() { return Seam().runsWithoutDriver; }

CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

CDialog::~CDialog() = default;

// Called from DoModal and Create, not from the constructor, because CreateControl and
// DoDataExchange are virtual and a derived class's versions cannot be reached while the base is
// being constructed. The flag keeps a second run from making controls and connections twice.
void CDialog::Build() {
    if (m_built) return;
    m_built = true;
    const DialogTemplate& tmpl = FindDialogTemplate(m_templateId);
    // Set before the controls are made, since their places are computed from this widget's font.
    setFont(DialogFont());
    if (tmpl.caption) setWindowTitle(LoadResString(tmpl.caption));
    BuildTemplateControls(this, tmpl, [this](const DialogItem& item, QWidget* host) {
        return CreateControl(item, host);
    });
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        bool ok = false;
        const int id = button->objectName().toInt(&ok);
        // A button without a numeric name has no command id and is left unconnected.
        if (!ok) continue;
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    }
    DoDataExchange();
}

QWidget* CDialog::CreateControl(const DialogItem&, QWidget*) { return nullptr; }

int CDialog::DoModal() {
    Build();
    m_ended = false;
    m_modal = true;
    m_modalResult = IDCANCEL;
    const DialogTemplate& tmpl = FindDialogTemplate(m_templateId);
    setFixedSize(MapDialogSize(tmpl.cx, tmpl.cy, font()));
    // A modal frame: caption, system menu and close box, neither minimised nor maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    MakeTransientForProgram(this);
    OnInitDialog();

    ModalSeam& seam = Seam();
    if (!seam.drivers.empty()) {
        ModalDriver driver = std::move(seam.drivers.front());
        // Taken off the queue before it runs, so that a dialog opened by the driver gets the next
        // one.
        seam.drivers.pop_front();
        show();
        driver(*this);
        hide();
    } else if (seam.cancelWithoutDriver) {
        ++seam.runsWithoutDriver;
    } else if (!m_ended) {
        // Skipped when OnInitDialog has already called EndDialog, as the result is then settled.
        exec();
    }
    m_modal = false;
    if (!m_ended) m_modalResult = IDCANCEL;
    return m_modalResult;
}

bool CDialog::Create(QWidget* parent) {
    setParent(parent, Qt::Widget);
    Build();
    const DialogTemplate& tmpl = FindDialogTemplate(m_templateId);
    resize(MapDialogSize(tmpl.cx, tmpl.cy, font()));
    OnInitDialog();
    return true;
}

void CDialog::EndDialog(int result) {
    if (!m_modal) return;  // a page of a form stays where it is
    m_ended = true;
    m_modalResult = result;
    done(result);
}

QWidget* CDialog::GetDlgItem(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CDialog::PressButton(int id) {
    // Without a button of this id the command is sent directly, so IDCANCEL works in a dialog that
    // has no such button. A disabled button ignores the click.
    if (auto* button = Item<QAbstractButton>(id))
        button->click();
    else
        OnCommand(id);
}

bool CDialog::OnInitDialog() { return true; }

bool CDialog::TakeTrimmed(QLineEdit* edit, QString& value) {
    // value is overwritten even when the text turns out empty.
    value = edit->text().trimmed();
    if (!value.isEmpty()) return true;
    edit->setFocus();
    return false;
}

void CDialog::FocusAndSelect(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnCommand(int id) {
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier; with Shift, Ctrl or Alt the key is left to
    // QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Escape) {
            OnCommand(IDCANCEL);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter presses the button that has the focus, else the default button, else OK.
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
                focused && focused->isVisible() && focused->isEnabled()) {
                focused->click();
                return;
            }
            for (QPushButton* button : findChildren<QPushButton*>()) {
                if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    return;
                }
            }
            OnCommand(IDOK);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CDialog::closeEvent(QCloseEvent* event) {
    if (m_modal && !m_ended) {
        OnCommand(IDCANCEL);
        // A derived OnCommand or OnCancel that does not end the dialog keeps the window open.
        if (!m_ended) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void CDialog::reject() {
    // Dismissal by Qt takes the same path as the Cancel button, so a derived OnCancel still has
    // its say. Once EndDialog has set m_ended, this does nothing.
    if (m_modal && !m_ended) OnCommand(IDCANCEL);
}

void CDialog::accept() {
    if (m_modal && !m_ended) OnCommand(IDOK);
}
