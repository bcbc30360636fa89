#include "shell/ProgramFolder.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "model/PrivateFiles.h"

// The installed starter catalogue's folder, from the executable's.
#ifndef LINVEX_STARTER_FROM_BIN
#define LINVEX_STARTER_FROM_BIN "../share/velqora"
#endif

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Copies source into target, a file that exists, keeping target's mode.
bool CopyInto(const QString& source, const QString& target) {
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (;;) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty()) break;
        if (out.write(chunk) != chunk.size()) return false;
    }
    return in.error() == QFileDevice::NoError && in.atEnd() && out.flush() &&
           ::fsync(out.handle()) == 0;
}

}  // namespace

void SeedCatalogue(const QString& dataFolder, const QString& delivered) {
    const QString target = CataloguePath(dataFolder);
    if (QFileInfo::exists(target)) return;
    MakePrivateFolder(dataFolder + QStringLiteral("Database"));
    if (!QFileInfo(delivered).isFile()) return;
    // Made private before a byte of the catalogue is in it, then renamed into place.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    if (!MakePrivateFile(temp)) return;
    if (!CopyInto(delivered, temp) || !QFile::rename(temp, target)) QFile::remove(temp);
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
    SeedCatalogue(data, QDir(exeDir + QStringLiteral(LINVEX_STARTER_FROM_BIN))
                            .absoluteFilePath(QLatin1String(kCatalogueFileName)));
    return data;
}
