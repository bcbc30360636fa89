// Start-up and shutdown of the application, and its two small dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "model/Settings.h"
#include "platform/Dialog.h"
#include "platform/MenuKit.h"
#include "res/resource.h"
#include "shell/LinvexApp.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "store/AdoDatabase.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedHome.h"

namespace {

// LINVEX_HOME names the program folder for one test.
struct HomeFolder : ScopedVariable {
    explicit HomeFolder(const QString& folder) : ScopedVariable("LINVEX_HOME", folder) {}
};

// A program folder holding a copy of a catalogue, at a path below a temporary folder.
struct ProgramFolderAt {
    // The path may have several levels, such as 我的网址/程序, and mkpath creates them all. folder ends
    // in a slash because the first test compares it exactly with the frame's m_strAppDir. The copy
    // is checked with EXPECT because a fatal gtest ASSERT returns from its function, which a
    // constructor does not allow.
    explicit ProgramFolderAt(const QString& below) {
        folder = temp.path() + QLatin1Char('/') + below + QLatin1Char('/');
        QDir().mkpath(folder + QStringLiteral("Database"));
        EXPECT_TRUE(QFile::copy(source.Path(), folder + QStringLiteral("Database/LinvexDB.mdb")));
    }
    // The members are built in this order before the constructor body runs, so the source
    // catalogue and the temporary folder exist when the copy is made.
    TempCatalogue source{QString::fromUtf8(kShellCatalogue)};
    QTemporaryDir temp;
    QString folder;
};

// Labels at any depth are searched, and those without text are skipped, so a caller that counts
// the result counts only labels with words.
QStringList LabelTexts(const QWidget& dialog) {
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.append(label->text());
    return texts;
}

}  // namespace

TEST(Application, StartsMaximizedWithTitleOnItsCatalogue) {
    // The folder's path is in Chinese in the second case.
    for (const char* below : {"plain", "我的网址/程序"}) {
        ProgramFolderAt home(QString::fromUtf8(below));
        // Set before the application is created, so that start-up finds this folder.
        HomeFolder env(home.folder);
        MessageRecorder messages;
        // Taken before the application exists: the count must be one higher while it runs and back
        // at this value once it is gone.
        const int installs = MenuKit::InstallCount();
        {
            // The inner scope destroys the application before the last two checks, so messages
            // shown during its destruction are counted too.
            CLinvexApp app;
            ASSERT_TRUE(app.InitInstance()) << below;
            CMainFrame* frame = app.MainFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->windowTitle(), "Velqora V5.0");
            // Qt's own dialogs speak the program's language.
            EXPECT_EQ(QLocale().name(), "zh_CN");
            EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(app.ShouldRun());
            EXPECT_EQ(frame->m_strAppDir, home.folder);
            ASSERT_TRUE(frame->m_pStore->IsConnected()) << below;
            // Canonical paths are compared, so a symbolic link in the temporary path or another
            // spelling of it does not matter.
            EXPECT_EQ(QFileInfo(frame->m_pStore->DatabasePath()).canonicalFilePath(),
                      QFileInfo(home.folder + "Database/LinvexDB.mdb").canonicalFilePath());
            ASSERT_NE(frame->GetActiveView(), nullptr);
            EXPECT_EQ(frame->GetActiveView()->m_pStore, frame->m_pStore);
            EXPECT_EQ(MenuKit::InstallCount(), installs + 1);
            EXPECT_EQ(AfxGetApp(), &app);
            EXPECT_EQ(app.ExitInstance(), 0);
        }
        EXPECT_EQ(MenuKit::InstallCount(), installs);
        EXPECT_EQ(messages.Count(), 0) << messages.Texts().join('\n').toStdString();
    }
}

