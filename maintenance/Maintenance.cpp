#include "maintenance/Maintenance.h"

void BackupDatabase(QWidget*, const QString&, CAdoDatabase*) {}
void RestoreDatabase(QWidget*, const QString&, CAdoDatabase*) {}
