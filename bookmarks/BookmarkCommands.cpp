#include "bookmarks/BookmarkCommands.h"

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "text/OutsideText.h"

int RunImportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out,
                       QTextStream& err) {
    const bookmarks::ImportOutcome outcome = bookmarks::ImportBookmarkFile(store, file);
    if (outcome.status != bookmarks::ImportStatus::Imported) {
        err << OutsideText::EscapeControlsInLines(outcome.reason) << Qt::endl;
        return 1;
    }
    out << bookmarks::ImportSummaryLine(OutsideText::EscapeControls(file), outcome.summary)
        << Qt::endl;
    return 0;
}

int RunExportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out, QTextStream& err,
                       const QString& programFolder) {
    const bookmarks::ExportOutcome outcome =
        bookmarks::ExportBookmarkFile(store, file, programFolder);
    if (!outcome.exported) {
        err << OutsideText::EscapeControlsInLines(outcome.reason) << Qt::endl;
        return 1;
    }
    out << bookmarks::ExportSummaryLine(OutsideText::EscapeControls(file), outcome.summary)
        << Qt::endl;
    return 0;
}
