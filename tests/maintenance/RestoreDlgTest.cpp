/*
 * Plays the restore dialog through drivers that type, press buttons and send mouse events while
 * DoModal runs. The outcome is read from three places: the return code, m_strPath, and flags the
 * driver copied out while the dialog was still up. The browse test nests a second driver, for the
 * file dialog, inside the first.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "maintenance/RestoreDlg.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using maint::MaintenanceTest;

class RestoreDlgTest : public MaintenanceTest {};

// The edit is looked up by its ID, so the drivers need only the CDialog they are handed.
QLineEdit* PathEdit(CDialog& dialog) { return dialog.Item<QLineEdit>(IDC_RESTORE_PATH); }

// After trimming, the path must contain ".mdb" somewhere, in any letter case: "/data/a.mdb.txt"
// passes, while "/data/mdb" fails for want of the dot. A refusal shows no message; it keeps the
// dialog open and puts the focus back on the edit.
TEST_F(RestoreDlgTest, OkTrimsThePathAndSilentlyRefusesOneWithoutMdb) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* path;
    };
    for (const Case& c : {
             Case{"  /data/backup.mdb \t", true, "/data/backup.mdb"},
             Case{"/data/BACKUP.MDB", true, "/data/BACKUP.MDB"},
             Case{"/data/a.mdb.txt", true, "/data/a.mdb.txt"},
             Case{"/data/备份.Mdb", true, "/data/备份.Mdb"},
             Case{"", false, ""},
             Case{"   ", false, ""},
             Case{"/data/backup.db", false, "/data/backup.db"},
             Case{"/data/mdb", false, "/data/mdb"},
         }) {
        CRestoreDlg dialog;
        dialog.m_strTitle = QStringLiteral("数据库恢复");
        bool stayedOpen = false;
        bool focusOnEdit = false;
        PushModalDriver([&](CDialog& shown) {
            PathEdit(shown)->setText(QString::fromUtf8(c.typed));
            // Moves the focus away first, so that finding it on the edit afterwards proves the
            // refusal put it there.
            shown.Item<QPushButton>(IDOK)->setFocus();
            shown.PressButton(IDOK);
            // Noted inside the driver, because once DoModal has returned the dialog has ended
            // either way.
            stayedOpen = !shown.IsEnded();
            focusOnEdit = shown.focusWidget() == PathEdit(shown);
        });
        // After a refusal the driver returns with the dialog still open, which ends it as
        // cancelled.
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.typed;
        EXPECT_EQ(stayedOpen, !c.accepted) << c.typed;
        EXPECT_EQ(focusOnEdit, !c.accepted) << c.typed;
        // The trimmed text is stored even when it is refused: three blanks become an empty path,
        // and "/data/backup.db" is kept.
        EXPECT_EQ(dialog.m_strPath, QString::fromUtf8(c.path)) << c.typed;
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(RestoreDlgTest, ShowsItsTitleAndTheBrowseButtonFillsTheEdit) {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("saved.mdb"));
    maint::WriteBytes(chosen, "x");

    CRestoreDlg dialog;
    dialog.m_strTitle = QStringLiteral("数据库恢复");
    PushModalDriver([&](CDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("数据库恢复"));
        EXPECT_FALSE(shown.windowIcon().isNull());
        EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        // Centred on the desktop, whoever owns it (give or take the frame drawn at showing).
        const QPoint off =
            shown.frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE(qAbs(off.x()), 4);
        EXPECT_LE(qAbs(off.y()), 4);
        // Text typed beforehand serves twice: the file dialog must start from it, and cancelling
        // that dialog must leave it alone.
        PathEdit(shown)->setText(QStringLiteral("/old/typed.mdb"));

        // Queued from inside the running driver, because the file dialog opens within the
        // PressButton call below and needs its user by then.
        PushFileDialogDriver([&](CFileDialog& files) {
            EXPECT_TRUE(files.IsOpenDialog());
            EXPECT_EQ(files.Parent(), &shown);
            EXPECT_EQ(files.InitialFileName(), QStringLiteral("/old/typed.mdb"));
            EXPECT_EQ(files.Flags(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
            EXPECT_TRUE(files.DefaultExt().isEmpty());
            EXPECT_EQ(files.Filter(), QStringLiteral("数据文件 (*.mdb)|*.mdb||"));
            EXPECT_EQ(files.QtFilter(), QStringLiteral("数据文件 (*.mdb)"));
            files.Cancel();
        });
        shown.PressButton(IDC_RESTORE_BROWSE);
        EXPECT_EQ(PathEdit(shown)->text(), QStringLiteral("/old/typed.mdb"));  // cancelled

        // A driver serves one dialog only, so the second press needs its own.
        PushFileDialogDriver([&](CFileDialog& files) { EXPECT_TRUE(files.ChooseFile(chosen)); });
        shown.PressButton(IDC_RESTORE_BROWSE);
        EXPECT_EQ(PathEdit(shown)->text(), chosen);
        shown.PressButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strPath, chosen);
}

// Sends press, move and release straight to the dialog. sendEvent delivers before it returns, so
// the position can be checked right after each step.
TEST_F(RestoreDlgTest, DragsByAFreeSpotOfItsClientArea) {
    CRestoreDlg dialog;
    PushModalDriver([&](CDialog& shown) {
        const QPoint start = shown.pos();
        // A free spot inside the group box, left of the label.
        const QPoint spot(3, 3);
        // sendEvent reaches the dialog whatever lies at the spot, so this check is what shows that
        // a real mouse press would get there too.
        ASSERT_EQ(shown.childAt(spot) == nullptr ||
                      shown.childAt(spot)->testAttribute(Qt::WA_TransparentForMouseEvents),
                  true);
        const QPoint global = shown.mapToGlobal(spot);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(spot), QPointF(global), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&shown, &press);
        const QPoint to = global + QPoint(40, 25);
        // A drag carries no button of its own but reports the left one as held. In the dialog's
        // coordinates the pointer is now at (43, 28), that is (3, 3) plus (40, 25).
        QMouseEvent move(QEvent::MouseMove, QPointF(shown.mapFromGlobal(to)), QPointF(to),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&shown, &move);
        // Mapped anew because the dialog has moved along: the same global point is (3, 3) again.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(shown.mapFromGlobal(to)),
                            QPointF(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&shown, &release);
        EXPECT_EQ(shown.pos(), start + QPoint(40, 25));

        // Released: moving the mouse no longer moves the dialog.
        QMouseEvent later(QEvent::MouseMove, QPointF(10, 10),
                          QPointF(shown.mapToGlobal(QPoint(10, 10))), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&shown, &later);
        EXPECT_EQ(shown.pos(), start + QPoint(40, 25));
        shown.PressButton(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
