// A file dialog starts in the folder of the file last chosen in it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/FileDialog.h"
#include "res/resource.h"

namespace {

QString Touch(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

// Runs a dialog remembered as "Test": records where it starts, then chooses path (empty:
// cancels).
QString RunDialog(const QString& choose, const QString& startFolder = QString()) {
    QString started;
    PushFileDialogDriver([&](CFileDialog& dialog) {
        started = dialog.StartFolder();
        if (!choose.isEmpty()) {
            EXPECT_TRUE(dialog.ChooseFile(choose));
        }
    });
    CFileDialog dialog(true, QString(), QString(), OFN_FILEMUSTEXIST);
    dialog.SetFolderMemory(QStringLiteral("Test"));
    if (!startFolder.isEmpty()) dialog.SetStartFolder(startFolder);
    dialog.DoModal();
    return started;
}

TEST(FileDialogMemory, StartsWhereTheLastChoiceWasUnlessToldOtherwise) {
    QSettings().remove(QStringLiteral("Folders"));
    QTemporaryDir root;
    const QString first = Touch(root.path() + "/a", "one.mdb");
    const QString second = Touch(root.path() + "/b", "two.mdb");

    EXPECT_EQ(RunDialog(first), "");  // nothing remembered yet
    EXPECT_EQ(RunDialog(QString()), root.path() + "/a");
    EXPECT_EQ(RunDialog(second), root.path() + "/a");  // a cancel above changed nothing
    EXPECT_EQ(RunDialog(QString()), root.path() + "/b");
    // A start folder given by the caller wins.
    EXPECT_EQ(RunDialog(QString(), root.path() + "/a"), root.path() + "/a");
    // A remembered folder that is gone is passed over.
    QDir(root.path() + "/b").removeRecursively();
    EXPECT_EQ(RunDialog(QString()), "");
    QSettings().remove(QStringLiteral("Folders"));
}

}  // namespace
