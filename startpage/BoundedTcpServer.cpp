#include "startpage/BoundedTcpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString kGuardName = QStringLiteral("linvex-connection-guard");

// Rides on each accepted socket: the request clock and the bytes the request brought.
class ConnectionGuard final : public QObject {
public:
    ConnectionGuard(QTcpSocket* socket, const BoundedTcpServer::Limits& limits)
        : QObject(socket), m_limits(limits) {
        setObjectName(kGuardName);
        m_clock.setSingleShot(true);
        QObject::connect(&m_clock, &QTimer::timeout, socket, &QTcpSocket::abort);
        // Connected before the HTTP server's own reader, so this sees every byte first.
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_bytes += socket->bytesAvailable();
            if (m_bytes > m_limits.requestBytes) socket->abort();
        });
        Restart();
    }

    void Restart() {
        m_bytes = 0;
        m_clock.start(m_limits.requestMillis);
    }

private:
    BoundedTcpServer::Limits m_limits;
    QTimer m_clock;
    qint64 m_bytes = 0;
};

}  // namespace

BoundedTcpServer::BoundedTcpServer(const Limits& limits, QObject* parent)
    : QTcpServer(parent), m_limits(limits) {}

void BoundedTcpServer::RequestAnswered(QTcpSocket* socket) {
    if (!socket) return;
    // Found by its name: the guard is a plain QObject to the meta-object system.
    if (QObject* guard = socket->findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly))
        static_cast<ConnectionGuard*>(guard)->Restart();
}

void BoundedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_open >= m_limits.connections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    QPointer<BoundedTcpServer> self(this);
    connect(socket, &QObject::destroyed, this, [self] {
        if (self) --self->m_open;
    });
    // Gone with its peer: the HTTP server deletes its sockets as they disconnect, but a socket
    // closed here before it saw one would stay.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    new ConnectionGuard(socket, m_limits);
    addPendingConnection(socket);
}
