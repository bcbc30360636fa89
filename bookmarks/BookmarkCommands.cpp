#include "bookmarks/BookmarkCommands.h"

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"

int RunImportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out,
                       QTextStream& err) {
    const bookmarks::ImportOutcome outcome = bookmarks::ImportBookmarkFile(store, file);
    if (outcome.status != bookmarks::ImportStatus::Imported) {
        err << outcome.reason << Qt::endl;
        return 1;
    }
    out << bookmarks::ImportSummaryLine(file, outcome.summary) << Qt::endl;
    return 0;
}

int RunExportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out, QTextStream& err,
                       const QString& programFolder) {
    const bookmarks::ExportOutcome outcome =
        bookmarks::ExportBookmarkFile(store, file, programFolder);
    if (!outcome.exported) {
        err << outcome.reason << Qt::endl;
        return 1;
    }
    out << bookmarks::ExportSummaryLine(file, outcome.summary) << Qt::endl;
    return 0;
}
