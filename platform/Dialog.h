#pragma once

#include <QDialog>
#include <functional>

#include "platform/DialogTemplate.h"

class QAbstractButton;
class QLineEdit;

// A dialog built from a template, with the old platform's virtuals: OnInitDialog when it
// is set up, OnOK / OnCancel for its buttons, OnCommand for every button click, and
// DoModal returning IDOK or IDCANCEL. Pages create it modeless with Create.
class CDialog : public QDialog {
    Q_OBJECT

public:
    explicit CDialog(int templateId, QWidget* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; IDOK, IDCANCEL or the value given to EndDialog.
    virtual int DoModal();
    // Creates the dialog as a modeless child window of parent (a page of a form).
    bool Create(QWidget* parent);
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    int TemplateId() const { return m_templateId; }
    bool IsEnded() const { return m_ended; }
    int ModalResult() const { return m_modalResult; }

    // Clicks the button with this id as the user would (tests and keyboard handling).
    void PressButton(int id);

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // A click on a control of the dialog (button, radio); default: IDOK and IDCANCEL.
    virtual bool OnCommand(int id);
    virtual void DoDataExchange() {}
    // Reads an edit's text without white space at its ends into value; an empty result puts
    // the focus back on the edit and gives false (the field is refused without a message).
    static bool TakeTrimmed(QLineEdit* edit, QString& value);
    // Gives an edit the focus with its text selected, so that typing replaces it.
    static void FocusAndSelect(QLineEdit* edit);
    // Makes the template's custom controls.
    virtual QWidget* CreateControl(const DialogItem& item, QWidget* host);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    void Build();

    int m_templateId;
    bool m_built = false;
    bool m_ended = false;
    bool m_modal = false;
    int m_modalResult = 0;
};

// Tests run modal dialogs through drivers: the next DoModal hands its initialised dialog
// to the driver instead of waiting for the user; the driver types into the edits and
// presses buttons. A dialog the driver leaves open ends with IDCANCEL.
using ModalDriver = std::function<void(CDialog& dialog)>;
void PushModalDriver(ModalDriver driver);
int PendingModalDrivers();
void ClearModalDrivers();
// With no driver queued: true makes DoModal end at once with IDCANCEL instead of waiting
// (the UI tests turn this on, so that no test ever blocks on a window). Counts such runs.
void SetModalWithoutDriverCancels(bool cancel);
bool ModalWithoutDriverCancels();
int ModalRunsWithoutDriver();
