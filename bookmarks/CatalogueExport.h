#pragma once

#include <QString>

#include "model/Result.h"

class CAdoDatabase;

// The whole catalogue as a bookmark file, in the folders a browser shows: a top-level folder
// per channel in the tree's order, a section "a / b" as folder b inside folder a, "未分类" as
// the links of its channel's folder and the channel "导入的书签"'s "未分类" as links at the top;
// the channels "书签工具栏" and "其他书签" are the browsers' toolbar and other-bookmarks folders.
// The sites most clicked first, each with its name, address and click count; the program's
// own marks (a section's folder, the click counts) let its import give every row back.
namespace bookmarks {

struct ExportSummary {
    int channels = 0;
    int sections = 0;
    int sites = 0;
};

enum class ExportStatus {
    Exported,
    Refused,      // the path names no file the export may replace; nothing written
    ReadFailed,   // the catalogue could not be read (the store reported it); nothing written
    WriteFailed,  // the file could not be written; what was there is untouched
};

// Whether the export may write at a path: Ok, or Refused with the text to show.
using ExportCheck = Result<ExportStatus>;
// Exported with its figures, or the reason to tell the user.
using ExportOutcome = Result<ExportStatus, ExportSummary>;

// Why the export must not write at path; Ok when it may. Refused before anything is
// written: a path that exists and is no regular file (a device, a pipe, a socket, a
// folder), the open catalogue, a file of the program folder's Database/ or backups/ (by
// device and inode, also through "..", a symbolic or a hard link; a new file there too), and
// a file that is not empty and does not start like a bookmark file. programFolder (with its
// trailing "/"): the program folder; when empty, the one the open catalogue lies in.
ExportCheck ExportRefusal(const CAdoDatabase& store, const QString& path,
                          const QString& programFolder = QString());

// Writes the file under a temporary name in its folder, checked through fsync and close, and
// renames it into place, replacing a bookmark file of that name (the file a symbolic link
// names): a failed or refused export leaves what was there untouched.
ExportOutcome ExportBookmarkFile(CAdoDatabase& store, const QString& path,
                                 const QString& programFolder = QString());

QString ExportSummaryLine(const QString& file, const ExportSummary& summary);
QString ExportSummaryMessage(const QString& file, const ExportSummary& summary);

}  // namespace bookmarks
