#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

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
        box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QAbstractButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == no ? IDNO : IDYES;
    }
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
    return IDOK;
}
