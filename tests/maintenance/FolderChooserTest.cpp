/*
 * Plays scripted users against the folder chooser and the file dialog: a test queues a driver,
 * then calls Browse or DoModal, and the driver acts on the window it is handed while that call is
 * still running. Checks inside a driver therefore see the state while shown, and checks after the
 * call see what was kept. A driver must be queued before the call that uses it. The filter
 * conversion is tested apart, as plain text in and text out.
 */
#include <QDir>
#include <QTemporaryDir>

#include "maintenance/FolderChooser.h"
#include "res/Strings.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using maint::MaintenanceTest;

// Gives each test a fresh tree with the folder a/b and the file a/LinvexDB.mdb, so that a start
// path can name a file whose folder has a child to move into.
class FolderChooserTest : public MaintenanceTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("a/b")));
        m_file = m_dir.filePath(QStringLiteral("a/LinvexDB.mdb"));
        // Comes after mkpath because QFile creates no folders.
        maint::WriteBytes(m_file, "x");
    }
    QTemporaryDir m_dir;
    QString m_file;
};

TEST_F(FolderChooserTest, StartChooserOpensAtItsStartPathAndItsStatusFollowsTheFolder) {
    QWidget owner;
    CStartFolderChooser chooser(&owner, QString(), IDS_CHOOSE_FOLDER);
    chooser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    chooser.SetStartPath(m_file);
    const QString folder = m_dir.filePath(QStringLiteral("a"));
    const QString inner = m_dir.filePath(QStringLiteral("a/b"));

    // Capturing the locals by reference works because Browse runs the driver before the test
    // returns.
    PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
        EXPECT_TRUE(chooser.IsShowing());
        EXPECT_EQ(window.Info().owner, &owner);
        EXPECT_EQ(window.Info().title, QStringLiteral("请选择路径:"));
        // The two flags set above, 1 | 4, arrive unchanged.
        EXPECT_EQ(window.Info().flags, 5u);
        EXPECT_TRUE(window.Info().root.isEmpty());
        EXPECT_TRUE(window.IsStatusShown());
        // A file as start path: its folder is selected, the status shows the path itself.
        EXPECT_EQ(window.CurrentFolder(), folder);
        EXPECT_EQ(window.StatusText(), m_file);

        window.ChangeFolder(inner);
        EXPECT_EQ(window.StatusText(), inner);
        // An item without a file-system path: empty status, and it cannot be confirmed.
        window.ChangeFolder(QString());
        EXPECT_EQ(window.StatusText(), QString());
        EXPECT_FALSE(window.Confirm());
        // The refused Confirm left the window open, so a real folder can still end this same
        // browse with success.
        EXPECT_TRUE(window.Confirm(folder));
    });
    EXPECT_TRUE(chooser.Browse());
    EXPECT_EQ(chooser.GetPath(), folder);
    EXPECT_FALSE(chooser.IsShowing());
}

TEST_F(FolderChooserTest, SettersWaitWhileShownAndSelectionActsOnlyWhileShown) {
    QWidget owner;
    QWidget other;
    CFolderChooser chooser(&owner, QStringLiteral("/"), IDS_CHOOSE_FOLDER);
    chooser.SetFlags(BIF_RETURNONLYFSDIRS);
    chooser.SetSelection(m_dir.path());  // idle: nothing to act on
    chooser.SetStatusText(QStringLiteral("idle"));

    PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
        // The plain chooser has no hooks: it stays where the browser opened, at the root.
        EXPECT_EQ(window.CurrentFolder(), QStringLiteral("/"));
        EXPECT_EQ(window.StatusText(), QString());
        // BIF_STATUSTEXT is not among the flags, so the line is hidden; its text can still be set
        // and read back further down.
        EXPECT_FALSE(window.IsStatusShown());
        window.ChangeFolder(m_dir.path());
        EXPECT_EQ(window.StatusText(), QString());  // the plain chooser's hooks do nothing
        // Owner, root, flags and title must ignore changes while the window is up; the checks
        // after Browse find the old values. Status text and selection are the reverse and act only
        // now.
        chooser.SetOwner(&other);
        chooser.SetRoot(m_dir.path());
        chooser.SetFlags(0);
        chooser.SetTitle(QStringLiteral("别的标题"));
        chooser.SetTitle(0);
        chooser.SetStatusText(QStringLiteral("状态"));
        EXPECT_EQ(window.StatusText(), QStringLiteral("状态"));
        chooser.SetSelection(m_file);
        // m_file is a/LinvexDB.mdb, so selecting it lands on its folder a.
        EXPECT_EQ(window.CurrentFolder(), m_dir.filePath(QStringLiteral("a")));
        window.Cancel();
    });
    EXPECT_FALSE(chooser.Browse());
    EXPECT_EQ(chooser.Owner(), &owner);
    EXPECT_EQ(chooser.Root(), QStringLiteral("/"));
    EXPECT_EQ(chooser.Flags(), BIF_RETURNONLYFSDIRS);
    EXPECT_EQ(chooser.Title(), QStringLiteral("请选择路径:"));
    // Nothing was ever confirmed on this chooser, so the cancelled browse leaves no path.
    EXPECT_TRUE(chooser.GetPath().isEmpty());

    // Idle again: the setters work.
    chooser.SetOwner(&other);
    chooser.SetFlags(BIF_STATUSTEXT);
    chooser.SetTitle(QStringLiteral("别的标题"));
    EXPECT_EQ(chooser.Owner(), &other);
    EXPECT_EQ(chooser.Flags(), BIF_STATUSTEXT);
    EXPECT_EQ(chooser.Title(), QStringLiteral("别的标题"));
}

