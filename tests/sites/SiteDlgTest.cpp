/*
 * Runs the site dialog modally and checks what each way of closing it leaves in its members.
 * DoModal returns only when the dialog has ended, so the test queues a driver first, which then
 * works the open dialog from inside. Most tests go through RunSiteDlg, which fills the members,
 * runs the dialog and copies out result, texts and focus. In modes 0 and 1 OK takes over the
 * trimmed edits, while mode 2 confirms a deletion and leaves the members alone.
 */
#include <QPushButton>
#include <QTest>

#include "tests/sites/SitesFixture.h"

namespace {

struct DlgRun {
    int result = 0;
    QString name;
    QString address;
    bool nameFocused = false;
    bool addressFocused = false;
};

// The driver captures run and drive by reference, which holds because both outlive DoModal. Texts
// are read from the members after DoModal, since those are what a caller of the dialog gets, not
// from the edits.
DlgRun RunSiteDlg(int mode, const QString& name, const QString& address,
                  std::function<void(CSiteDlg&)> drive) {
    DlgRun run;
    PushModalDriver([&](CDialog& dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog turns up, so a wrong
        // dialog cannot pass unnoticed.
        auto& dlg = dynamic_cast<CSiteDlg&>(dialog);
        drive(dlg);
        // Read after drive, so it shows where pressing the button put the focus.
        // QWidget::focusWidget() tells the dialog's own focus child and needs no active window.
        run.nameFocused = dlg.focusWidget() == dlg.m_editName;
        run.addressFocused = dlg.focusWidget() == dlg.m_editAddress;
    });
    CSiteDlg dlg;
    dlg.m_strTitle = QStringLiteral("修改网站");
    dlg.m_nMode = mode;
    dlg.m_strName = name;
    dlg.m_strAddress = address;
    run.result = dlg.DoModal();
    run.name = dlg.m_strName;
    run.address = dlg.m_strAddress;
    return run;
}

TEST(SiteDlg, ShowsCaptionFieldsAndIconFromTheTemplate) {
    PushModalDriver([](CDialog& dialog) {
        auto& dlg = dynamic_cast<CSiteDlg&>(dialog);
        EXPECT_EQ(dlg.TemplateId(), IDD_SITE);
        EXPECT_EQ(dlg.windowTitle(), "删除网站");
        EXPECT_EQ(dlg.m_editName, dlg.Item<QLineEdit>(IDC_SITE_NAME));
        EXPECT_EQ(dlg.m_editAddress, dlg.Item<QLineEdit>(IDC_SITE_ADDRESS));
        EXPECT_EQ(dlg.m_editName->text(), "新浪");
        EXPECT_EQ(dlg.m_editAddress->text(), "https://www.sina.com.cn/");
        EXPECT_FALSE(dlg.windowIcon().isNull());
        EXPECT_TRUE(dlg.Item<QPushButton>(IDOK)->isDefault());
        EXPECT_EQ(dlg.focusWidget(), dlg.m_editName);
        EXPECT_EQ(dlg.m_editName->selectedText(), "新浪");  // typing replaces it
        dlg.PressButton(IDCANCEL);
    });
    CSiteDlg dlg;
    dlg.m_strTitle = QStringLiteral("删除网站");
    dlg.m_nMode = 2;
    dlg.m_strName = QStringLiteral("新浪");
    dlg.m_strAddress = QStringLiteral("https://www.sina.com.cn/");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(SiteDlg, OkTrimsBothFieldsAndKeepsEverythingElseAsTyped) {
    // A QLineEdit holds 32767 characters unless its maximum is raised, so 40000 come back whole
    // only if the dialog raised it.
    const QString longText = QString(40000, QChar(u'长'));
    // Only the ends are trimmed: "  新 站  " keeps its inner space, and the ideographic space U+3000
    // counts as white space too.
    const struct {
        QString name, address, expectedName, expectedAddress;
    } cases[] = {
        {"  新 站  ", "\t www.example.com \n", "新 站", "www.example.com"},
        {"\u3000全角\u3000", "http://a.example/", "全角", "http://a.example/"},
        {R"(it's "100%" a_b)", "-h", R"(it's "100%" a_b)", "-h"},
        {"--help", "http://x.example/?q=1&r='2'", "--help", "http://x.example/?q=1&r='2'"},
        {longText, longText, longText, longText},
    };
    for (int mode : {0, 1}) {
        for (const auto& c : cases) {
            // The old values differ from each expected one, so a member that OK failed to write
            // shows up.
            const DlgRun run = RunSiteDlg(mode, "旧名", "旧址", [&](CSiteDlg& dlg) {
                dlg.m_editName->setText(c.name);
                dlg.m_editAddress->setText(c.address);
                dlg.PressButton(IDOK);
            });
            EXPECT_EQ(run.result, IDOK) << mode;
            EXPECT_EQ(run.name, c.expectedName) << mode;
            EXPECT_EQ(run.address, c.expectedAddress) << mode;
        }
    }
}

TEST(SiteDlg, EmptyFieldKeepsTheDialogOpenWithTheFocusOnItNameFirst) {
    MessageRecorder messages;
    const struct {
        QString name, address;
        bool nameFocused;
    } cases[] = {
        {"", "http://a.example/", true},
        {"   ", "http://a.example/", true},
        {"\t\n", "", true},  // both empty: the name is checked first
        {"名", "", false},
        {"名", "  \t ", false},
    };
    for (int mode : {0, 1}) {
        for (const auto& c : cases) {
            const DlgRun run = RunSiteDlg(mode, "旧名", "旧址", [&](CSiteDlg& dlg) {
                dlg.m_editName->setText(c.name);
                dlg.m_editAddress->setText(c.address);
                dlg.PressButton(IDOK);
                // Checked inside the driver, because by the time DoModal returns the dialog has
                // ended in any case.
                EXPECT_FALSE(dlg.IsEnded());
                EXPECT_TRUE(dlg.isVisible());
            });
            // The driver leaves the dialog open here, and the run is then expected to end as
            // cancelled, not as confirmed.
            EXPECT_EQ(run.result, IDCANCEL);
            EXPECT_EQ(run.nameFocused, c.nameFocused) << c.name.toStdString();
            EXPECT_EQ(run.addressFocused, !c.nameFocused) << c.address.toStdString();
        }
    }
    EXPECT_EQ(messages.Count(), 0);
}

TEST(SiteDlg, DeleteModeConfirmsAtOnceAndIgnoresTheEdits) {
    // The empty text would hold the dialog open in modes 0 and 1; here it must neither block OK
    // nor reach the members.
    for (const QString& typed : {QString(), QStringLiteral("改过的")}) {
        const DlgRun run = RunSiteDlg(2, "旧名", "http://old.example/", [&](CSiteDlg& dlg) {
            dlg.m_editName->setText(typed);
            dlg.m_editAddress->setText(typed);
            dlg.PressButton(IDOK);
        });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.name, "旧名");
        EXPECT_EQ(run.address, "http://old.example/");
    }
}

TEST(SiteDlg, CancelAndEscapeChangeNothing) {
    for (int mode : {0, 1, 2}) {
        const DlgRun cancel = RunSiteDlg(mode, "旧名", "旧址", [](CSiteDlg& dlg) {
            dlg.m_editName->setText("新名");
            dlg.PressButton(IDCANCEL);
        });
        EXPECT_EQ(cancel.result, IDCANCEL);
        EXPECT_EQ(cancel.name, "旧名");
        const DlgRun escape = RunSiteDlg(mode, "旧名", "旧址", [](CSiteDlg& dlg) {
            dlg.m_editAddress->setText("新址");
            // Sent to the dialog itself and not to a button, so this covers the key's own way to
            // IDCANCEL.
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(escape.result, IDCANCEL);
        EXPECT_EQ(escape.address, "旧址");
    }
}

}  // namespace
