#include "maintenance/Maintenance.h"

#include <QFileInfo>

#include "maintenance/FolderChooser.h"
#include "maintenance/RestoreDlg.h"
#include "platform/FolderBrowser.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"

namespace {

const char kBackupCaption[] = "数据库备份";
const char kRestoreCaption[] = "数据库恢复";
const char kDatabaseFile[] = "LinvexDB.mdb";

QString DatabasePathOf(const QString& appDir) {
    return appDir + QStringLiteral("Database/") + QLatin1String(kDatabaseFile);
}

// Why a file is no catalogue of this program, for the user.
QString DescribeFile(CatalogueStatus status, const QString& path) {
    switch (status) {
        case CatalogueStatus::Missing:
            return QStringLiteral("找不到文件“%1”。").arg(path);
        case CatalogueStatus::NotAFile:
            return QStringLiteral("“%1”不是一个文件。").arg(path);
        case CatalogueStatus::Unreadable:
            return QStringLiteral("无法读取文件“%1”。").arg(path);
        case CatalogueStatus::InUse:
            return QStringLiteral("文件“%1”正被其他程序修改，或上次修改未正常结束。").arg(path);
        case CatalogueStatus::NotDatabase:
            return QStringLiteral("“%1”不是数据库文件，或文件不完整。").arg(path);
        case CatalogueStatus::Damaged:
            return QStringLiteral("数据库文件“%1”已损坏。").arg(path);
        case CatalogueStatus::Foreign:
            return QStringLiteral("“%1”是其他程序的数据库，不是本程序的数据库。").arg(path);
        case CatalogueStatus::TooNew:
            return QStringLiteral("“%1”由更新版本的程序创建，本程序无法读取。").arg(path);
        case CatalogueStatus::NoCatalogue:
            return QStringLiteral("“%1”缺少本程序数据库的表或字段。").arg(path);
        default:
            return QString();
    }
}

QString BackupFailure(CatalogueStatus status, const QString& databasePath, const QString& target) {
    QString reason;
    switch (status) {
        case CatalogueStatus::SameFile:
            reason = QStringLiteral("目标文件就是数据库文件本身。");
            break;
        case CatalogueStatus::SourceFailed:
            reason = QStringLiteral("无法读取数据库文件“%1”。").arg(databasePath);
            break;
        case CatalogueStatus::WriteFailed:
            reason = QStringLiteral("无法写入“%1”。").arg(target);
            break;
        default:
            // The copy was made but is no sound catalogue: the catalogue itself is not.
            reason = QStringLiteral("数据库文件未通过检查：") + DescribeFile(status, databasePath);
            break;
    }
    return QStringLiteral("备份失败：") + reason + QStringLiteral("\n目标位置原有的文件未被改动。");
}

QString RestoreFailure(CatalogueStatus status, const QString& source) {
    QString reason;
    switch (status) {
        case CatalogueStatus::SameFile:
            reason = QStringLiteral("所选文件就是当前的数据库文件。");
            break;
        case CatalogueStatus::WriteFailed:
            reason = QStringLiteral("无法替换数据库文件。");
            break;
        case CatalogueStatus::SourceFailed:
            reason = QStringLiteral("无法读取数据库文件。");
            break;
        default:
            reason = DescribeFile(status, source);
            break;
    }
    return QStringLiteral("恢复失败：") + reason + QStringLiteral("\n当前数据库未被改动。");
}

}  // namespace

QString BackupTargetPath(const QString& folder) {
    QString target = folder;
    if (!target.endsWith(QLatin1Char('/'))) target += QLatin1Char('/');
    return target + QLatin1String(kDatabaseFile);
}

void BackupDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store) {
    const QString databasePath = DatabasePathOf(appDir);

    CStartFolderChooser chooser(frame, QString(), IDS_CHOOSE_FOLDER);
    chooser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    chooser.SetStartPath(databasePath);
    if (!chooser.Browse()) return;

    const QString target = BackupTargetPath(chooser.GetPath());
    if (target == databasePath) return;
    if (QFileInfo::exists(target) &&
        AfxMessageBox(frame, QStringLiteral("该目录下已存在数据库，是否覆盖?"),
                      QString::fromUtf8(kBackupCaption), MB_YESNO) != IDYES)
        return;

    const CatalogueStatus status = BackupCatalogue(store, databasePath, target);
    if (status != CatalogueStatus::Ok)
        AfxMessageBox(frame, BackupFailure(status, databasePath, target),
                      QString::fromUtf8(kBackupCaption), MB_OK);
}

bool RestoreDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store) {
    const QString databasePath = DatabasePathOf(appDir);

    // Owned by the main window, as a dialog without a parent of its own is.
    CRestoreDlg dialog(frame ? frame->window() : nullptr);
    dialog.m_strTitle = QString::fromUtf8(kRestoreCaption);
    if (dialog.DoModal() != IDOK) return false;

    const QString source = dialog.m_strPath;
    if (source == databasePath) return false;

    const CatalogueStatus status = RestoreCatalogue(store, databasePath, source);
    if (status != CatalogueStatus::Ok)
        AfxMessageBox(frame, RestoreFailure(status, source), QString::fromUtf8(kRestoreCaption),
                      MB_OK);

    if (!store || !store->Open())
        AfxMessageBox(frame, QStringLiteral("请退出重新登录!"), QString::fromUtf8(kRestoreCaption),
                      MB_OK);
    return status == CatalogueStatus::Ok;
}
