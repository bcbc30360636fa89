// Dialogs from templates: dialog units, controls by id, the modal run and its keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/ModalWindows.h"
#include "res/resource.h"

TEST(DialogTemplate, DialogUnitsFollowTheFont) {
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 9);
    const QSize base = DialogBaseUnits(font);
    ASSERT_GT(base.width(), 0);
    EXPECT_EQ(base.height(), QFontMetrics(font).height());
    // x px = x * width / 4, y px = y * height / 8, edges rounded down independently.
    EXPECT_EQ(MapDialogRect(QRect(8, 16, 4, 8), font),
              QRect(2 * base.width(), 2 * base.height(), base.width(), base.height()));
    EXPECT_EQ(MapDialogSize(211, 71, font), QSize(211 * base.width() / 4, 71 * base.height() / 8));
}

TEST(DialogTemplate, OneInstalledFaceDrawsChineseAndLatin) {
    const QFont font = DialogFont();
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(font.families().isEmpty());
    for (const QString& family : font.families())
        EXPECT_TRUE(installed.contains(family)) << family.toStdString();
    // A name of both scripts and an address are drawn in the first face, Latin included.
    for (const QString& text :
         {QStringLiteral("Xfce 轻量桌面"), QStringLiteral("https://www.example.com/")}) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            EXPECT_EQ(run.rawFont().familyName(), font.families().first()) << text.toStdString();
    }
}

TEST(Dialog, ModalRunWithDriverButtonsAndKeys) {
    // The glossary template: labels, a default IDCANCEL button, a frame.
    struct Case {
        const char* how;
        int result;
    };
    const Case cases[] = {{"button", IDCANCEL}, {"esc", IDCANCEL}, {"enter", IDCANCEL},
                          {"close", IDCANCEL},  {"end", 42},       {"nothing", IDCANCEL}};
    ClearModalDrivers();
    for (const Case& c : cases) {
        CDialog dialog(IDD_GLOSSARY);
        const std::string how = c.how;
        PushModalDriver([&](CDialog& d) {
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.windowTitle(), "名词介绍");
            EXPECT_EQ(d.size(), MapDialogSize(211, 71, d.font()));
            auto* button = d.Item<QPushButton>(IDCANCEL);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), MapDialogRect(QRect(153, 27, 50, 14), d.font()));
            if (how == "button") QTest::mouseClick(button, Qt::LeftButton);
            if (how == "esc") QTest::keyClick(&d, Qt::Key_Escape);
            if (how == "enter") QTest::keyClick(&d, Qt::Key_Return);  // the default button
            if (how == "close") d.close();
            if (how == "end") d.EndDialog(42);
            if (how != "nothing") {
                EXPECT_TRUE(d.IsEnded()) << how;
            }
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << how;
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(PendingModalDrivers(), 0);

    // No driver: the test main has DoModal end at once.
    const int before = ModalRunsWithoutDriver();
    CDialog dialog(IDD_ABOUTBOX);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ModalRunsWithoutDriver(), before + 1);
}

