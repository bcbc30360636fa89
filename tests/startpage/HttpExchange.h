#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One HTTP exchange over a plain socket, as a browser or an attacker would make it: the
// request bytes exactly as given, the answer read to its Content-Length (or the peer's close).
struct HttpReply {
    bool answered = false;  // a status line came back
    int status = 0;
    QByteArray head;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;
};

// Blocking; safe in any thread. Connects to 127.0.0.1 (or ::1) on port.
HttpReply Exchange(quint16 port, const QByteArray& request, bool ipv6 = false);

// The same from a worker thread while this thread's event loop keeps running (for a server
// that lives in this thread).
HttpReply ExchangeServed(quint16 port, const QByteArray& request, bool ipv6 = false);

// "GET <path> HTTP/1.1" with the Host of the port and any further header lines.
QByteArray Request(quint16 port, const QByteArray& path, const QByteArray& method = "GET",
                   const QList<QByteArray>& extraHeaders = {});

// The request sent by clients threads at once, each perClient times one after the other,
// while this thread's event loop keeps running; how many of the answers were redirects (302).
// A failure of the test when they are not all done within timeoutMs.
int RedirectsFromClientsAtOnce(quint16 port, const QByteArray& request, int clients, int perClient,
                               int timeoutMs);
