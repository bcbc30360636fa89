// The start page from the window: the menu item, its dialog, the settings and the autostart
// entry, and the port held by another program.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>

#include "model/Settings.h"
#include "res/resource.h"
#include "startpage/StartPageContent.h"
#include "startpage/StartPageDlg.h"
#include "startpage/StartPageSettings.h"
#include "tests/shell/ShellFixture.h"
#include "tests/startpage/HttpExchange.h"
#include "tests/support/Wait.h"

namespace {

// Listening on port 0 lets the system choose a free port. The probe closes on return, so the
// number can be listened on again but is not reserved.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The members are built before SetUp runs, so the window is already open when the settings below
// are written. A test that needs a setting in place at opening has to build its own FrameOn, as
// StartPageWindowStart does.
class StartPageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        startpage::SetEnabled(false);
        startpage::SetPort(FreePort());
        // The autostart entry is written under this directory, so the test leaves the user's own
        // autostart entries alone.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
    void TearDown() override {
        // The settings are saved ones, so the page is switched off again for whatever test comes
        // next.
        startpage::SetEnabled(false);
        qunsetenv("XDG_CONFIG_HOME");
    }

    CStartPageDlg* OpenDialog() {
        f.frame.CommandAction(ID_START_PAGE)->trigger();
        QCoreApplication::processEvents();  // the command runs from the event loop
        // Null when no dialog came up. The dialog is a child of the frame, so callers do not
        // delete it.
        return f.frame.findChild<CStartPageDlg*>();
    }
    template <class T>
    static T* Item(CStartPageDlg* dialog, const char* name) {
        // Finds a widget by its object name; the result is null when no widget of type T bears
        // that name.
        return dialog->findChild<T*>(QString::fromUtf8(name));
    }
    // Port and token are read anew at each call, so a request follows a port just chosen in the
    // dialog.
    HttpReply Get(const QByteArray& rest) {
        const quint16 port = startpage::Port();
        return ExchangeServed(port,
                              Request(port, '/' + startpage::Token().toLatin1() + '/' + rest));
    }

    // Declared before the window, so the directory is removed after the window is gone.
    QTemporaryDir config;
    FrameOn<> f;
};

TEST_F(StartPageWindow, TheDialogTurnsThePageOnAndOffAndItsLinksCountInTheWindowsCatalogue) {
    ASSERT_TRUE(f.loaded);
    CStartPageDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Item<QLineEdit>(dialog, "address")->text(),
              startpage::PageAddress(startpage::Port(), startpage::Token()));
    for (const char* button : {"copyAddress", "openInBrowser"})
        EXPECT_NE(Item<QPushButton>(dialog, button), nullptr);
    EXPECT_EQ(Item<QPushButton>(dialog, "copyAddress")->text(), QStringLiteral("复制地址(&C)"));
    EXPECT_EQ(Item<QPushButton>(dialog, "openInBrowser")->text(),
              QStringLiteral("在浏览器中打开(&O)"));
    QCheckBox* serve = Item<QCheckBox>(dialog, "serveWhileRunning");
    EXPECT_EQ(serve->text(), QStringLiteral("程序运行时提供起始页"));
    EXPECT_FALSE(serve->isChecked());
    // The address is already shown, but nothing answers on it until the box is ticked.
    EXPECT_FALSE(Get("").answered);

    // click() acts as the user's click does. The setting, the label and the server are checked
    // right after it, with no turn of the event loop between.
    serve->click();
    EXPECT_TRUE(startpage::Enabled());
    EXPECT_EQ(Item<QLabel>(dialog, "status")->text(), QStringLiteral("起始页正在提供。"));
    const HttpReply page = Get("");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("新浪"));
    const qint64 row =
        f.catalogue.Scalar(QStringLiteral("SELECT rowid FROM \"网址大全\"")).toLongLong();
    EXPECT_EQ(Get(startpage::GoLink(row, u"https://www.sina.com.cn/").toUtf8()).status, 302);
    // The count is read from the window's own catalogue, so 13 shows that the served link wrote
    // there.
    EXPECT_EQ(f.catalogue.Scalar(QStringLiteral("SELECT \"点击率\" FROM \"网址大全\"")),
              QStringLiteral("13"));

    serve->click();
    EXPECT_FALSE(startpage::Enabled());
    EXPECT_FALSE(Get("").answered);
    EXPECT_TRUE(f.messages.Texts().isEmpty()) << f.messages.Texts().join('\n').toStdString();
}

