/*
 * Runs the import and export of bookmarks from the window: picks a file, asks what must be asked,
 * hands the work to the catalogue functions and shows one message with the result. Both commands
 * share one remembered folder in the settings, read before the file dialog opens and written after
 * a file is accepted. During an import the progress object is the link back to the user, since the
 * import calls it and learns from its result whether to go on.
 */
#include "bookmarks/BookmarkWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "bookmarks/StarterCatalogue.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// The stored folder is checked on each call, so one that was never set, or has since been removed,
// gives the home folder instead.
QString LastFolder() {
    const QString folder = settings::Open().value(settings::kBookmarkFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void RememberFolderOf(const QString& file) {
    settings::Open().setValue(settings::kBookmarkFolderKey, QFileInfo(file).absolutePath());
}

}  // namespace

ImportProgressDialog::ImportProgressDialog(QWidget* owner, const QString& title,
                                           const QString& label)
    : m_owner(owner), m_title(title), m_label(label) {}

// Defined here because the header only forward-declares QProgressDialog, and the unique_ptr needs
// the complete type to delete it.
ImportProgressDialog::~ImportProgressDialog() = default;

// False once the user has cancelled, true otherwise. The dialog is made by the first call whose
// total is above the threshold: 300 steps return true with nothing shown, 301 open it. After that
// the threshold is not looked at again.
bool ImportProgressDialog::Update(qint64 done, qint64 total) {
    if (!m_dialog) {
        if (total <= kImportProgressThreshold) return true;
        m_dialog = std::make_unique<QProgressDialog>(m_label, LoadResString(IDS_BUTTON_CANCEL), 0,
                                                     int(total), m_owner);
        m_dialog->setWindowTitle(m_title);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        // Without these two, reaching the maximum would reset and hide the dialog while the import
        // may still be working; it stays until this object is destroyed.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->show();
    }
    m_dialog->setValue(int(done));
    // Lets a click on the cancel button arrive before wasCanceled is read.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void AskToClearTheStarter(QWidget* owner, CAdoDatabase& store, const QString& title,
                          bookmarks::ImportOptions& options) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool starter = bookmarks::HoldsOnlyTheStarter(store, bookmarks::StarterCatalogueFile());
    QApplication::restoreOverrideCursor();
    // The order matters: the question is taken only when the catalogue holds nothing but the
    // starter. On either early return the options stay as the caller set them.
    if (!starter || !bookmarks::TakeStarterQuestion()) return;
    options.clearCatalogue =
        AfxMessageBox(owner, LoadResString(IDS_BOOKMARK_CLEAR_STARTER_QUESTION), title, MB_YESNO) ==
        IDYES;
}

bool ImportBookmarksInWindow(QWidget* owner, CAdoDatabase* store) {
    CFileDialog dialog(true, QStringLiteral("html"), QString(),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       LoadResString(IDS_BOOKMARK_FILE_FILTER), owner);
    dialog.SetTitle(LoadResString(IDS_BOOKMARK_IMPORT_TITLE));
    dialog.SetStartFolder(LastFolder());
    // A cancelled dialog leaves the remembered folder alone. The store is dereferenced below, so a
    // null one must stop here.
    if (dialog.DoModal() != IDOK || !store) return false;
    const QString path = dialog.GetPathName();
    RememberFolderOf(path);
    bookmarks::ImportOptions options;
    AskToClearTheStarter(owner, *store, LoadResString(IDS_BOOKMARK_IMPORT_TITLE), options);

    bookmarks::ImportOutcome outcome;
    {
        // The block ends the progress dialog before the outcome's message appears.
        ImportProgressDialog progress(owner, LoadResString(IDS_BOOKMARK_IMPORT_TITLE),
                                      LoadResString(IDS_BOOKMARK_IMPORT_PROGRESS));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = bookmarks::ImportBookmarkFile(
            *store, path,
            [&progress](qint64 done, qint64 total) { return progress.Update(done, total); },
            options);
        QApplication::restoreOverrideCursor();
    }
    return ShowImportOutcome(owner, outcome, LoadResString(IDS_BOOKMARK_IMPORT_TITLE));
}

bool ShowImportOutcome(QWidget* owner, const bookmarks::ImportOutcome& outcome,
                       const QString& title) {
    switch (outcome.Code()) {
        case bookmarks::ImportStatus::Imported:
            AfxMessageBox(owner, bookmarks::ImportSummaryMessage(outcome.Value()), title, MB_OK);
            return true;
        case bookmarks::ImportStatus::Cancelled:
        case bookmarks::ImportStatus::Refused:
            AfxMessageBox(owner, outcome.Text(), title, MB_OK);
            return false;
        case bookmarks::ImportStatus::Failed:
            // The store told of its failure already.
            return false;
    }
    // Reached only by a status outside the cases above.
    return false;
}

void ExportBookmarksInWindow(QWidget* owner, CAdoDatabase* store, const QString& programFolder) {
    CFileDialog dialog(false, QStringLiteral("html"),
                       QDir(LastFolder()).filePath(LoadResString(IDS_BOOKMARK_EXPORT_FILE_NAME)),
                       OFN_HIDEREADONLY, LoadResString(IDS_BOOKMARK_FILE_FILTER), owner);
    dialog.SetTitle(LoadResString(IDS_BOOKMARK_EXPORT_TITLE));
    if (dialog.DoModal() != IDOK || !store) return;
    const QString path = dialog.GetPathName();
    const QString title = LoadResString(IDS_BOOKMARK_EXPORT_TITLE);
    // What is no bookmark file is refused before the question whether to replace it, and its
    // folder (the catalogue's, say) is not where the next export starts.
    if (const bookmarks::ExportCheck refused =
            bookmarks::ExportRefusal(*store, path, programFolder);
        !refused) {
        AfxMessageBox(owner, refused.Text(), title, MB_OK);
        return;
    }
    RememberFolderOf(path);
    // Only an existing file brings the question; answering no leaves it untouched, though its
    // folder is already remembered.
    if (QFileInfo::exists(path) &&
        AfxMessageBox(owner, LoadResString(IDS_BOOKMARK_REPLACE_FILE).arg(path), title, MB_YESNO) !=
            IDYES)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export repeats the refusal check itself, which covers a file that changed while the
    // question was open.
    const bookmarks::ExportOutcome outcome =
        bookmarks::ExportBookmarkFile(*store, path, programFolder);
    QApplication::restoreOverrideCursor();
    AfxMessageBox(owner,
                  outcome ? bookmarks::ExportSummaryMessage(path, outcome.Value()) : outcome.Text(),
                  title, MB_OK);
}
