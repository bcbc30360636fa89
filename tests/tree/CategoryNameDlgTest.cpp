/*
 * Runs the name dialog in its three modes, 0 to add, 1 to modify and 2 to delete, and checks the
 * result code and the name left in m_strName. Title, mode and preset name are set before DoModal,
 * and a driver queued beforehand works the edit and the buttons while DoModal runs. In modes 0 and
 * 1 OK hands back the edit's text trimmed and refuses a blank one; in mode 2 the preset stays
 * whatever the edit holds. Cancelling leaves the preset alone in each mode.
 */
#include <QPushButton>
#include <QTest>

#include "tests/tree/TreeFixture.h"

namespace {

struct Outcome {
    int result = 0;
    QString name;
};

// Runs a dialog in a mode with a name preset; the driver does the rest.
Outcome RunDialog(int mode, const QString& preset, std::function<void(CCategoryNameDlg&)> drive) {
    // The driver keeps its own copy of drive. The cast is to a reference, so any other dialog
    // coming up here throws std::bad_cast instead of being driven by mistake.
    PushModalDriver([drive](CDialog& dialog) { drive(dynamic_cast<CCategoryNameDlg&>(dialog)); });
    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("修改频道");
    dlg.m_nMode = mode;
    dlg.m_strName = preset;
    const int result = dlg.DoModal();
    return {result, dlg.m_strName};
}

TEST(CategoryNameDlg, ShowsTitleNameAndIconWithFocusInTheEdit) {
    PushModalDriver([](CDialog& dialog) {
        auto& dlg = dynamic_cast<CCategoryNameDlg&>(dialog);
        EXPECT_EQ(dlg.windowTitle(), "删除栏目");
        EXPECT_EQ(dlg.m_editName->text(), "国内");
        EXPECT_EQ(dlg.m_editName, dlg.Item<QLineEdit>(IDC_CATEGORY_NAME));
        EXPECT_FALSE(dlg.windowIcon().isNull());
        // focusWidget() names the child that has the focus within the window, so the check holds
        // even if the window system has not activated the dialog.
        EXPECT_EQ(dlg.focusWidget(), dlg.m_editName);
        EXPECT_EQ(dlg.m_editName->selectedText(), "国内");  // typing replaces it
        dlg.PressButton(IDCANCEL);
    });
    CCategoryNameDlg dlg;
    dlg.m_strTitle = QStringLiteral("删除栏目");
    dlg.m_nMode = 2;
    dlg.m_strName = QStringLiteral("国内");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(CategoryNameDlg, OkTrimsBothEndsInAddAndModify) {
    // Long enough to show that neither the edit nor the dialog cuts a name short.
    const QString longName = QString(1000, QChar(u'名'));
    // Only the ends are trimmed, the full-width space U+3000 included; the space inside "新 名"
    // stays.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {"  新 名  ", "新 名"},
        {"\t名\n", "名"},
        {"\u3000全角空格\u3000", "全角空格"},
        {"it's 100% a_b", "it's 100% a_b"},
        {longName, longName},
    };
    for (int mode : {0, 1}) {
        for (const auto& c : cases) {
            const Outcome run = RunDialog(mode, "旧名", [&](CCategoryNameDlg& dlg) {
                dlg.m_editName->setText(c.typed);
                dlg.PressButton(IDOK);
            });
            EXPECT_EQ(run.result, IDOK) << mode;
            EXPECT_EQ(run.name, c.expected) << mode;
        }
    }
}

TEST(CategoryNameDlg, UnchangedNameIsAcceptedInModify) {
    const Outcome run = RunDialog(1, "工具", [](CCategoryNameDlg& dlg) { dlg.PressButton(IDOK); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.name, "工具");
}

TEST(CategoryNameDlg, EmptyNameKeepsTheDialogOpenSilentlyWithFocusInTheEdit) {
    MessageRecorder messages;
    for (int mode : {0, 1}) {
        for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
            const Outcome run = RunDialog(mode, "旧名", [&](CCategoryNameDlg& dlg) {
                dlg.m_editName->setText(blank);
                // The focus is moved away first, so finding it in the edit afterwards shows that
                // the refused OK put it back.
                dlg.Item<QPushButton>(IDCANCEL)->setFocus();
                dlg.PressButton(IDOK);
                EXPECT_FALSE(dlg.IsEnded());
                EXPECT_EQ(dlg.focusWidget(), dlg.m_editName);
                // Still usable: a real name now goes through.
                dlg.m_editName->setText(" 新名 ");
                dlg.PressButton(IDOK);
                EXPECT_TRUE(dlg.IsEnded());
            });
            EXPECT_EQ(run.result, IDOK);
            EXPECT_EQ(run.name, "新名");
        }
    }
    EXPECT_EQ(messages.Count(), 0);
}

// Neither rule of the other modes applies here: a blank edit does not keep the dialog open, and
// typed text does not replace the preset.
TEST(CategoryNameDlg, DeleteModeConfirmsWhateverTheEditHolds) {
    for (const QString& typed : {QString(), QStringLiteral("别的名字")}) {
        const Outcome run = RunDialog(2, "国内", [&](CCategoryNameDlg& dlg) {
            dlg.m_editName->setText(typed);
            dlg.PressButton(IDOK);
        });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.name, "国内");
    }
}

TEST(CategoryNameDlg, CancelEscapeAndCloseBoxLeaveTheNameAlone) {
    const std::function<void(CCategoryNameDlg&)> ways[] = {
        [](CCategoryNameDlg& dlg) { dlg.PressButton(IDCANCEL); },
        [](CCategoryNameDlg& dlg) { QTest::keyClick(dlg.m_editName, Qt::Key_Escape); },
        [](CCategoryNameDlg& dlg) { dlg.close(); },
    };
    for (int mode : {0, 1, 2}) {
        for (const auto& way : ways) {
            const Outcome run = RunDialog(mode, "旧名", [&](CCategoryNameDlg& dlg) {
                // The edit already differs from the preset when the dialog is left, so a name
                // copied out on anything but OK would show up as 新名.
                dlg.m_editName->setText("新名");
                way(dlg);
                EXPECT_TRUE(dlg.IsEnded());
            });
            EXPECT_EQ(run.result, IDCANCEL) << mode;
            EXPECT_EQ(run.name, "旧名") << mode;
        }
    }
}

TEST(CategoryNameDlg, EnterInTheEditIsOk) {
    const Outcome run = RunDialog(0, "", [](CCategoryNameDlg& dlg) {
        dlg.m_editName->setText(" 键入 ");
        // The key goes to the edit, not to the OK button, and the text is still trimmed on this
        // way out.
        QTest::keyClick(dlg.m_editName, Qt::Key_Return);
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.name, "键入");
}

}  // namespace
