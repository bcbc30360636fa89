#include "store/CatalogueBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <optional>

#include "store/AdoDatabase.h"
#include "store/CatalogueFile.h"
#include "store/CatalogueSchema.h"
#include "store/Engine.h"
#include "store/SqliteEngine.h"
#include "store/SqliteHandle.h"
#include "store/StoreNames.h"

namespace {

using sqlite::Connection;
using sqlite::Statement;

bool SameFile(const QString& a, const QString& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), ec);
    return !ec && same;
}

// A journal with content beside a file: another program is changing it, or one was cut
// off in the middle of a change. Its main file alone is then no consistent catalogue.
bool HasJournal(const QString& path) {
    for (const char* suffix : {"-journal", "-wal"}) {
        const QFileInfo journal(path + QLatin1String(suffix));
        if (journal.exists() && (!journal.isFile() || journal.size() > 0)) return true;
    }
    return false;
}

bool SyncPath(const QString& path, bool folder) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The program's temporary files beside a file: "<name>.backup-XXXXXX.tmp" for a backup
// being written, "<name>.restore-XXXXXX.tmp" for a restore's checked copy, each with the
// journals SQLite may put beside it.
const QString kBackupKind = QStringLiteral("backup");
const QString kRestoreKind = QStringLiteral("restore");
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

QRegularExpression LeftoverPattern(const QString& fileName) {
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(fileName) +
                              QStringLiteral("\\.(backup|restore)-[A-Za-z0-9]{6}\\.tmp"
                                             "(-journal|-wal|-shm)?$"));
}

// A new empty file in folder named for fileName and its kind, for a file being made there.
QString NewFileIn(const QString& folder, const QString& fileName, const QString& kind) {
    QTemporaryFile file(folder + QLatin1Char('/') + fileName + QLatin1Char('.') + kind +
                        QStringLiteral("-XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) return QString();
    const QString name = file.fileName();
    file.close();
    return name;
}

void RemoveFile(const QString& path) {
    if (path.isEmpty()) return;
    QFile::remove(path);
    for (const char* suffix : kSideFiles) QFile::remove(path + QLatin1String(suffix));
}

// Whether some process holds the file open (Linux: its descriptors under /proc).
bool IsOpenAnywhere(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.front().isDigit()) continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) == target) return true;
        }
    }
    return false;
}

// The mode a replaced file keeps; a new file is the user's alone (0600), as every file the
// program makes for the user's data is.
QFileDevice::Permissions ModeFor(const QString& replaced) {
    if (QFileInfo::exists(replaced)) return QFile::permissions(replaced);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
           QFileDevice::WriteUser;
}

// Copies the bytes of source into target (which exists) and syncs them.
CatalogueResult CopyBytes(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return CatalogueStatus::Unreadable;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return CatalogueStatus::WriteFailed;
    QByteArray chunk;
    for (;;) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd())
                return CatalogueStatus::Unreadable;
            break;
        }
        if (out.write(chunk) != chunk.size()) return CatalogueStatus::WriteFailed;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) return CatalogueStatus::WriteFailed;
    return CatalogueStatus::Ok;
}

quint32 BigEndian(const QByteArray& bytes, int offset, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// The file's header: an SQLite file, and not cut short of the pages it says it has.
CatalogueResult CheckHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CatalogueStatus::Unreadable;
    const QByteArray header = file.read(100);
    if (file.error() != QFileDevice::NoError) return CatalogueStatus::Unreadable;
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return CatalogueStatus::NotDatabase;
    quint32 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return CatalogueStatus::NotDatabase;
    const qint64 size = file.size();
    if (size < pageSize || size % pageSize != 0) return CatalogueStatus::NotDatabase;
    // The page count in the header counts only when the header says it is current; then
    // the file holds exactly that many pages (more would be bytes no catalogue has).
    const quint32 pages = BigEndian(header, 28, 4);
    const bool countValid = pages > 0 && BigEndian(header, 24, 4) == BigEndian(header, 92, 4);
    if (countValid && size != qint64(pages) * pageSize) return CatalogueStatus::NotDatabase;
    return CatalogueStatus::Ok;
}

