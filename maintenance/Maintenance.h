#pragma once

#include <QString>

class CAdoDatabase;
class QWidget;

// Backup and restore of the catalogue file, run by the frame's commands. appDir is the
// program folder with its trailing "/"; the catalogue is appDir + "Database/LinvexDB.mdb".
// Both are modal; a failure is told in a message under the command's caption, a success
// is not. RestoreDatabase returns true when the catalogue was replaced.
void BackupDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store);
bool RestoreDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store);

// The backup file in a chosen folder: one "/" between them, none added after a folder
// that ends in one already (the root "/").
QString BackupTargetPath(const QString& folder);
