// Where the program keeps its catalogue.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "shell/ProgramFolder.h"
#include "tests/support/ScopedHome.h"

TEST(ProgramFolder, HomeVariableNamesTheFolderWithATrailingSlash) {
    QTemporaryDir dir;
    const QString path = dir.path();
    // The subfolder in the last case is never created, so its ".." has to be resolved from the
    // text of the path, not from the disk.
    const std::pair<QString, QString> cases[] = {
        {path, path + "/"},
        {path + "/", path + "/"},
        {path + "/子目录/..", path + "/"},
    };
    for (const auto& [home, expected] : cases) {
        qputenv("LINVEX_HOME", home.toUtf8());
        EXPECT_EQ(ProgramFolder(), expected) << home.toStdString();
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    qunsetenv("LINVEX_HOME");
    EXPECT_EQ(CataloguePath(path + "/"), path + "/Database/LinvexDB.mdb");
}

TEST(ProgramFolder, WithoutADatabaseBesideTheProgramTheUsersDataFolderServes) {
    qunsetenv("LINVEX_HOME");
    // A Database folder beside the test program would be a different case from the one tested
    // here.
    ASSERT_FALSE(QDir(QCoreApplication::applicationDirPath() + "/Database").exists());
    // The user's folders below a temporary home for the test.
    QTemporaryDir home;
    // Declared outside the block so that both outlive the replaced HOME; both must be computed
    // while it is in force.
    QString folder;
    QString data;
    {
        const ScopedVariable scopedHome("HOME", home.path());
        folder = ProgramFolder();
        data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    EXPECT_TRUE(data.startsWith(home.path())) << data.toStdString();
    EXPECT_EQ(folder, data + "/Velqora/");
    // The temporary home started empty, so ProgramFolder() itself made this folder.
    EXPECT_TRUE(QDir(folder + "Database").exists());
}