CatalogueStatus StatusOfError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return CatalogueStatus::NotDatabase;
        case SQLITE_CORRUPT:
            return CatalogueStatus::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
            return CatalogueStatus::InUse;  // a journal that wants replaying
        default:
            return CatalogueStatus::Unreadable;
    }
}

// A read-only connection on a file that passed the header check: sound, marked as ours,
// of a layout we read, with the three tables and their columns.
CatalogueResult CheckOpened(sqlite3* db) {
    {
        // The full check: quick_check does not compare the indexes with their tables, and
        // a catalogue whose index lost a row keeps a deleted site and miscounts clicks.
        Statement check(db, "PRAGMA integrity_check");
        if (!check.Prepared()) return StatusOfError(check.PrepareCode());
        int rc = check.Step();
        if (rc != SQLITE_ROW) return StatusOfError(rc);
        if (check.Text(0) != QLatin1String("ok")) return CatalogueStatus::Damaged;
        rc = check.Step();
        if (rc != SQLITE_DONE)
            return rc == SQLITE_ROW ? CatalogueStatus::Damaged : StatusOfError(rc);
    }
    return CheckCatalogueLayout(db, UnmarkedCatalogue::Refused);
}

// The full check reads every page of the tables and their indexes again and again: a page
// cache that holds a small catalogue's file reads each page from the disk once. Its cap keeps
// the check of a large catalogue (in a worker beside the window) within the window's memory:
// 64 MB checks 1,000,000 sites in seconds, the rest of the file coming from the system's cache.
constexpr qint64 kCheckCacheLimitKiB = 64 * 1024;

int StopRequested(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load(); }

// Checks a file of our own making (a private copy, a new backup), leaving it open
// read-only in connection when it passes. A set stop cuts the check short.
CatalogueResult CheckOwnFile(const QString& path, Connection& connection,
                             const std::atomic<bool>* stop = nullptr) {
    const CatalogueResult header = CheckHeader(path);
    if (!header.Ok()) return header;
    if (!connection.Open(path, SQLITE_OPEN_READONLY)) return CatalogueStatus::Unreadable;
    sqlite3* db = connection.Get();
    const qint64 cacheKiB = qMin(QFileInfo(path).size() / 1024 + 1, kCheckCacheLimitKiB);
    sqlite3_exec(db, QByteArray("PRAGMA cache_size = -" + QByteArray::number(cacheKiB)).constData(),
                 nullptr, nullptr, nullptr);
    if (stop)
        sqlite3_progress_handler(db, 10000, StopRequested, const_cast<std::atomic<bool>*>(stop));
    const CatalogueResult status =
        stop && stop->load() ? CatalogueStatus::Unreadable : CheckOpened(db);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (!status.Ok()) connection.Close();
    return status;
}

// What the header of a chosen file tells before anything of it is copied: an SQLite
// file with the program's mark and a layout number the program reads.
CatalogueResult CheckCandidateHeader(const QString& path) {
    const CatalogueResult header = CheckHeader(path);
    if (!header.Ok()) return header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CatalogueStatus::Unreadable;
    const QByteArray bytes = file.read(100);
    if (bytes.size() < 100) return CatalogueStatus::NotDatabase;
    if (qint32(BigEndian(bytes, 68, 4)) != store::kApplicationId) return CatalogueStatus::Foreign;
    const qint32 version = qint32(BigEndian(bytes, 60, 4));
    if (version > store::kUserVersion) return CatalogueStatus::TooNew;
    if (version < 0) return CatalogueStatus::BadVersion;
    return CatalogueStatus::Ok;
}

// What can be told of a chosen file from its name and its header.
CatalogueResult CheckCandidatePath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return CatalogueStatus::Missing;
    if (!info.isFile()) return CatalogueStatus::NotAFile;
    if (HasJournal(path)) return CatalogueStatus::InUse;
    return CheckCandidateHeader(path);
}

