#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include "platform/ModalWindows.h"
#include "res/Strings.h"
#include "res/resource.h"

static MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }

namespace {

// A box is as narrow as its text, and a window manager cuts a title that does not fit
// beside its title-bar buttons ("数据库写入" over "写入失败"): the box keeps room for the
// whole title, in a bold face a little larger than its own, and for four buttons.
void KeepTitleReadable(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = QFontMetrics(titleFont).horizontalAdvance(title) + buttons + 32;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int AfxMessageBox(QWidget* owner, const QString& text, const QString& title, unsigned buttons) {
    if (Handler()) return Handler()(MessageRecord{owner, title, text, buttons});

    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, owner);
    MakeTransientForProgram(&box);
    KeepTitleReadable(box, title);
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
