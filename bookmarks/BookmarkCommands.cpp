/*
 * Runs a bookmark import or export on the caller's store and turns the outcome into one printed
 * message and an exit code, with import results going through a shared printer.
 */
#include "bookmarks/BookmarkCommands.h"

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "text/OutsideText.h"

int PrintImportOutcome(const bookmarks::ImportOutcome& outcome, const QString& source,
                       QTextStream& out, QTextStream& err) {
    // A false outcome carries its reason in Text(); Value() is read only past this return.
    if (!outcome) {
        err << OutsideText::EscapeControlsInLines(outcome.Text()) << Qt::endl;
        return 1;
    }
    out << bookmarks::ImportSummaryLine(OutsideText::EscapeControls(source), outcome.Value())
        << Qt::endl;
    return 0;
}

int RunImportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out,
                       QTextStream& err) {
    // The import gets the file name unescaped; escaping applies only to the printed copy.
    return PrintImportOutcome(bookmarks::ImportBookmarkFile(store, file), file, out, err);
}

int RunExportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out, QTextStream& err,
                       const QString& programFolder) {
    const bookmarks::ExportOutcome outcome =
        bookmarks::ExportBookmarkFile(store, file, programFolder);
    if (!outcome) {
        err << OutsideText::EscapeControlsInLines(outcome.Text()) << Qt::endl;
        return 1;
    }
    // Qt::endl also flushes, so the summary is written out before 0 is returned.
    out << bookmarks::ExportSummaryLine(OutsideText::EscapeControls(file), outcome.Value())
        << Qt::endl;
    return 0;
}