// Copies a chosen file to copyPath and checks the copy.
CatalogueResult CopyAndCheck(const QString& source, const QString& copyPath,
                             Connection& connection) {
    CatalogueResult status = CheckCandidatePath(source);
    if (status.Ok()) status = CopyBytes(source, copyPath);
    if (status.Ok()) status = CheckOwnFile(copyPath, connection);
    return status;
}

// Checks a complete file, gives it the mode of the file it replaces (a backup is a file like
// that one) or 0600 where it replaces none, and puts it in place, synced with its folder.
CatalogueResult PutInPlace(const QString& temp, const QString& targetPath,
                           const std::atomic<bool>* stop) {
    CatalogueResult status;
    {
        Connection check;
        status = CheckOwnFile(temp, check, stop);
    }
    if (status.Ok() && !QFile::setPermissions(temp, ModeFor(targetPath)))
        status = CatalogueStatus::WriteFailed;
    if (status.Ok() && !SyncPath(temp, false)) status = CatalogueStatus::WriteFailed;
    if (status.Ok()) {
        std::error_code ec;
        std::filesystem::rename(temp.toStdString(), targetPath.toStdString(), ec);
        if (ec) status = CatalogueStatus::WriteFailed;
    }
    if (!status.Ok()) {
        RemoveFile(temp);
        return status;
    }
    SyncPath(QFileInfo(targetPath).absolutePath(), true);
    return CatalogueStatus::Ok;
}

}  // namespace

CatalogueResult CheckCatalogueFile(const QString& path) {
    const CatalogueResult status = CheckCandidatePath(path);
    if (!status.Ok()) return status;
    QTemporaryDir folder;
    if (!folder.isValid()) return CatalogueStatus::WriteFailed;
    const QString copy = folder.filePath(QStringLiteral("candidate.mdb"));
    if (!QFile(copy).open(QIODevice::WriteOnly)) return CatalogueStatus::WriteFailed;
    Connection connection;
    return CopyAndCheck(path, copy, connection);
}

