#pragma once

#include <QString>

class CAdoDatabase;
class QWidget;

// Backup and restore of the catalogue file, run by the frame's commands. appDir is the
// program folder with its trailing "/"; the catalogue is appDir + "Database/LinvexDB.mdb".
void BackupDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store);
void RestoreDatabase(QWidget* frame, const QString& appDir, CAdoDatabase* store);
