#include "browsers/CopyFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "res/Strings.h"

namespace browsers {
namespace {

constexpr char kPrefix[] = "copy-";
constexpr int kAttempts = 8;

// The folders a termination signal empties. The handler may only do async-signal-safe
// work: it reads these fixed buffers, claims an entry with an atomic exchange, and uses
// nothing but system calls.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
enum SlotState : int { Free, Busy, Live, Emptied };
struct Slot {
    std::atomic<int> state{Free};
    int fd = -1;
    char path[kPathBytes] = {};
};
Slot g_slots[kSlots];
std::atomic<bool> g_ending{false};
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Unlinks every entry of the open folder, from system calls alone (the signal handler uses
// it too). A pass that removes something is followed by another from the start, so that
// entries moved by the removals are not missed.
void EmptyFolder(int fd) {
    alignas(LinuxDirent64) char buffer[4096];
    for (int pass = 0; pass < 8; ++pass) {
        if (::lseek(fd, 0, SEEK_SET) != 0) return;
        bool removed = false;
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                if (::unlinkat(fd, name, 0) == 0) removed = true;
            }
        }
        if (!removed) return;
    }
}

void OnTermination(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    g_ending.store(true);
    for (Slot& slot : g_slots) {
        int expected = Live;
        if (!slot.state.compare_exchange_strong(expected, Busy)) continue;
        EmptyFolder(slot.fd);
        ::rmdir(slot.path);
        slot.state.store(Emptied);
    }
    errno = savedErrno;
    // Then what the signal did before: the window's orderly quit, or the end of the program.
    const struct sigaction& previous = g_previous[signal == SIGTERM ? 0 : 1];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        // Delivered as soon as the handler returns: the program ends as the signal asks.
        ::raise(signal);
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
}

// Puts the handler in front of whatever handles the signals now (installed again when
// something has replaced it since). A signal the program ignores stays ignored.
void WatchTermination() {
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    for (int index = 0; index < 2; ++index) {
        struct sigaction current;
        if (::sigaction(kSignals[index], nullptr, &current) != 0) continue;
        if (current.sa_flags & SA_SIGINFO) {
            if (current.sa_sigaction == OnTermination) continue;
        } else if (current.sa_handler == SIG_IGN) {
            continue;
        }
        g_previous[index] = current;
        struct sigaction action = {};
        action.sa_sigaction = OnTermination;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        ::sigaction(kSignals[index], &action, nullptr);
    }
}

int TakeSlot(int fd, const QByteArray& path) {
    if (size_t(path.size()) >= kPathBytes) return -1;
    for (int index = 0; index < kSlots; ++index) {
        Slot& slot = g_slots[index];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Busy)) continue;
        slot.fd = fd;
        std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
        slot.state.store(Live);
        return index;
    }
    return -1;
}

// The open folder of the copies, when it is a folder (not a link) of this user's that no one
// else may enter.
int OpenBase(bool create, QString& error) {
    const QString base = CopyFolder::Base();
    const QByteArray name = QFile::encodeName(base);
    if (create) {
        QDir().mkpath(QFileInfo(base).absolutePath());
        if (::mkdir(name.constData(), 0700) == 0) ::chmod(name.constData(), 0700);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) == 0700)
        return fd;
    if (fd >= 0 || errno == ELOOP || errno == ENOTDIR)
        error = LoadResString(IDS_BROWSER_COPY_FOLDER_UNSAFE).arg(QDir::toNativeSeparators(base));
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

QString CopyFolder::Base() {
    QString folder = qEnvironmentVariable("XDG_CACHE_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.cache");
    return folder + QStringLiteral("/Velqora/ProfileCopies");
}

CopyFolder::~CopyFolder() { Remove(); }

QString CopyFolder::FilePath(const QString& name) const { return m_path + u'/' + name; }

ProfileResult CopyFolder::Make() {
    Remove();
    const ProfileResult failed(ProfileStatus::NoCopyFolder);
    // A program on its way out makes no new copies.
    if (g_ending.load()) return failed;
    QString unsafe;
    const int base = OpenBase(true, unsafe);
    if (base < 0) return ProfileResult(ProfileStatus::NoCopyFolder, unsafe);
    WatchTermination();
    for (int attempt = 0; attempt < kAttempts && m_fd < 0; ++attempt) {
        const QByteArray name =
            kPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdirat(base, name.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const int fd =
            ::openat(base, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info;
        // A sweep by another start may have taken the new folder before its lock: it holds
        // it, or has removed it already (no links left). Another name then.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 &&
            info.st_nlink > 0) {
            m_fd = fd;
            m_path = QFile::decodeName(QFile::encodeName(Base()) + '/' + name);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    ::close(base);
    if (m_fd < 0) return failed;
    m_slot = TakeSlot(m_fd, QFile::encodeName(m_path));
    return {};
}

void CopyFolder::Remove() {
    if (m_fd < 0) return;
    bool mine = true;
    if (m_slot >= 0) {
        int expected = Live;
        // The signal handler may have emptied it already, or be at it now.
        mine = g_slots[m_slot].state.compare_exchange_strong(expected, Busy);
        if (!mine)
            while (g_slots[m_slot].state.load() != Emptied) {
            }
    }
    if (mine) {
        EmptyFolder(m_fd);
        ::rmdir(QFile::encodeName(m_path).constData());
    }
    ::close(m_fd);
    if (m_slot >= 0) g_slots[m_slot].state.store(Free);
    m_fd = -1;
    m_slot = -1;
    m_path.clear();
}

void RemoveLeftoverCopies() {
    QString ignored;
    const int base = OpenBase(false, ignored);
    if (base < 0) return;
    const int listing = ::dup(base);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) ::close(listing);
        ::close(base);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kPrefix, sizeof kPrefix - 1) != 0) continue;
        const int fd =
            ::openat(base, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A folder whose lock is free belongs to no running program.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            EmptyFolder(fd);
            ::unlinkat(base, entry->d_name, AT_REMOVEDIR);
        }
        ::close(fd);
    }
    ::closedir(dir);
    ::close(base);
}

}  // namespace browsers