// Enter presses the focused button, and the default button when the focus is elsewhere.
TEST(Dialog, EnterPressesTheFocusedButtonElseTheDefault) {
    const struct {
        int focused;
        int result;
    } cases[] = {{IDCANCEL, IDCANCEL}, {IDC_CATEGORY_NAME, IDOK}, {IDOK, IDOK}};
    for (const auto& c : cases) {
        CDialog dialog(IDD_CATEGORY_NAME);
        PushModalDriver([&](CDialog& d) {
            QWidget* focus = d.GetDlgItem(c.focused);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.focused;
    }
}

TEST(Dialog, PageDialogStaysOpenAndFindsItsControls) {
    QWidget host;
    CDialog page(IDD_CATEGORY_NAME);
    ASSERT_TRUE(page.Create(&host));
    EXPECT_EQ(page.parentWidget(), &host);
    EXPECT_NE(page.Item<QLineEdit>(IDC_CATEGORY_NAME), nullptr);
    EXPECT_EQ(page.GetDlgItem(12345), nullptr);
    // A page is not ended by its buttons.
    page.PressButton(IDOK);
    page.EndDialog(IDOK);
    EXPECT_FALSE(page.IsEnded());
    // Static items without an id are there but nameless.
    int labels = 0;
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text() == "名称:") ++labels;
    EXPECT_EQ(labels, 1);
}

TEST(MessageBox, HandlerSeesOwnerTitleTextAndButtons) {
    QWidget owner;
    std::vector<MessageRecord> seen;
    SetMessageHandler([&](const MessageRecord& record) {
        seen.push_back(record);
        return record.buttons == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(AfxMessageBox(&owner, "请选择栏目", "删除栏目", MB_OK), IDOK);
    EXPECT_EQ(AfxMessageBox(nullptr, "确定?", "删除", MB_YESNO), IDNO);
    SetMessageHandler({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].owner, &owner);
    EXPECT_EQ(seen[0].title, "删除栏目");
    EXPECT_EQ(seen[0].text, "请选择栏目");
    EXPECT_EQ(seen[1].owner, nullptr);
    EXPECT_EQ(seen[1].buttons, MB_YESNO);
}

TEST(MessageBox, OnlyPressingYesConfirms) {
    // The real box, answered from the event loop: by its buttons, by Esc, or ended without
    // any button (as when the program is told to quit while it waits).
    struct Case {
        const char* how;
        int result;
    };
    const Case cases[] = {{"yes", IDYES}, {"no", IDNO}, {"esc", IDNO}, {"ended", IDNO}};
    SetMessageHandler({});
    for (const Case& c : cases) {
        const std::string how = c.how;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            answer.stop();
            EXPECT_TRUE(box->icon() == QMessageBox::NoIcon);
            for (QAbstractButton* button : box->buttons()) {
                if ((how == "yes" && button->text() == "是(&Y)") ||
                    (how == "no" && button->text() == "否(&N)"))
                    button->click();
            }
            if (how == "esc") QTest::keyClick(box, Qt::Key_Escape);
            if (how == "ended") box->done(0);
        });
        answer.start();
        EXPECT_EQ(AfxMessageBox(nullptr, "确定删除?", "删除频道", MB_YESNO), c.result) << how;
    }
}

TEST(ModalReturn, MinimizedModalDialogComesBackWhenTheWindowItBlocksIsActivated) {
    InstallModalReturn();
    QMainWindow main;
    main.show();
    QDialog dialog;
    MakeTransientForProgram(&dialog);
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    dialog.showMinimized();
    ASSERT_TRUE(dialog.isMinimized());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&main, &activate);
    EXPECT_FALSE(dialog.isMinimized());
    EXPECT_TRUE(dialog.isVisible());

    // A dialog that is not modal may stay minimized.
    dialog.hide();
    dialog.setWindowModality(Qt::NonModal);
    dialog.showMinimized();
    QApplication::sendEvent(&main, &activate);
    EXPECT_TRUE(dialog.isMinimized());
    UninstallModalReturn();
}

TEST(DialogTemplate, GroupBoxCaptionSitsOnTheFrameTopEdge) {
    QWidget host;
    host.setFont(DialogFont());
    BuildTemplateControls(&host, FindDialogTemplate(IDD_SITE_SEARCH));
    auto* group = host.findChild<QGroupBox*>(QString::number(IDC_SEARCH_GROUP));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "网址搜索");
    host.resize(group->geometry().bottomRight().x() + 10, group->geometry().bottom() + 10);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // Controls are the host's children, so the group's own picture holds only its frame and
    // caption. Right of the caption a column meets the frame's top line first.
    const QImage image = group->grab().toImage();
    const int w = image.width();
    const QRgb background = image.pixel(w * 3 / 4, 0);
    int line = 0;
    while (line < image.height() && image.pixel(w * 3 / 4, line) == background) ++line;
    ASSERT_GT(line, 0) << "the line starts below the control's top, where the caption begins";
    ASSERT_LT(line, image.height() / 2);

    // The caption's ink (left half, clear of the left border) lies above and below that line.
    auto inkInRows = [&](int from, int to) {
        int ink = 0;
        for (int y = qMax(0, from); y < qMin(image.height(), to); ++y)
            for (int x = 4; x < w / 2; ++x) ink += image.pixel(x, y) != background;
        return ink;
    };
    const int height = QFontMetrics(group->font()).height();
    EXPECT_GT(inkInRows(0, line), 0) << "caption reaches above the frame's top line";
    EXPECT_GT(inkInRows(line + 1, line + height), 0) << "caption reaches below the top line";
    // The line breaks for the caption instead of running through it.
    EXPECT_LT(inkInRows(line, line + 1), w / 2 - 4);
}
