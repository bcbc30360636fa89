/*
 * Sends request bytes over a plain blocking socket and reads the answer back into its head, body
 * and status. Exchange does the whole round trip. ExchangeServed runs it on a worker thread while
 * the caller's event loop turns, and RedirectsFromClientsAtOnce runs it on many threads and counts
 * the 302 answers. Request just builds bytes to pass to them.
 */
#include "HttpExchange.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

QByteArray HttpReply::Header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Splitting at '\n' leaves a '\r' on the line ends, which trimmed() drops from the value.
        // A status line such as "HTTP/1.1 200 OK" has no colon and is passed over; of repeated
        // headers the first wins.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpReply Exchange(quint16 port, const QByteArray& request, bool ipv6) {
    HttpReply reply;
    const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return reply;
    int connected = -1;
    if (ipv6) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (connected != 0) {
        close(fd);
        return reply;
    }
    for (qsizetype sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process.
        const ssize_t n = send(fd, request.constData() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server closed: what it answered, if anything, is still read
        sent += n;
    }
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    qsizetype bodyAt = -1;
    // -1 stands for no Content-Length: the answer then runs until the peer closes.
    qint64 length = -1;
    while (clock.elapsed() < 20'000) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 200 ms lets the loop look at the 20 s limit again even when nothing
        // arrives.
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[65536];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, n);
        if (bodyAt < 0) {
            bodyAt = data.indexOf("\r\n\r\n");
            if (bodyAt >= 0) {
                reply.head = data.left(bodyAt);
                // Header() searches reply.head, so the head has to be stored first.
                const QByteArray value = reply.Header("Content-Length");
                length = value.isEmpty() ? -1 : value.toLongLong();
                // An answer to HEAD may name a length but carries no body; waiting for those bytes
                // would last until the close or the time limit.
                if (request.startsWith("HEAD ")) length = 0;
            }
        }
        // The 4 is the blank line "\r\n\r\n": with bodyAt 100 and length 50, reading stops once
        // 154 bytes are there.
        if (bodyAt >= 0 && length >= 0 && data.size() - bodyAt - 4 >= length) break;
    }
    close(fd);
    if (bodyAt < 0) return reply;
    reply.body = data.mid(bodyAt + 4, length >= 0 ? length : -1);
    const QList<QByteArray> status = reply.head.left(reply.head.indexOf('\r')).split(' ');
    reply.answered = status.size() >= 2 && status[0].startsWith("HTTP/1.");
    reply.status = reply.answered ? status[1].toInt() : 0;
    return reply;
}

HttpReply ExchangeServed(quint16 port, const QByteArray& request, bool ipv6) {
    HttpReply reply;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        reply = Exchange(port, request, ipv6);
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done.load(); }, 30'000);
    // The wait is longer than Exchange's 20 s of reading. reply is returned after the join, so the
    // worker has finished writing it.
    worker.join();
    return reply;
}

QByteArray Request(quint16 port, const QByteArray& path, const QByteArray& method,
                   const QList<QByteArray>& extraHeaders) {
    QByteArray request =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    for (const QByteArray& line : extraHeaders) request += line + "\r\n";
    return request + "Connection: close\r\n\r\n";
}

int RedirectsFromClientsAtOnce(quint16 port, const QByteArray& request, int clients, int perClient,
                               int timeoutMs) {
    std::atomic<int> redirected{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            for (int i = 0; i < perClient; ++i)
                if (Exchange(port, request).status == 302) ++redirected;
            ++finished;
        });
    // EXPECT, so that a timeout still reaches the joins below: the threads use this function's
    // locals, and destroying a joinable std::thread terminates the process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load() == clients; }, timeoutMs));
    for (std::thread& thread : threads) thread.join();
    return redirected.load();
}
