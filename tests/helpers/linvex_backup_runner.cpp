// Runs backups or restores of a catalogue again and again until it is killed; the tests
// kill it at random moments and look at what it left.
//   linvex_backup_runner backup CATALOGUE TARGET
//   linvex_backup_runner restore CATALOGUE SOURCE
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "store/CatalogueBackup.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString catalogue = QString::fromLocal8Bit(argv[2]);
    const QString other = QString::fromLocal8Bit(argv[3]);
    std::fputs("running\n", stdout);
    std::fflush(stdout);
    for (;;) {
        const CatalogueStatus status = kind == QLatin1String("backup")
                                           ? BackupCatalogue(nullptr, catalogue, other).Code()
                                           : RestoreCatalogue(nullptr, catalogue, other).Code();
        if (status != CatalogueStatus::Ok) return 1;
    }
}
