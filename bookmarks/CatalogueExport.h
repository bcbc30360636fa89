#pragma once

#include <QString>

class CAdoDatabase;

// The whole catalogue as a bookmark file: a top-level folder per channel in the tree's order,
// a folder per section inside it in the tree's order, the sites most clicked first, each with
// its name, address and click count.
namespace bookmarks {

struct ExportSummary {
    int channels = 0;
    int sections = 0;
    int sites = 0;
};

struct ExportOutcome {
    bool exported = false;
    ExportSummary summary;
    QString reason;  // when not exported
};

// Writes the file under a temporary name in its folder and renames it into place, replacing
// a file of that name: a failed export leaves a file already there untouched.
ExportOutcome ExportBookmarkFile(CAdoDatabase& store, const QString& path);

QString ExportSummaryLine(const QString& file, const ExportSummary& summary);
QString ExportSummaryMessage(const QString& file, const ExportSummary& summary);

}  // namespace bookmarks
