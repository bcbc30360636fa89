/*
 * Opens the Qt dialogs themselves instead of handing them to drivers. Each test arms a zero-delay
 * timer and then makes the blocking call; the timer fires inside the dialog's own event loop,
 * finds the active modal window, works its widgets and accepts it. What the user would get back is
 * checked once the call returns.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "maintenance/FolderChooser.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

// The real dialogs run here once, played through their widgets, so that the wiring the
// seams stand in for is exercised too.
class RealDialogsTest : public maint::MaintenanceTest {
protected:
    // With the automatic cancel off, a dialog without a driver really opens. The switch outlives
    // the test, so TearDown turns it on again for those that follow.
    void SetUp() override { SetModalWithoutDriverCancels(false); }
    void TearDown() override {
        SetModalWithoutDriverCancels(true);
        MaintenanceTest::TearDown();
    }
    QTemporaryDir m_dir;
};

QStringList LabelTexts(QWidget* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>()) texts.append(label->text());
    return texts;
}

TEST_F(RealDialogsTest, FolderBrowserShowsTheStatusAndReturnsTheFolder) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("inner")));
    const QString inner = m_dir.filePath(QStringLiteral("inner"));
    const QString start = m_dir.filePath(QStringLiteral("LinvexDB.mdb"));
    maint::WriteBytes(start, "x");
    CStartFolderChooser chooser(&m_frame, QString(), IDS_CHOOSE_FOLDER);
    chooser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    chooser.SetStartPath(start);
    QStringList seen;
    // Must be armed before Browse, which blocks until the dialog closes.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        // Taken before the folder changes, because the status label then drops the start path.
        seen = LabelTexts(window);
        auto* files = window->findChild<QFileDialog*>();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->directory().absolutePath(), m_dir.path());
        files->setDirectory(inner);  // as a double click on the folder does
        EXPECT_TRUE(LabelTexts(window).contains(inner));
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
    EXPECT_TRUE(chooser.Browse());
    EXPECT_EQ(chooser.GetPath(), inner);
    EXPECT_TRUE(seen.contains(QStringLiteral("请选择路径:")));
    EXPECT_TRUE(seen.contains(start));
    EXPECT_FALSE(chooser.IsShowing());
}

TEST_F(RealDialogsTest, OpenFileDialogOffersTheFilterAndReturnsAnExistingFile) {
    const QString file = m_dir.filePath(QStringLiteral("saved.mdb"));
    maint::WriteBytes(file, "x");
    CFileDialog dialog(true, QString(), file, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       QStringLiteral("数据文件 (*.mdb)|*.mdb||"), &m_frame);
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList{"数据文件 (*.mdb)"});
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
        // Nothing is picked by hand: the initial name given to the constructor is what gets
        // accepted.
        QMetaObject::invokeMethod(files, "accept");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), file);
}

}  // namespace
