#pragma once

#include <QTcpServer>

class QTcpSocket;

// A listening socket whose connections are bounded: how many are open at once, how long one
// request may take to arrive and be answered (and a connection may stay idle), and how many
// bytes one request may bring. A connection past a bound is closed without an answer.
class BoundedTcpServer final : public QTcpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoundedTcpServer)

public:
    struct Limits {
        int connections = 48;
        int requestMillis = 10'000;
        qint64 requestBytes = 32 * 1024;
    };

    explicit BoundedTcpServer(const Limits& limits, QObject* parent = nullptr);

    int OpenConnections() const { return m_open; }

    // The connection's request was answered: its clock and its byte allowance start again.
    static void RequestAnswered(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Limits m_limits;
    int m_open = 0;
};
