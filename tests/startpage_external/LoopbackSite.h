#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

// A web site on 127.0.0.1 that answers every request with a small page, in a thread of its
// own: it keeps answering while the test thread waits on a browser.
class LoopbackSite {
public:
    LoopbackSite();
    ~LoopbackSite();
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    quint16 Port() const { return m_port; }
    QString Url(const QString& path) const;
    // The request heads received so far.
    QList<QByteArray> Requests() const;

private:
    void Serve();

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
