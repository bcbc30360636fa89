#pragma once

#include <QString>
#include <QTextStream>

#include "bookmarks/CatalogueImport.h"

class CAdoDatabase;

// How an import of the command line went, told once for every source: the one-line summary
// naming source (control characters escaped) on out, or the reason on err; 0 imported, 1 not.
int PrintImportOutcome(const bookmarks::ImportOutcome& outcome, const QString& source,
                       QTextStream& out, QTextStream& err);

// The command line's bookmark modes: the one-line summary on out, a failure's reason on err;
// 0 done, 1 failed (the catalogue as it was). The export replaces a bookmark file of that
// name and refuses anything else (see ExportRefusal; programFolder with its trailing "/").
int RunImportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out,
                       QTextStream& err);
int RunExportBookmarks(CAdoDatabase& store, const QString& file, QTextStream& out, QTextStream& err,
                       const QString& programFolder = QString());
