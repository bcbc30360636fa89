#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "res/Strings.h"
#include "res/resource.h"

static MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }

int AfxMessageBox(QWidget* owner, const QString& text, const QString& title, unsigned buttons) {
    if (Handler()) return Handler()(MessageRecord{owner, title, text, buttons});

    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, owner);
    if (buttons == MB_YESNO) {
        box.addButton(LoadResString(IDS_BUTTON_YES), QMessageBox::YesRole);
        QAbstractButton* no = box.addButton(LoadResString(IDS_BUTTON_NO), QMessageBox::NoRole);
        box.setEscapeButton(no);
        box.exec();
        // Only a press of "是" says yes: a box ended any other way (the program told to
        // quit while it waits) must not confirm anything.
        return box.clickedButton() && box.clickedButton() != no ? IDYES : IDNO;
    }
    box.addButton(LoadResString(IDS_BUTTON_OK), QMessageBox::AcceptRole);
    box.exec();
    return IDOK;
}
