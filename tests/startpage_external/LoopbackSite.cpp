/*
 * Serves one fixed page on a loopback port and keeps the head of each request for the test to look
 * at. The constructor opens the listener and then starts the thread, which takes connections one
 * after another. The list of heads is shared with the test thread under a mutex, and an atomic
 * flag ends the loop.
 */
#include "LoopbackSite.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackSite::LoopbackSite() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0 for the system to choose, so getsockname reads back the real one. If
    // a step fails, m_port stays 0.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(m_listener, 16) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackSite::~LoopbackSite() {
    m_stop = true;
    // The thread polls the listener, so it has to end before the descriptor is closed.
    m_thread.join();
    close(m_listener);
}

QString LoopbackSite::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QList<QByteArray> LoopbackSite::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackSite::Serve() {
    static const QByteArray page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>到达</title></head>"
        "<body><p>到达了本机测试站</p></body></html>";
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // The timeout of 100 ms lets an idle loop notice m_stop.
        if (poll(&p, 1, 100) <= 0) continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        QByteArray head;
        // A head may come in pieces; reading stops at its blank line or at 64 KiB.
        while (!head.contains("\r\n\r\n") && head.size() < 65536) {
            pollfd c{client, POLLIN, 0};
            if (poll(&c, 1, 5000) <= 0) break;
            char buffer[4096];
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, n);
        }
        {
            // Recorded before the answer goes out, so a browser showing the page is already in
            // Requests().
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.append(head);
        }
        const QByteArray answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Content-Length: " +
            QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
        // MSG_NOSIGNAL keeps a browser that has hung up from ending the test with SIGPIPE.
        send(client, answer.constData(), answer.size(), MSG_NOSIGNAL);
        close(client);
    }
}
