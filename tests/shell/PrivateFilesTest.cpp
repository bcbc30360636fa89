// The files and folders the program makes for the user's data are the user's alone; what is
// there already keeps its mode, but a settings file that holds the password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "maintenance/DailyBackup.h"
#include "model/Settings.h"
#include "shell/ProgramFolder.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace {

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void SetMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The umask most desktops run with, under which a file made without care is 0644.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The settings file in a folder of the test's own while it lives.
class ScopedSettingsFolder {
public:
    explicit ScopedSettingsFolder(const QString& folder) { settings::UseFolder(folder); }
    ~ScopedSettingsFolder() { IsolateSettings(); }
};

// A daily backup of the catalogue of a program folder.
DailyBackupResult DailyBackupOf(const QString& appDir, const QString& dataSource) {
    const StoreSettings settings{dataSource, QStringLiteral("KORVANT"), QString()};
    RegisterDataSource(CataloguePath(appDir), settings);
    CAdoDatabase store(settings);
    store.Open();
    EXPECT_TRUE(store.IsConnected());
    return MakeDailyBackup(&store, appDir, QDate(2026, 12, 31), 15);
}

TEST(PrivateFiles, NewFilesAreTheUsersAloneAndOldOnesKeepTheirMode) {
    const ScopedUmask umask(022);
    QTemporaryDir root;
    const ScopedSettingsFolder settingsFolder(root.filePath("config"));

    // The user's own catalogue, made from a delivered one anyone may read.
    TempCatalogue delivered(StarterSql());
    SetMode(delivered.Path(), 0644);
    const QString data = root.filePath("share/Velqora/");
    SeedCatalogue(data, delivered.Path());
    ASSERT_EQ(FileBytes(CataloguePath(data)), FileBytes(delivered.Path()));
    const DailyBackupResult own = DailyBackupOf(data, QStringLiteral("PrivateOwn"));
    ASSERT_EQ(own.outcome, DailyBackupResult::Outcome::Written);

    // A program folder shared by LINVEX_HOME: its folders and catalogue are someone's own.
    TempCatalogue shared(StarterSql());
    SetMode(shared.AppDir(), 0755);
    SetMode(shared.AppDir() + "Database", 0755);
    SetMode(shared.Path(), 0644);
    const DailyBackupResult sharedBackup = DailyBackupOf(shared.AppDir(), "PrivateShared");
    ASSERT_EQ(sharedBackup.outcome, DailyBackupResult::Outcome::Written);

    // The settings were written through the store's registration; one more write replaces
    // the file once again.
    {
        QSettings s = settings::Open();
        s.setValue(settings::kBackupKeepKey, 7);
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    const QString settingsFile = settings::Open().fileName();
    ASSERT_TRUE(settingsFile.startsWith(root.path())) << settingsFile.toStdString();
    ASSERT_TRUE(FileBytes(settingsFile).contains("PrivateShared"));

    const struct {
        const char* what;
        QString path;
        mode_t mode;
    } cases[] = {
        {"data folder made", root.filePath("share"), 0700},
        {"program folder made", data, 0700},
        {"catalogue folder made", data + "Database", 0700},
        {"catalogue made", CataloguePath(data), 0600},
        {"backup folder made", BackupFolder(data), 0700},
        {"daily backup", own.path, 0600},
        {"shared program folder", shared.AppDir(), 0755},
        {"shared catalogue", shared.Path(), 0644},
        {"backup folder made in a shared program folder", BackupFolder(shared.AppDir()), 0700},
        {"daily backup of a shared catalogue", sharedBackup.path, 0600},
        {"settings folder made", QFileInfo(settingsFile).absolutePath(), 0700},
        {"settings file made and written twice", settingsFile, 0600},
    };
    for (const auto& c : cases) EXPECT_EQ(ModeOf(c.path), c.mode) << c.what;
}

TEST(PrivateFiles, AnOldSettingsFileIsMadePrivateAtStartWhenItHoldsThePassword) {
    const ScopedUmask umask(022);
    for (const bool password : {false, true}) {
        SCOPED_TRACE(password ? "with the password" : "without a password");
        QTemporaryDir root;
        const ScopedSettingsFolder settingsFolder(root.path());
        const QString file = QSettings(settings::kOrganization, settings::kApplication).fileName();
        // A file of an earlier version, written under the umask.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(password ? "[Store]\nDataSource=Velqora\nPassword=secret\n"
                               : "[Store]\nDataSource=Velqora\n");
        }
        SetMode(file, 0644);

        settings::KeepPrivate();
        const mode_t expected = password ? 0600 : 0644;
        EXPECT_EQ(ModeOf(file), expected);
        // A later write keeps the mode.
        {
            QSettings s = settings::Open();
            s.setValue(settings::kBrowserKey, "firefox");
        }
        EXPECT_TRUE(FileBytes(file).contains("firefox"));
        EXPECT_EQ(ModeOf(file), expected);
        EXPECT_EQ(StoreSettings::Load().password, password ? "secret" : "");
    }
}

}  // namespace
