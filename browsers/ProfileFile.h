#pragma once

#include <QByteArray>
#include <QString>

#include "model/Result.h"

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

// How choosing or reading a browser profile went; a failure's text names the file or folder.
enum class ProfileStatus {
    Read,
    UnknownBrowser,  // no browser the program reads goes by that name
    NoProfile,       // the browser has no default profile
    NotAProfile,     // the folder is no profile (nor user-data folder) of the browser
    FileRefused,     // a file is missing, no regular file, too large, or cannot be read
    Damaged,         // a file is damaged or not the browser's own
    NoCopyFolder,    // the program's folder for private copies cannot be made or is not safe
};
using ProfileResult = Result<ProfileStatus>;

// The file's whole content.
FileStatus ReadProfileFile(const QString& path, qint64 limit, QByteArray& bytes);
// The file copied to a new file `to` (created 0600, never replacing one); a partial copy is
// removed.
FileStatus CopyProfileFile(const QString& from, const QString& to, qint64 limit);
// The message for a status other than Ok, naming the file.
QString ProfileFileError(FileStatus status, const QString& path, qint64 limit);
// A status other than Ok as the profile's failure.
ProfileResult ProfileFileRefusal(FileStatus status, const QString& path, qint64 limit);

}  // namespace browsers
