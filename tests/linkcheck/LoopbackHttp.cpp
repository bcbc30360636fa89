/*
 * Answers HTTP requests for the link check tests from a table of prepared answers, with a TLS
 * listener and a finder of closed ports beside it. OnConnection wires up each new socket, OnData
 * gathers its bytes until the header is complete and picks the answer by path, and Respond writes
 * it and starts the close. What belongs to one connection lives in the socket's own properties,
 * "request" and "counted". The in-flight counts rise once a header is complete and fall when that
 * socket disconnects. All this runs on signals, so nothing is answered unless the thread's event
 * loop runs.
 */
#include "tests/linkcheck/LoopbackHttp.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

QByteArray Reason(int code) {
    switch (code) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttp::LoopbackHttp(const QString& address, InFlight* counter)
    : m_address(address), m_shared(counter) {
    // Port 0 lets the system choose a free port, which serverPort() then reports, so several
    // servers can run side by side.
    m_server.listen(QHostAddress(address), 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttp::OnConnection);
}

void LoopbackHttp::Redirect(const QString& path, int code, const QString& location) {
    Answer answer;
    answer.code = code;
    answer.headers.append({QByteArray("Location"), location.toUtf8()});
    Route(path, answer);
}

QString LoopbackHttp::HostPort() const {
    return QStringLiteral("%1:%2").arg(m_address).arg(m_server.serverPort());
}

QString LoopbackHttp::Url(const QString& path) const {
    return QStringLiteral("http://") + HostPort() + path;
}

void LoopbackHttp::OnConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied until it
    // yields null.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("counted", false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A client that leaves before its header was complete was never counted, and lowering
            // the counts for it would take them below zero.
            if (socket->property("counted").toBool()) {
                m_inFlight.Down();
                if (m_shared) m_shared->Down();
            }
            socket->deleteLater();
        });
    }
}

void LoopbackHttp::OnData(QTcpSocket* socket) {
    // TCP may cut a header anywhere, such as "GET /a HT" and then the rest, so the bytes so far
    // are kept on the socket.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // "counted" also marks the request as taken: bytes that follow the header, such as a body,
    // start no second answer.
    if (socket->property("counted").toBool() || !request.contains("\r\n\r\n")) return;
    // "GET /a HTTP/1.1" gives "GET" and "/a" as the first two parts. A query string stays in the
    // path, so "/a?x=1" needs a route of its own.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    if (line.size() < 2) return;
    const QString method = QString::fromLatin1(line[0]);
    const QString path = QString::fromLatin1(line[1]);
    m_log.append(method + QLatin1Char(' ') + path);
    socket->setProperty("counted", true);
    m_inFlight.Up();
    if (m_shared) m_shared->Up();

    Answer answer;
    answer.code = 404;
    answer = m_routes.value(path, answer);
    // The request stays counted as in flight until the client gives up and disconnects.
    if (answer.never) return;
    if (answer.hangUp) {
        socket->abort();
        return;
    }
    if (answer.delayMs > 0) {
        // With the socket as context, the timer is dropped if the socket is deleted during the
        // delay, and Respond never gets a dangling pointer.
        QTimer::singleShot(answer.delayMs, socket,
                           [this, socket, method, answer] { Respond(socket, method, answer); });
    } else {
        Respond(socket, method, answer);
    }
}

void LoopbackHttp::Respond(QTcpSocket* socket, const QString& method, const Answer& answer) {
    const bool head = method == QLatin1String("HEAD");
    // With code 200 and headCode 405, a HEAD gets 405 and a GET 200; a headCode of 0 means both
    // get the same code.
    const int code = head && answer.headCode ? answer.headCode : answer.code;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(code) + ' ' + Reason(code) + "\r\n";
    // A HEAD is told the length of the body too, though the body itself is left out below.
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    response += "Connection: close\r\n";
    for (const auto& [name, value] : answer.headers) response += name + ": " + value + "\r\n";
    response += "\r\n";
    if (!head) response += answer.body;
    socket->write(response);
    // Unlike abort(), this closes only after the written bytes have gone out.
    socket->disconnectFromHost();
}

SelfSignedTls::SelfSignedTls(const QString& address) : m_address(address) {
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   key, QStringLiteral("-out"), certificate, QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=") + address});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl req failed: ") + openssl.errorString() +
                  QString::fromLocal8Bit(openssl.readAllStandardError());
        return;
    }
    // Both files are read here because the temporary folder goes away with the constructor; the
    // configuration keeps the parsed key and certificate.
    QFile keyFile(key);
    QFile certificateFile(certificate);
    keyFile.open(QIODevice::ReadOnly);
    certificateFile.open(QIODevice::ReadOnly);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    if (!m_server.listen(QHostAddress(address), 0)) m_error = m_server.errorString();
}

QString SelfSignedTls::Url(const QString& path) const {
    return QStringLiteral("https://%1:%2%3").arg(m_address).arg(m_server.serverPort()).arg(path);
}

quint16 ClosedPort(const QString& address) {
    QTcpServer server;
    server.listen(QHostAddress(address), 0);
    // The port must be read before close(), as a server that does not listen reports 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