CatalogueResult BackupCatalogue(CAdoDatabase* store, const QString& databasePath,
                                const QString& targetPath, const std::atomic<bool>* stop) {
    // Through the store's engine when it works on the catalogue (a file engine on that file,
    // a server whatever the file), else through a connection of its own on the file.
    Engine* engine = store ? store->ConnectedEngine() : nullptr;
    if (engine && !engine->WorksOn(databasePath)) engine = nullptr;
    if (engine ? engine->IsFile(targetPath) : SameFile(targetPath, databasePath))
        return CatalogueStatus::SameFile;
    if (engine && !engine->IsOpen()) return CatalogueStatus::SourceFailed;

    Connection own;
    if (!engine) {
        // Read-write, so that a change a crash left half done is rolled back before it is
        // read; never created.
        if (!QFileInfo(databasePath).isFile() ||
            !own.Open(databasePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
            return CatalogueStatus::SourceFailed;
    }

    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QFileInfo(folder).isDir()) return CatalogueStatus::WriteFailed;
    RemoveLeftovers(folder, QFileInfo(targetPath).fileName(), ProgramStart());
    const QString temp = NewFileIn(folder, QFileInfo(targetPath).fileName(), kBackupKind);
    if (temp.isEmpty()) return CatalogueStatus::WriteFailed;

    const CatalogueResult status =
        engine ? engine->CopyInto(temp) : CopyCatalogueFile(own.Get(), temp);
    own.Close();
    if (!status.Ok()) {
        RemoveFile(temp);
        return status;
    }
    // Checked, given the mode of the file it replaces, synced and renamed into place.
    return PutInPlace(temp, targetPath, stop);
}

std::recursive_mutex& WholeCatalogueWork() {
    static std::recursive_mutex work;
    return work;
}

CatalogueResult RestoreCatalogue(CAdoDatabase* store, const QString& databasePath,
                                 const QString& sourcePath) {
    // A backup running in a worker finishes first: it reads the catalogue this replaces.
    const std::lock_guard<std::recursive_mutex> hold(WholeCatalogueWork());
    // Into the store's engine when it works on the catalogue, in one transaction; else the
    // checked copy is put in place of the file.
    Engine* engine = store ? store->ConnectedEngine() : nullptr;
    if (engine && !engine->WorksOn(databasePath)) engine = nullptr;
    // The catalogue is the file at databasePath, unless the engine keeps it elsewhere.
    const bool inFile = !engine || engine->IsFile(databasePath);
    if (inFile && SameFile(sourcePath, databasePath)) return CatalogueStatus::SameFile;
    CatalogueResult status = CheckCandidatePath(sourcePath);
    if (!status.Ok()) return status;

    // The private copy lives beside the catalogue file, so that it can be renamed into
    // place; a catalogue kept elsewhere takes it from a private folder.
    QTemporaryDir privateFolder;
    QString staged;
    if (inFile) {
        staged = NewFileIn(QFileInfo(databasePath).absolutePath(),
                           QFileInfo(databasePath).fileName(), kRestoreKind);
    } else if (privateFolder.isValid()) {
        staged = privateFolder.filePath(QStringLiteral("candidate.mdb"));
        if (!QFile(staged).open(QIODevice::WriteOnly)) staged.clear();
    }
    if (staged.isEmpty()) return CatalogueStatus::WriteFailed;
    Connection checked;
    status = CopyAndCheck(sourcePath, staged, checked);
    if (!status.Ok()) {
        checked.Close();
        RemoveFile(staged);
        return status;
    }

    if (engine) {
        status =
            engine->IsOpen() ? engine->ReplaceWith(checked.Get()) : CatalogueStatus::WriteFailed;
        checked.Close();
        RemoveFile(staged);
        return status;
    }

    // No connection on the file: put the checked copy in its place. The old file's
    // journals go first, so that none of them is ever replayed onto the restored file.
    checked.Close();
    if (store) store->Close();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = databasePath + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
            RemoveFile(staged);
            return CatalogueStatus::WriteFailed;
        }
    }
    if (!QFile::setPermissions(staged, ModeFor(databasePath))) {
        RemoveFile(staged);
        return CatalogueStatus::WriteFailed;
    }
    std::error_code ec;
    std::filesystem::rename(staged.toStdString(), databasePath.toStdString(), ec);
    if (ec) {
        RemoveFile(staged);
        return CatalogueStatus::WriteFailed;
    }
    // What the check's connection put beside the copy (a WAL file's -wal and -shm) goes.
    for (const char* suffix : kSideFiles) QFile::remove(staged + QLatin1String(suffix));
    SyncPath(QFileInfo(databasePath).absolutePath(), true);
    return CatalogueStatus::Ok;
}

QDateTime ProgramStart() {
    static const QDateTime start = [] {
        // The process's start as the kernel has it; the first call's time where that is
        // not to be had.
        QFile stat(QStringLiteral("/proc/self/stat"));
        const qint64 ticksPerSecond = ::sysconf(_SC_CLK_TCK);
        QFile uptime(QStringLiteral("/proc/uptime"));
        if (ticksPerSecond > 0 && stat.open(QIODevice::ReadOnly) &&
            uptime.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            // Fields after the command name in parentheses; the start time is field 22.
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            const double up = uptime.readAll().split(' ').value(0).toDouble();
            if (fields.size() > 19 && up > 0) {
                const double started = fields[19].toDouble() / double(ticksPerSecond);
                return QDateTime::currentDateTimeUtc().addMSecs(qint64((started - up) * 1000));
            }
        }
        return QDateTime::currentDateTimeUtc();
    }();
    return start;
}

void RemoveLeftovers(const QString& folder, const QString& fileName, const QDateTime& olderThan) {
    // Only a name that starts with the file's own can be a leftover: the folder's other files
    // are neither matched nor looked at (a start usually finds the catalogue alone).
    const QString prefix = fileName + QLatin1Char('.');
    std::optional<QRegularExpression> pattern;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix)) continue;
        if (!pattern) pattern = LeftoverPattern(fileName);
        if (!pattern->match(name).hasMatch()) continue;
        const QFileInfo entry(dir.filePath(name));
        if (entry.lastModified() >= olderThan || IsOpenAnywhere(entry.filePath())) continue;
        QFile::remove(entry.filePath());
    }
}
