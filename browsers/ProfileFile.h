#pragma once

#include <QByteArray>
#include <QString>

// The files of a browser profile, read as files and nothing else: the path must lead (after
// its links) to a regular file no larger than the limit of its kind. A FIFO or a device is
// never opened in a way that could block or read without end, and a file that grows past its
// limit while it is read is refused all the same.
namespace browsers {

// Bookmarks, Local State, profiles.ini, installs.ini: a few kilobytes to a few megabytes.
inline constexpr qint64 kLargestTextFile = qint64(64) << 20;
// places.sqlite, History, favicons.sqlite, Favicons and their logs.
inline constexpr qint64 kLargestDatabaseFile = qint64(4) << 30;

enum class FileStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

// The file's whole content.
FileStatus ReadProfileFile(const QString& path, qint64 limit, QByteArray& bytes);
// The file copied to a new file `to` (created 0600, never replacing one); a partial copy is
// removed.
FileStatus CopyProfileFile(const QString& from, const QString& to, qint64 limit);
// The message for a status other than Ok, naming the file.
QString ProfileFileError(FileStatus status, const QString& path, qint64 limit);

}  // namespace browsers
