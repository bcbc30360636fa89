#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <memory>

// How many requests are under way on a group of servers, and the most there ever were.
struct InFlight {
    int now = 0;
    int most = 0;
    void Up() { most = std::max(most, ++now); }
    void Down() { --now; }
};

// A small HTTP/1.1 server on a loopback address and a free port, in the test's own thread.
// Every answer closes its connection. Paths without a route answer 404.
class LoopbackHttp : public QObject {
public:
    struct Answer {
        int code = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // A HEAD gets this code instead (405, 501: a server that wants GET).
        int headCode = 0;
        bool never = false;   // accept the request and never answer
        bool hangUp = false;  // close the connection without an answer
        int delayMs = 0;
    };

    explicit LoopbackHttp(const QString& address, InFlight* counter = nullptr);

    void Route(const QString& path, Answer answer) { m_routes[path] = std::move(answer); }
    void Redirect(const QString& path, int code, const QString& location);

    QString Url(const QString& path) const;
    QString HostPort() const;
    // "HEAD /a", "GET /b", ... in the order the requests came.
    const QStringList& Log() const { return m_log; }
    const InFlight& Requests() const { return m_inFlight; }

private:
    void OnConnection();
    void OnData(QTcpSocket* socket);
    void Respond(QTcpSocket* socket, const QString& method, const Answer& answer);

    QTcpServer m_server;
    QString m_address;
    QHash<QString, Answer> m_routes;
    QStringList m_log;
    InFlight m_inFlight;
    InFlight* m_shared;
};

// A TLS server with a certificate that no authority signed, made by openssl at test time.
// It takes connections and does nothing else.
class SelfSignedTls {
public:
    explicit SelfSignedTls(const QString& address);
    bool IsListening() const { return m_server.isListening(); }
    QString Url(const QString& path) const;
    QString Error() const { return m_error; }

private:
    QSslServer m_server;
    QString m_address;
    QString m_error;
};

// A port on the address that nobody listens on (was free a moment ago).
quint16 ClosedPort(const QString& address);