TEST_F(StartPageWindow, APortHeldByAnotherProgramIsSaidAndAnotherOneChosenIsSaved) {
    ASSERT_TRUE(f.loaded);
    // Listens until the end of the test, so the port stays taken while the dialog tries it.
    QTcpServer other;  // answers nothing, as a program that is no page server of ours
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    startpage::SetPort(other.serverPort());
    CStartPageDlg* dialog = OpenDialog();
    Item<QCheckBox>(dialog, "serveWhileRunning")->click();
    EXPECT_EQ(
        Item<QLabel>(dialog, "status")->text(),
        QStringLiteral(
            "端口 %1 已被另一个程序占用。请选择另一个端口；浏览器中保存的起始页地址也要随之修改。")
            .arg(other.serverPort()));
    EXPECT_TRUE(Item<QWidget>(dialog, "portRow")->isVisible());
    // The saved port stays until the user chooses another.
    EXPECT_EQ(startpage::Port(), other.serverPort());

    // The other program still holds its port, so the system gives a different one here.
    const quint16 free = FreePort();
    Item<QSpinBox>(dialog, "port")->setValue(free);
    Item<QPushButton>(dialog, "usePort")->click();
    EXPECT_EQ(startpage::Port(), free);
    EXPECT_FALSE(Item<QWidget>(dialog, "portRow")->isVisible());
    EXPECT_TRUE(
        Item<QLineEdit>(dialog, "address")->text().contains(QStringLiteral(":%1/").arg(free)));
    // The box is not clicked a second time: choosing a free port is enough for the page to be
    // served.
    EXPECT_EQ(Get("").status, 200);
}

TEST_F(StartPageWindow, TheLoginCheckboxWritesAndRemovesTheAutostartEntry) {
    ASSERT_TRUE(f.loaded);
    CStartPageDlg* dialog = OpenDialog();
    QCheckBox* login = Item<QCheckBox>(dialog, "serveAtLogin");
    EXPECT_EQ(login->text(), QStringLiteral("登录桌面时在后台提供起始页"));
    const QString entry =
        config.path() + QStringLiteral("/autostart/example.velqora.Velqora-startpage.desktop");
    EXPECT_EQ(startpage::AutostartPath(), entry);
    // The first click writes the entry and the second, below, removes it.
    login->click();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    // The newlines on both sides make this match a whole line. The quotes keep a program path with
    // spaces in it one argument.
    EXPECT_TRUE(text.contains(
        QStringLiteral("\nExec=\"%1\" --serve\n").arg(QCoreApplication::applicationFilePath())))
        << text.toStdString();
    login->click();
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(StartPageWindowStart, AWindowOpenedWithTheSettingOnServesItsPageUntilItCloses) {
    const quint16 port = FreePort();
    startpage::SetPort(port);
    startpage::SetEnabled(true);
    // Built once, so the same bytes are sent while the window is open and after it has closed.
    const QByteArray page = Request(port, '/' + startpage::Token().toLatin1() + '/');
    {
        // The settings are in place before the window is built, and the block ends its life before
        // the last request.
        FrameOn<> f;
        ASSERT_TRUE(f.loaded);
        const HttpReply reply = ExchangeServed(port, page);
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.body.contains("新浪"));
    }
    EXPECT_FALSE(ExchangeServed(port, page).answered);
    startpage::SetEnabled(false);
}

TEST(StartPageSettings, TheTokenIsMadeOnceFrom128RandomBitsInAPrivateSettingsFile) {
    QSettings s = settings::Open();
    s.remove(QString::fromUtf8(startpage::kTokenKey));
    // sync() writes the change to the file at once instead of leaving it to the event loop.
    s.sync();
    const QString token = startpage::Token();
    // 32 hexadecimal digits of 4 bits each make the 128 bits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(token).hasMatch())
        << token.toStdString();
    EXPECT_EQ(startpage::Token(), token);
    const QFileDevice::Permissions mode = QFile::permissions(s.fileName());
    EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A file of mode 0600 passes; 0640 fails because the group could read the token.
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    s.remove(QString::fromUtf8(startpage::kTokenKey));
    s.sync();
    // With the saved value gone a new token is made, and two random ones of 128 bits do not in
    // practice coincide.
    EXPECT_NE(startpage::Token(), token);
    // A damaged value is replaced rather than served.
    s.setValue(QString::fromUtf8(startpage::kTokenKey), QStringLiteral("../x"));
    s.sync();
    // The damaged value has 4 characters, so a length of 32 shows that it was replaced.
    EXPECT_EQ(startpage::Token().size(), 32);
    // A port picked afresh at each read would fail here.
    EXPECT_EQ(startpage::Port(), startpage::Port());
}

}  // namespace
