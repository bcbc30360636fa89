#pragma once

#include <QString>

#include "browsers/ProfileFile.h"

namespace browsers {

// A folder of the program's own for the private copies of a browser's files, in
// <cache>/Velqora/ProfileCopies/ (XDG_CACHE_HOME, else ~/.cache), a folder that must be the
// user's own and closed to everyone else (0700). Each copy folder is locked (flock) for as
// long as it is in use, so that a sweep by another start of the program leaves it alone; it is
// emptied and removed when the object goes, and also when SIGTERM or SIGINT ends the
// program. One left by a program that was killed outright goes at the next start
// (RemoveLeftoverCopies).
class CopyFolder {
public:
    CopyFolder() = default;
    ~CopyFolder();
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;

    // Makes the folder. NoCopyFolder when it cannot be made: with a text when the place of the
    // copies is not safe to use, else with none (the caller names the file it was copying).
    ProfileResult Make();
    QString Path() const { return m_path; }
    QString FilePath(const QString& name) const;
    // Empties and removes the folder now.
    void Remove();

    static QString Base();

private:
    int m_fd = -1;    // the open folder, holding its lock
    int m_slot = -1;  // its entry in the list a termination signal empties
    QString m_path;
};

// Removes every copy folder that no running program holds.
void RemoveLeftoverCopies();

}  // namespace browsers
