#include "browsers/BrowserWindow.h"

#include <QApplication>

#include "bookmarks/BookmarkWindow.h"
#include "bookmarks/CatalogueImport.h"
#include "browsers/BrowserImport.h"
#include "browsers/BrowserImportDlg.h"
#include "browsers/ProfileReader.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"

bool ImportBrowsersInWindow(QWidget* owner, CAdoDatabase* store,
                            const browsers::ProfileRoots& roots) {
    const QString title = LoadResString(IDS_BROWSER_IMPORT_TITLE);
    CBrowserImportDlg dialog(owner);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const browsers::BrowserProfile& profile : browsers::FindAllProfiles(roots)) {
        CBrowserImportDlg::Entry entry{profile, 0, profile.error};
        bookmarks::BookmarkTree tree;
        if (entry.error.isEmpty()) {
            if (const browsers::ProfileResult read = browsers::ReadProfile(
                    profile.browser, profile.path, tree, browsers::Icons::Skip))
                entry.bookmarks = browsers::CountLinks(tree.root);
            else
                entry.error = read.Text();
        }
        dialog.m_entries.push_back(entry);
    }
    QApplication::restoreOverrideCursor();
    if (dialog.m_entries.empty()) {
        // A profile kept somewhere else (another disk, a copy) can still be pointed at.
        if (AfxMessageBox(owner,
                          LoadResString(IDS_BROWSER_NONE_FOUND) + QStringLiteral("\n\n") +
                              LoadResString(IDS_BROWSER_NONE_FOUND_CHOOSE),
                          title, MB_YESNO) != IDYES)
            return false;
        dialog.m_bChooseFolderFirst = true;
    }
    if (dialog.DoModal() != IDOK || !store) return false;
    bookmarks::ImportOptions options;
    AskToClearTheStarter(owner, *store, title, options);

    bookmarks::ImportOutcome outcome;
    {
        ImportProgressDialog progress(owner, title, LoadResString(IDS_BROWSER_IMPORT_PROGRESS));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = browsers::ImportProfiles(
            *store, dialog.m_chosen,
            [&progress](qint64 done, qint64 total) { return progress.Update(done, total); },
            options);
        QApplication::restoreOverrideCursor();
    }
    return ShowImportOutcome(owner, outcome, title);
}
