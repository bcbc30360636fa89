/*
 * Makes folders and files that only their owner can use, and judges success by what is on disk
 * afterwards, not by who made it. MakePrivateFile first sends the file's folder through
 * MakePrivateFolder, then creates the file in it. Modes are set only on what was just created,
 * except by SetPrivateMode, which changes an existing file.
 */
#include "model/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

bool IsFolder(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MakePrivateFolder(const QString& folder) {
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (absolute.isEmpty()) return false;
    // From the root down, so that each folder made is made inside one that is there.
    QString prefix;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(prefix);
        if (IsFolder(name)) continue;
        // If another process makes the folder first, mkdir fails with EEXIST, which is accepted as
        // long as a folder is there now.
        if (::mkdir(name.constData(), 0700) == 0) {
            // The umask may have taken the owner's bits too.
            ::chmod(name.constData(), 0700);
        } else if (errno != EEXIST || !IsFolder(name)) {
            return false;
        }
    }
    return IsFolder(QFile::encodeName(absolute));
}

bool MakePrivateFile(const QString& path) {
    const QFileInfo info(path);
    if (!MakePrivateFolder(info.absolutePath())) return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const bool ok = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        return ok;
    }
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link gives false even when it leads to a regular
    // file.
    return errno == EEXIST && ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SetPrivateMode(const QString& path) {
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}
