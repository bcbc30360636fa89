#include "app/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <utility>

#include "store/CatalogueFile.h"
#include "store/ProgramStore.h"

namespace {

const char kActivate[] = "activate\n";
const char kDone[] = "ok\n";
// sun_path holds 108 bytes with the closing zero.
constexpr qsizetype kMaxSocketPath = 107;
// How many names one catalogue's socket may take when something else sits at the first.
constexpr int kNameCount = 8;
// The only message is "activate\n": a client is never given more room or time than that needs.
constexpr qsizetype kMaxMessage = 64;
constexpr int kClientTimeLimitMs = 3000;
constexpr int kMaxClients = 8;
// The fallback folders, and what a remembered name must look like to be looked at at all.
const char kFallbackTemplate[] = "/tmp/velqora-XXXXXX";
constexpr qsizetype kMaxRememberedSize = 256;

QString SocketFile(const QString& key) {
    // The user is part of the hash: the fallback folders live in a shared place.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::number(::getuid()) + '\0' + key.toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return QStringLiteral("velqora-") + QString::fromLatin1(hash);
}

QString NameSuffix(int index) {
    return index == 0 ? QString() : QStringLiteral("-%1").arg(index + 1);
}

// Room for the longest name of a catalogue's socket.
bool FitsSocketAddress(const QString& folder) {
    const QString longest =
        folder + QLatin1Char('/') + SocketFile(QString()) + NameSuffix(kNameCount - 1);
    return QFile::encodeName(longest).size() <= kMaxSocketPath;
}

// A folder only this user can enter: a folder (a link to one only when asked), the user's
// own, mode 0700.
bool IsPrivateFolder(const QString& path, bool followLink) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

// The user's cache folder of the program, made 0700 when missing; trusted when it is the
// user's and no one else can write into it.
QString CacheFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = cache + QStringLiteral("/Velqora");
    const QByteArray name = QFile::encodeName(folder);
    QDir().mkpath(cache);
    ::mkdir(name.constData(), 0700);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
        return QString();
    return folder;
}

// The file that keeps the fallback folder's name, one per machine (a home folder may be
// shared between machines, /tmp is not).
QString RememberedFile(const QString& cacheFolder) {
    QString host = QSysInfo::machineHostName();
    host.removeIf([](QChar c) {
        return !(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') &&
               c != QLatin1Char('-');
    });
    return cacheFolder + QStringLiteral("/socket-folder-") + host;
}

QString ReadRemembered(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return QString();
    QByteArray text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        info.st_size <= kMaxRememberedSize) {
        text.resize(kMaxRememberedSize);
        const ssize_t got = ::read(fd, text.data(), size_t(text.size()));
        text.resize(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    const QString folder = QFile::decodeName(text.trimmed());
    // Only a name the program itself could have made.
    const QString prefix = QString::fromLatin1(kFallbackTemplate).chopped(6);
    if (!folder.startsWith(prefix) || folder.size() != prefix.size() + 6 ||
        folder.mid(prefix.size()).contains(QLatin1Char('/')))
        return QString();
    return folder;
}

void Remember(const QString& file, const QString& folder) {
    const QByteArray target = QFile::encodeName(file);
    const QByteArray written = target + ".new";
    const int fd =
        ::open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray text = QFile::encodeName(folder) + '\n';
    const bool whole = ::fchmod(fd, 0600) == 0 &&
                       ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    if (::close(fd) == 0 && whole && ::rename(written.constData(), target.constData()) == 0) return;
    ::unlink(written.constData());
}

// A folder of the user's own under /tmp, the same one start after start while it stays
// the user's 0700 folder.
QString FallbackFolder() {
    const QString cache = CacheFolder();
    std::unique_ptr<QLockFile> lock;
    QString remembered;
    if (!cache.isEmpty()) {
        // Two starts at once make one folder, not one each.
        lock = std::make_unique<QLockFile>(RememberedFile(cache) + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        lock->tryLock(5000);
        remembered = RememberedFile(cache);
        const QString folder = ReadRemembered(remembered);
        if (!folder.isEmpty() && IsPrivateFolder(folder, false)) return folder;
    }
    QByteArray made(kFallbackTemplate);
    if (!::mkdtemp(made.data())) return QString();
    const QString folder = QFile::decodeName(made);
    if (!remembered.isEmpty()) Remember(remembered, folder);
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_names(ServerNames(key)) {}

SingleInstance::~SingleInstance() {
    // The clients go first, while their bookkeeping is still here.
    delete m_server;
}

QString SingleInstance::SocketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !QDir::isRelativePath(runtime) && IsPrivateFolder(runtime, true) &&
        FitsSocketAddress(runtime))
        return QDir::cleanPath(runtime);
    const QString folder = FallbackFolder();
    return FitsSocketAddress(folder) ? folder : QString();
}

QString SingleInstance::ServerName(const QString& key) {
    const QString folder = SocketFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + SocketFile(key);
}

QStringList SingleInstance::ServerNames(const QString& key) {
    const QString first = ServerName(key);
    QStringList names;
    if (first.isEmpty()) return names;
    for (int i = 0; i < kNameCount; ++i) names.append(first + NameSuffix(i));
    return names;
}

bool SingleInstance::HandOverOrListen() {
    if (m_names.isEmpty()) return false;
    // Two starts at the same moment must not both listen: the check and the listen are
    // one step under a lock file (a lock of a killed program counts as stale).
    QLockFile lock(m_names.first() + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(5000);
    QString free;
    for (const QString& name : std::as_const(m_names)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(name).constData(), &info) != 0) {
            if (errno == ENOENT && free.isEmpty()) free = name;
            continue;
        }
        // Only a socket of the user's own is spoken to or replaced; anything else at a name
        // is none of ours.
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) continue;
        bool gone = false;
        if (HandOver(name, &gone)) return true;
        // Refused: nobody listens, the socket belongs to a program that ended. A socket that
        // only could not be reached now (its queue full) may be a live window's: left alone.
        if (gone && ::unlink(QFile::encodeName(name).constData()) == 0 && free.isEmpty())
            free = name;
    }
    if (!free.isEmpty()) Listen(free);
    if (locked) lock.unlock();
    return false;
}

