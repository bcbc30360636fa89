#include "browsers/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "res/Strings.h"

namespace browsers {
namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now, telling whether everything written reached the file.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

FileStatus StatusOf(const struct stat& info, qint64 limit) {
    if (!S_ISREG(info.st_mode)) return FileStatus::NotRegular;
    if (info.st_size > limit) return FileStatus::TooLarge;
    return FileStatus::Ok;
}

// Opens the file for reading after checking what it is, and checks again what was opened:
// the path may have been swapped between the two. O_NONBLOCK keeps a FIFO put in its place
// from blocking the open.
FileStatus OpenChecked(const QString& path, qint64 limit, int& fd) {
    fd = -1;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
    if (const FileStatus status = StatusOf(info, limit); status != FileStatus::Ok) return status;
    fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileStatus::Missing : FileStatus::Unreadable;
    FileStatus status = ::fstat(fd, &info) == 0 ? StatusOf(info, limit) : FileStatus::Unreadable;
    if (status == FileStatus::Ok) {
        // Reads of a regular file do not block; the flag is dropped all the same.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            status = FileStatus::Unreadable;
    }
    if (status != FileStatus::Ok) {
        ::close(fd);
        fd = -1;
    }
    return status;
}

// Reads what is left of the file in chunks, handing each to `take`; never more than limit
// bytes in all: a file that grew past it is refused.
template <typename Take>
FileStatus ReadBounded(int fd, qint64 limit, Take take) {
    char buffer[1 << 16];
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return FileStatus::Unreadable;
        }
        if (got == 0) return FileStatus::Ok;
        total += got;
        if (total > limit) return FileStatus::TooLarge;
        if (!take(buffer, got)) return FileStatus::Unreadable;
    }
}

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

FileStatus ReadProfileFile(const QString& path, qint64 limit, QByteArray& bytes) {
    bytes.clear();
    int raw = -1;
    const FileStatus opened = OpenChecked(path, limit, raw);
    if (opened != FileStatus::Ok) return opened;
    Fd fd(raw);
    struct stat info;
    if (::fstat(fd.get(), &info) == 0) bytes.reserve(qsizetype(info.st_size));
    const FileStatus status = ReadBounded(fd.get(), limit, [&](const char* data, ssize_t size) {
        bytes.append(data, qsizetype(size));
        return true;
    });
    if (status != FileStatus::Ok) bytes.clear();
    return status;
}

FileStatus CopyProfileFile(const QString& from, const QString& to, qint64 limit) {
    int raw = -1;
    const FileStatus opened = OpenChecked(from, limit, raw);
    if (opened != FileStatus::Ok) return opened;
    Fd source(raw);
    const QByteArray target = QFile::encodeName(to);
    Fd copy(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.get() < 0) return FileStatus::Unreadable;
    FileStatus status = ReadBounded(source.get(), limit, [&](const char* data, ssize_t size) {
        return WriteAll(copy.get(), data, size);
    });
    if (!copy.Close() && status == FileStatus::Ok) status = FileStatus::Unreadable;
    if (status != FileStatus::Ok) ::unlink(target.constData());
    return status;
}

QString ProfileFileError(FileStatus status, const QString& path, qint64 limit) {
    const QString shown = QDir::toNativeSeparators(path);
    switch (status) {
        case FileStatus::Ok:
            return QString();
        case FileStatus::Missing:
            return LoadResString(IDS_BROWSER_FILE_MISSING).arg(shown);
        case FileStatus::NotRegular:
            return LoadResString(IDS_BROWSER_FILE_NOT_REGULAR).arg(shown);
        case FileStatus::TooLarge:
            return LoadResString(IDS_BROWSER_FILE_TOO_LARGE)
                .arg(shown, QString::number(limit >> 20));
        case FileStatus::Unreadable:
            break;
    }
    return LoadResString(IDS_BROWSER_FILE_UNREADABLE).arg(shown);
}

}  // namespace browsers

namespace browsers {

ProfileResult ProfileFileRefusal(FileStatus status, const QString& path, qint64 limit) {
    return ProfileResult(ProfileStatus::FileRefused, ProfileFileError(status, path, limit));
}

}  // namespace browsers
