/*
 * Runs the two modal commands that copy the catalogue into a chosen folder and bring it back from
 * a chosen file. Each asks for a path, ends without a message on a cancel, and hands the work to
 * BackupCatalogue or RestoreCatalogue. A failing status goes through BackupFailure or
 * RestoreFailure, which fall back on DescribeFile for faults of the file itself, and ends in a
 * message box. A restore that succeeds also clears the import memory, and the store is opened
 * again whether it succeeded or not.
 */
#include "maintenance/Maintenance.h"

#include <QApplication>
#include <QFileInfo>

#include "bookmarks/ImportMemory.h"
#include "maintenance/DailyBackup.h"
#include "maintenance/FolderChooser.h"
#include "maintenance/RestoreDlg.h"
#include "platform/FolderBrowser.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"
#include "store/CatalogueFile.h"

namespace {

// Why a file is no catalogue of this program, for the user.
QString DescribeFile(CatalogueStatus status, const QString& path) {
    switch (status) {
        case CatalogueStatus::Missing:
            return LoadResString(IDS_FILE_MISSING).arg(path);
        case CatalogueStatus::NotAFile:
            return LoadResString(IDS_FILE_NOT_A_FILE).arg(path);
        case CatalogueStatus::Unreadable:
            return LoadResString(IDS_FILE_UNREADABLE).arg(path);
        case CatalogueStatus::InUse:
            return LoadResString(IDS_FILE_IN_USE).arg(path);
        case CatalogueStatus::NotDatabase:
            return LoadResString(IDS_FILE_NOT_DATABASE).arg(path);
        case CatalogueStatus::Damaged:
            return LoadResString(IDS_FILE_DAMAGED).arg(path);
        case CatalogueStatus::Foreign:
            return LoadResString(IDS_FILE_FOREIGN).arg(path);
        case CatalogueStatus::TooNew:
            return LoadResString(IDS_FILE_TOO_NEW).arg(path);
        case CatalogueStatus::NoCatalogue:
            return LoadResString(IDS_FILE_NO_CATALOGUE).arg(path);
        case CatalogueStatus::BadVersion:
            return LoadResString(IDS_FILE_BAD_VERSION).arg(path);
        case CatalogueStatus::Unusable:
            return LoadResString(IDS_FILE_UNUSABLE).arg(path);
        // SameFile, SourceFailed and WriteFailed end here too, so both callers must handle them
        // before they fall back on this function.
        default:
            return QString();
    }
}

// The text is built from the inside out: Damaged gives the IDS_FILE_DAMAGED line with the
// catalogue's path, which goes into IDS_BACKUP_CHECK_FAILED and that into IDS_BACKUP_FAILED.
QString BackupFailure(CatalogueStatus status, const QString& databasePath, const QString& target) {
    QString reason;
    switch (status) {
        case CatalogueStatus::SameFile:
            reason = LoadResString(IDS_BACKUP_SAME_FILE);
            break;
        case CatalogueStatus::SourceFailed:
            reason = LoadResString(IDS_BACKUP_SOURCE_FAILED).arg(databasePath);
            break;
        case CatalogueStatus::WriteFailed:
            reason = LoadResString(IDS_BACKUP_WRITE_FAILED).arg(target);
            break;
        default:
            // The copy was made but is no sound catalogue: the catalogue itself is not.
            reason = LoadResString(IDS_BACKUP_CHECK_FAILED).arg(DescribeFile(status, databasePath));
            break;
    }
    return LoadResString(IDS_BACKUP_FAILED).arg(reason);
}

// Unlike in a backup, the file described by default is the one the user picked, not the catalogue.
QString RestoreFailure(CatalogueStatus status, const QString& source) {
    QString reason;
    switch (status) {
        case CatalogueStatus::SameFile:
            reason = LoadResString(IDS_RESTORE_SAME_FILE);
            break;
        case CatalogueStatus::WriteFailed:
            reason = LoadResString(IDS_RESTORE_WRITE_FAILED);
            break;
        case CatalogueStatus::SourceFailed:
            reason = LoadResString(IDS_RESTORE_SOURCE_FAILED);
            break;
        default:
            reason = DescribeFile(status, source);
            break;
    }
    return LoadResString(IDS_RESTORE_FAILED).arg(reason);
}

}  // namespace

QString BackupTargetPath(const QString& folder) {
    QString target = folder;
    // "/home/u" gains a slash and "/" stays as it is; an empty folder would name a file in the
    // root.
    if (!target.endsWith(QLatin1Char('/'))) target += QLatin1Char('/');
    return target + QLatin1String(kCatalogueFileName);
}

void BackupDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store) {
    const QString databasePath = CataloguePath(appDir);

    CStartFolderChooser chooser(frame, QString(), IDS_CHOOSE_FOLDER);
    chooser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
    chooser.SetStartPath(databasePath);
    if (!chooser.Browse()) return;

    const QString target = BackupTargetPath(chooser.GetPath());
    // Choosing the catalogue's own folder ends the command without a message. Only the text of the
    // paths is compared, so another spelling of the same place goes on to the question below.
    if (target == databasePath) return;
    // Any answer but Yes leaves the existing file alone, since nothing has been written yet.
    if (QFileInfo::exists(target) &&
        AfxMessageBox(frame, LoadResString(IDS_OVERWRITE_CATALOGUE),
                      LoadResString(IDS_BACKUP_CAPTION), MB_YESNO) != IDYES)
        return;

    const CatalogueResult backup = BackupCatalogue(store, databasePath, target);
    if (!backup)
        AfxMessageBox(frame, BackupFailure(backup.Code(), databasePath, target),
                      LoadResString(IDS_BACKUP_CAPTION), MB_OK);
}

bool RestoreDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store) {
    const QString databasePath = CataloguePath(appDir);

    // Owned by the main window, as a dialog without a parent of its own is.
    CRestoreDlg dialog(frame ? frame->window() : nullptr);
    dialog.m_strTitle = LoadResString(IDS_RESTORE_CAPTION);
    dialog.m_strBackupFolder = BackupFolder(appDir);
    if (dialog.DoModal() != IDOK) return false;

    // Picking the catalogue's own path is accepted only when a store is given and says that a
    // restore would not replace that file.
    const QString source = dialog.m_strPath;
    // The program folder's own file can be the catalogue that moves onto a server.
    if (source == databasePath && (!store || store->RestoreReplacesFile(databasePath)))
        return false;

    // What the imports remember of the catalogue is of the one the restore replaces.
    const QString memoryKey = store && store->IsConnected()
                                  ? bookmarks::CatalogueMemoryKey(*store)
                                  : QFileInfo(databasePath).canonicalFilePath();
    CatalogueResult restored;
    {
        // The full check of a big catalogue takes a moment.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Runs on the calling thread, so the window does not answer until it returns, also while
        // it waits for a daily backup. Override cursors stack, so each one set needs its restore.
        restored = RestoreCatalogue(store, databasePath, source);
        QApplication::restoreOverrideCursor();
    }
    if (restored)
        bookmarks::ForgetImports(memoryKey);
    else
        AfxMessageBox(frame, RestoreFailure(restored.Code(), source),
                      LoadResString(IDS_RESTORE_CAPTION), MB_OK);

    // Done after a failed restore too. Without a store the message to start again appears even
    // when the restore went well.
    if (!store || !store->Open())
        AfxMessageBox(frame, LoadResString(IDS_START_AGAIN), LoadResString(IDS_RESTORE_CAPTION),
                      MB_OK);
    // Tells only whether the catalogue was replaced: it is true even if the store could not be
    // opened again, so a caller must not take the store as connected.
    return restored.Ok();
}