// An ID with no string behind it, be it 0, negative or unknown, must give an untitled browser
// instead of an error.
TEST_F(FolderChooserTest, TitleComesFromTheStringTableOrStaysUnset) {
    struct Case {
        int id;
        bool hasTitle;
    };
    for (const Case& c :
         {Case{IDS_CHOOSE_FOLDER, true}, Case{0, false}, Case{-1, false}, Case{12345, false}}) {
        CFolderChooser chooser(nullptr, QString(), c.id);
        EXPECT_EQ(chooser.HasTitle(), c.hasTitle) << c.id;
        // The driver only looks and returns without confirming, which counts as a cancel; hence
        // the false from Browse.
        PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
            EXPECT_EQ(window.Info().title, c.hasTitle ? LoadResString(c.id) : QString()) << c.id;
        });
        EXPECT_FALSE(chooser.Browse());
    }
}

TEST_F(FolderChooserTest, CancelKeepsTheLastPath) {
    CFolderChooser chooser(nullptr, QString(), IDS_CHOOSE_FOLDER);
    maint::ConfirmFolder(m_dir.path());
    // Confirms once to have a path to lose; the three browses after it each end without a choice
    // in a different way.
    ASSERT_TRUE(chooser.Browse());
    PushFolderBrowserDriver([](FolderBrowserWindow& window) { window.Cancel(); });
    EXPECT_FALSE(chooser.Browse());
    PushFolderBrowserDriver([](FolderBrowserWindow&) {});  // left open: cancelled
    EXPECT_FALSE(chooser.Browse());
    EXPECT_FALSE(chooser.Browse());  // no driver: the test main cancels at once
    EXPECT_EQ(chooser.GetPath(), m_dir.path());
}

// A description that already carries its pattern in brackets is kept; otherwise the pattern is
// added with semicolons turned into spaces, so "*.mdb;*.bak" becomes "(*.mdb *.bak)". Pairs are
// joined with ";;", and an empty filter stays empty.
TEST(FileDialogFilter, OldFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* qt;
    };
    for (const Case& c : {
             Case{"数据文件 (*.mdb)|*.mdb||", "数据文件 (*.mdb)"},
             Case{"数据文件|*.mdb||", "数据文件 (*.mdb)"},
             Case{"Data (*.mdb;*.bak)|*.mdb;*.bak|All (*.*)|*.*||",
                  "Data (*.mdb;*.bak) (*.mdb *.bak);;All (*.*)"},
             Case{"", ""},
         })
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.qt)) << c.filter;
}

TEST(FileDialogSeam, AnExistingFileMustBeChosen) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.mdb"));
    maint::WriteBytes(file, "x");
    CFileDialog dialog(true, QString(), QString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       QStringLiteral("数据文件 (*.mdb)|*.mdb||"));
    PushFileDialogDriver([&](CFileDialog& shown) {
        // A refused choice leaves the dialog open, so one driver can try a name that does not
        // exist, then a folder, then the real file.
        EXPECT_FALSE(shown.ChooseFile(dir.filePath(QStringLiteral("missing.mdb"))));
        EXPECT_FALSE(shown.ChooseFile(dir.path()));
        EXPECT_TRUE(shown.ChooseFile(file));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), file);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // no driver
}

}  // namespace
