/*
 * Chooses the folder for the program's data from three candidates, the first that fits winning,
 * and fills the per-user one with a starter catalogue when it has none. Every result ends in a
 * slash, so names can be appended directly. A failed seeding is not reported: the folder is
 * returned all the same.
 */
#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The installed starter catalogue's folder, from the executable's.
#ifndef LINVEX_STARTER_FROM_BIN
#define LINVEX_STARTER_FROM_BIN "../share/velqora"
#endif

static QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("LINVEX_HOME");
    if (!home.isEmpty()) return WithSlash(QDir(home).absolutePath());

    const QString exeDir = WithSlash(QCoreApplication::applicationDirPath());
    if (QFileInfo(exeDir + QStringLiteral("Database")).isDir()) return exeDir;

    // An installed program: the user's own copy of the catalogue, made once from the
    // delivered one.
    const QString data = WithSlash(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Velqora");
    const QString target = CataloguePath(data);
    if (!QFileInfo::exists(target)) {
        QDir().mkpath(data + QStringLiteral("Database"));
        const QString delivered = QDir(exeDir + QStringLiteral(LINVEX_STARTER_FROM_BIN))
                                      .absoluteFilePath(QLatin1String(kCatalogueFileName));
        if (QFileInfo::exists(delivered)) {
            // Copying to a temporary name and then renaming keeps a half-written catalogue from
            // appearing as the target. QFile::copy does not overwrite, so a leftover temporary
            // file is removed first.
            const QString temp = target + QStringLiteral(".new");
            QFile::remove(temp);
            if (QFile::copy(delivered, temp) && !QFile::rename(temp, target)) QFile::remove(temp);
        }
    }
    return data;
}
