#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the program goes through here: owner (or none), text, title,
// buttons (MB_OK or MB_YESNO), never an icon. Returns IDOK, IDYES or IDNO.
int AfxMessageBox(QWidget* owner, const QString& text, const QString& title, unsigned buttons);

struct MessageRecord {
    QWidget* owner = nullptr;
    QString title;
    QString text;
    unsigned buttons = 0;
};

// Tests replace the message box with a handler that records the message and answers.
using MessageHandler = std::function<int(const MessageRecord&)>;
void SetMessageHandler(MessageHandler handler);