bool SingleInstance::HandOver(const QString& name, bool* gone) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000)) {
        *gone = socket.error() == QLocalSocket::ConnectionRefusedError;
        return false;
    }
    socket.write(kActivate);
    socket.waitForBytesWritten(2000);
    // The answer tells that the window came forward; a window too busy to answer is there
    // all the same.
    socket.waitForReadyRead(3000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen(const QString& name) {
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) return false;
    m_server = server.release();
    m_listening = name;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return true;
}

void SingleInstance::Accept() {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (m_clients >= kMaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++m_clients;
        connect(client, &QObject::destroyed, this, [this] { --m_clients; });
        // Never more than a message's worth of bytes waits in the window.
        client->setReadBufferSize(kMaxMessage + 1);
        auto* limit = new QTimer(client);
        limit->setObjectName(QStringLiteral("clientTimeLimit"));
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this, client] { Serve(client, true); });
        connect(client, &QLocalSocket::readyRead, this, [this, client] { Serve(client, false); });
        limit->start(kClientTimeLimitMs);
        // Bytes may have come with the connection.
        if (client->bytesAvailable() > 0) Serve(client, false);
    }
}

void SingleInstance::Serve(QLocalSocket* client, bool timeUp) {
    const QByteArray head = client->peek(kMaxMessage + 1);
    const qsizetype end = head.indexOf('\n');
    if (end < 0 && head.size() <= kMaxMessage && !timeUp) return;  // more to come
    auto* limit = client->findChild<QTimer*>(QStringLiteral("clientTimeLimit"));
    // One message per connection: from here on the client is only let go.
    disconnect(client, &QLocalSocket::readyRead, this, nullptr);
    if (limit) limit->disconnect(this);
    if (end < 0 || end >= kMaxMessage || client->read(end + 1) != kActivate) {
        client->abort();
        client->deleteLater();
        return;
    }
    emit activationRequested();
    client->write(kDone);
    client->disconnectFromServer();
    // A client that does not take its answer is not waited for.
    if (limit) {
        connect(limit, &QTimer::timeout, client, &QLocalSocket::abort);
        limit->start(kClientTimeLimitMs);
    }
}

QString InstanceKey(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

QString ProgramInstanceKey(const QString& appDir) {
    return ProgramCatalogueKey(InstanceKey(CataloguePath(appDir)));
}

void RaiseWindow(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
