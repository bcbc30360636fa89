#pragma once

#include <QString>
#include <memory>

class CAdoDatabase;
class QProgressDialog;
class QWidget;

// The window's two bookmark commands, with owner as the owner of their dialogs and messages.
// The file dialogs start in the folder used last. An import of more than a few hundred
// links shows its progress with a cancel button, then one message with its figures; true
// when it changed the catalogue (the window then reads it again). An export refuses what is
// no bookmark file (see ExportRefusal; programFolder with its trailing "/"), asks before it
// replaces a bookmark file and tells how it went under the title "导出书签".
bool ImportBookmarksInWindow(QWidget* owner, CAdoDatabase* store);
void ExportBookmarksInWindow(QWidget* owner, CAdoDatabase* store,
                             const QString& programFolder = QString());

#include "bookmarks/CatalogueImport.h"

// How an import in the window went, told once for every source under title: its figures, or
// the reason it was refused or cancelled; a store failure has been told by the store. True
// when it changed the catalogue.
bool ShowImportOutcome(QWidget* owner, const bookmarks::ImportOutcome& outcome,
                       const QString& title);

// Before the first import in the window: when the catalogue holds only the delivered starter
// catalogue, asks under title whether to clear the examples, and on 是 has the import clear
// them in its own transaction. The command line never asks.
void AskToClearTheStarter(QWidget* owner, CAdoDatabase& store, const QString& title,
                          bookmarks::ImportOptions& options);

// Imports with more steps than this show their progress.
inline constexpr int kImportProgressThreshold = 300;

// The progress of a long import, with a cancel button; shown once the import knows it has
// more than kImportProgressThreshold steps. Update is the import's progress callback.
class ImportProgressDialog {
public:
    ImportProgressDialog(QWidget* owner, const QString& title, const QString& label);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog&) = delete;
    ImportProgressDialog& operator=(const ImportProgressDialog&) = delete;

    bool Update(qint64 done, qint64 total);

private:
    QWidget* m_owner;
    QString m_title;
    QString m_label;
    std::unique_ptr<QProgressDialog> m_dialog;
};