// A missing catalogue does not fail start-up: InitInstance still returns true and the window is
// shown, with a store that is not connected.
TEST(Application, WithoutItsCatalogueRunsEmptyAndSaysSoOnce) {
    QTemporaryDir empty;
    HomeFolder env(empty.path());
    MessageRecorder messages;
    CLinvexApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    EXPECT_FALSE(frame->m_pStore->IsConnected());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "Velqora V5.0");

    // This has to be fatal, since first() must not be called on an empty list.
    ASSERT_EQ(messages.Count(), 1);
    const MessageRecord& told = messages.Messages().first();
    EXPECT_EQ(told.owner, nullptr);
    EXPECT_EQ(told.buttons, MB_OK);
    EXPECT_EQ(told.title, "Linvex");
    EXPECT_TRUE(told.text.startsWith("无法打开数据库文件")) << told.text.toStdString();
    // The home folder is given here without a closing slash, and the path in the message still has
    // exactly one before Database.
    EXPECT_TRUE(told.text.contains(empty.path() + "/Database/LinvexDB.mdb"));

    // Commands on the empty catalogue end quietly, and so does closing.
    frame->CommandAction(ID_ADD_CHANNEL)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    frame->CommandAction(ID_APP_EXIT)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(app.ExitInstance(), 0);
    // Still the single message from start-up: neither the add command nor closing added another.
    EXPECT_EQ(messages.Count(), 1);
}

TEST(Application, AServerThatCannotBeReachedIsNamedNotAFile) {
    QTemporaryDir empty, nowhere;  // nowhere: a socket folder with no server in it
    HomeFolder env(empty.path());
    // The choice of source and its registration below use the same name, and both must be in place
    // before InitInstance opens the store.
    settings::Open().setValue(settings::kDataSourceKey, "Unreachable");
    RegisterServerSource("Unreachable", {nowhere.path(), "linvex_gone", {}, {}});
    MessageRecorder messages;
    {
        CLinvexApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_FALSE(app.MainFrame()->m_pStore->IsConnected());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    ASSERT_EQ(messages.Count(), 1);
    const QString told = messages.Messages().first().text;
    // The text must start with the socket folder and the database name, followed by a blank line;
    // whatever comes after that is not compared.
    EXPECT_TRUE(told.startsWith(
        QString("无法连接到数据库服务器 %1（数据库 linvex_gone）\n\n").arg(nowhere.path())))
        << told.toStdString();
    EXPECT_FALSE(told.contains("LinvexDB.mdb"));
    // Settings are stored outside the application object, so the choice and the source's own entry
    // are both taken out again.
    settings::Open().remove(settings::kDataSourceKey);
    settings::Open().remove("DataSources/Unreachable");
}

// Handlers on the destroyed signals of the view and the frame record what still exists at each
// moment, and the flags are checked after ExitInstance returns.
TEST(Application, ShutdownDestroysTheViewBeforeTheStore) {
    ProgramFolderAt home(QStringLiteral("order"));
    HomeFolder env(home.folder);
    MessageRecorder messages;
    CLinvexApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    CLinvexView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);

    // All three start false, so a view or frame that is never destroyed fails the checks as well.
    bool storeAliveWhenViewWent = false;
    bool frameAliveWhenViewWent = false;
    bool frameGone = false;
    // The signal is sent while the view is being destroyed, so the handler sees the store as it is
    // at that moment. It reads through the frame, which therefore has to outlive the view.
    QObject::connect(view, &QObject::destroyed, [&] {
        storeAliveWhenViewWent = frame->m_pStore && frame->m_pStore->IsConnected();
        frameAliveWhenViewWent = !frameGone;
    });
    QObject::connect(frame, &QObject::destroyed, [&] { frameGone = true; });
    // Counted while the application runs, so shutdown must bring it down by one. The second
    // ExitInstance must leave it there and not take off another.
    const int installs = MenuKit::InstallCount();

    app.ExitInstance();
    EXPECT_TRUE(storeAliveWhenViewWent);
    EXPECT_TRUE(frameAliveWhenViewWent);
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(MenuKit::InstallCount(), installs - 1);
    EXPECT_EQ(app.ExitInstance(), 0);  // a second time changes nothing
    EXPECT_EQ(MenuKit::InstallCount(), installs - 1);
}

