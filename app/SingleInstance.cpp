#include "app/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include "store/CatalogueFile.h"
#include "store/ServerEngine.h"
#include "store/Settings.h"

namespace {

const char kActivate[] = "activate\n";
const char kDone[] = "ok\n";
// sun_path holds 108 bytes with the closing zero.
constexpr qsizetype kMaxSocketPath = 107;

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(ServerName(key)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& key) {
    // The user is part of the hash: a name outside the runtime folder lives in a shared one.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::number(::getuid()) + '\0' + key.toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    const QString file = QStringLiteral("velqora-") + QString::fromLatin1(hash);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(file);
    if (!runtime.isEmpty() && QFile::encodeName(path).size() <= kMaxSocketPath) return path;
    return file;  // QLocalServer puts a bare name in the temporary folder
}

bool SingleInstance::HandOverOrListen() {
    // Two starts at the same moment must not both listen: the check and the listen are
    // one step under a lock file (a lock of a killed program counts as stale).
    QLockFile lock(m_name + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(5000);
    if (HandOver()) return true;
    Listen();
    if (locked) lock.unlock();
    return false;
}

bool SingleInstance::HandOver() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(2000)) return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(2000);
    // The answer tells that the window came forward; a window too busy to answer is there
    // all the same.
    socket.waitForReadyRead(3000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered on the name: whatever socket is there belongs to a program that ended.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine() == kActivate) {
                    emit activationRequested();
                    socket->write(kDone);
                    socket->flush();
                }
            });
        }
    });
    return true;
}

QString InstanceKey(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

QString ProgramInstanceKey(const QString& appDir) {
    ServerSource server;
    if (ReadServerSource(StoreSettings::Load().dataSource, &server))
        return QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(server.user, server.server, server.port, server.database);
    return InstanceKey(CataloguePath(appDir));
}

void RaiseWindow(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
