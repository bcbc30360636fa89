#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QWidget>

#include "maintenance/Maintenance.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/FolderBrowser.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/StoreNames.h"
#include "tests/support/Fixtures.h"

namespace maint {

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The channel names as the store reads them.
inline QStringList ChannelNames(CAdoDatabase* store) {
    QStringList values;
    store->GetRecords(Query(store::kChannelTable), {store::kFieldClassName}, values);
    return values;
}

// The rows of a query on any SQLite file, opened read-only; columns joined with "|".
inline QStringList RowsOf(const QString& path, const char* sql) {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    columns.append(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
                rows.append(columns.join(QLatin1Char('|')));
            }
        } else {
            rows.append(QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return rows;
}

inline QStringList AllSites(const QString& path) {
    return RowsOf(path, "SELECT * FROM \"网址大全\" ORDER BY rowid");
}

inline QString IntegrityOf(const QString& path) {
    return RowsOf(path, "PRAGMA integrity_check").join(QLatin1Char(';'));
}

// A store of its own on any catalogue file.
inline std::unique_ptr<CAdoDatabase> StoreOn(const QString& path, const QString& dataSource) {
    const StoreSettings settings{dataSource, QStringLiteral("KORVANT"), QString()};
    RegisterDataSource(path, settings);
    auto store = std::make_unique<CAdoDatabase>(settings);
    store->Open();
    return store;
}

// Files in a folder other than the ones named, e.g. temporary files left behind.
inline QStringList OtherFiles(const QString& folder, const QStringList& expected) {
    QStringList others;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (!expected.contains(entry.fileName())) others.append(entry.fileName());
    return others;
}

// A journal with content beside the file.
inline bool HasHotJournal(const QString& path) {
    return QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

// A writer starts a big change on the catalogue and is killed with SIGKILL halfway:
// the change reached the file, its hot journal stays beside it.
inline void LeaveHotJournal(const QString& path) {
    QProcess writer;
    writer.start(QStringLiteral(LINVEX_TOOLS_DIR "/hot_journal_writer"), {path});
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("ready") && writer.waitForReadyRead(60000))
        output += writer.readAllStandardOutput();
    ASSERT_TRUE(output.contains("ready")) << writer.readAllStandardError().toStdString();
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    ASSERT_TRUE(HasHotJournal(path));
}

// The restore dialog, played by a driver that types text and presses OK.
inline void TypeRestorePath(const QString& text) {
    PushModalDriver([text](CDialog& dialog) {
        dialog.Item<QLineEdit>(IDC_RESTORE_PATH)->setText(text);
        dialog.PressButton(IDOK);
    });
}

// The folder browser, played by a driver that confirms this folder.
inline void ConfirmFolder(const QString& folder) {
    PushFolderBrowserDriver(
        [folder](FolderBrowserWindow& window) { EXPECT_TRUE(window.Confirm(folder)); });
}

// Every test starts and ends with no scripted user left over.
class MaintenanceTest : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(PendingModalDrivers(), 0);
        EXPECT_EQ(PendingFolderBrowserDrivers(), 0);
        EXPECT_EQ(PendingFileDialogDrivers(), 0);
        ClearModalDrivers();
        ClearFolderBrowserDrivers();
        ClearFileDialogDrivers();
    }

    QWidget m_frame;
    MessageRecorder m_messages;
};

}  // namespace maint