namespace {

// One row of the table below: the command that opens a dialog and what the dialog must show.
struct SmallDialog {
    int command;
    QString caption;
    QStringList texts;  // among the dialog's texts
    // The control's ID, which is also the modal result expected when it is pressed.
    int button;
    QString buttonText;
};

}  // namespace

// Each dialog is opened twice, once closed by its button and once by Esc. A driver queued
// beforehand does the checking and the closing from inside the modal dialog.
TEST(Application, AboutAndGlossaryCloseWithTheirButtonAndWithEsc) {
    ProgramFolderAt home(QStringLiteral("dialogs"));
    HomeFolder env(home.folder);
    MessageRecorder messages;
    CLinvexApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    // Starts from an empty queue, so the count of pending drivers at the end covers only those
    // pushed here.
    ClearModalDrivers();

    const SmallDialog dialogs[] = {
        {ID_APP_ABOUT, "关于 Velqora V5.0", {"欢迎使用!"}, IDOK, "确定"},
        {ID_GLOSSARY,
         "名词介绍",
         {"频道: 一级分类叫频道", "栏目: 二级分类叫栏目",
          "一个频道下可以有多个栏目,一个栏目下可以有多个网站."},
         IDCANCEL,
         "明白了"},
    };
    for (const SmallDialog& d : dialogs) {
        for (bool esc : {false, true}) {
            // The checks sit inside the driver, so without this flag a dialog that never opened
            // would pass unnoticed.
            bool ran = false;
            // Pushed before the command is triggered, because a modal dialog holds up the caller
            // until it ends. The captured locals are still alive, as the command is run within the
            // same pass of the loop.
            PushModalDriver([&](CDialog& dialog) {
                ran = true;
                EXPECT_EQ(dialog.windowTitle(), d.caption);
                EXPECT_EQ(dialog.parentWidget(), nullptr);
                const QStringList texts = LabelTexts(dialog);
                for (const QString& text : d.texts)
                    EXPECT_TRUE(texts.contains(text)) << text.toStdString();
                auto* button = dialog.Item<QPushButton>(d.button);
                // Fatal because the pointer is used next; it leaves only the lambda, not the whole
                // test.
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), d.buttonText);
                EXPECT_TRUE(button->isDefault());
                // Every text is whole, inside the dialog and clear of the button.
                for (QLabel* label : dialog.findChildren<QLabel*>()) {
                    const std::string text = label->text().toStdString();
                    EXPECT_TRUE(dialog.rect().contains(label->geometry())) << text;
                    EXPECT_FALSE(label->geometry().intersects(button->geometry())) << text;
                    // A wrapping label can be cut off at the bottom, so the height its text needs
                    // at the current width is compared. A single-line label can be cut off at the
                    // side, so its width is compared.
                    if (label->wordWrap())
                        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text;
                    else
                        EXPECT_LE(label->sizeHint().width(), label->width()) << text;
                }
                if (esc)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    dialog.PressButton(d.button);
                EXPECT_TRUE(dialog.IsEnded());
                // Esc gives IDCANCEL in both dialogs. For the first one the button gives IDOK
                // instead, while the glossary's button is itself IDCANCEL, so both ways end alike
                // there.
                EXPECT_EQ(dialog.ModalResult(), esc ? IDCANCEL : d.button);
            });
            frame->CommandAction(d.command)->trigger();
            QCoreApplication::processEvents();  // the command runs from the event loop
            EXPECT_TRUE(ran) << d.caption.toStdString();
        }
    }
    // Each driver pushed in the loop was used up by one dialog.
    EXPECT_EQ(PendingModalDrivers(), 0);
    // The About lines of the maker.
    PushModalDriver([](CDialog& dialog) {
        // Exactly four labels with text, the welcome line checked above being one of them.
        EXPECT_EQ(LabelTexts(dialog).size(), 4);
        dialog.PressButton(IDOK);
    });
    // Called directly and not through the menu action, so no turn of the event loop is needed
    // before the dialog opens.
    app.OnAppAbout();
    app.ExitInstance();
}
