#pragma once

#include <QString>
#include <QStringList>

// A throwaway PostgreSQL cluster for the tests, started on first use and stopped when the
// test program ends: initdb into a temporary folder the postgres user can reach, listening
// only on a Unix socket in that folder (no network port). Run as the postgres user when
// the tests run as root, since initdb refuses root.
class ServerCluster {
public:
    // The one cluster of the test program; fails the test (and returns null) when it
    // cannot be started.
    static ServerCluster* Get();

    QString SocketFolder() const { return m_folder; }
    QString User() const { return QStringLiteral("linvex"); }
    // A new empty database of its own for one test.
    QString NewDatabase();
    // Runs statements on a database directly, bypassing the store; false with the server's
    // message in error.
    bool Exec(const QString& database, const QString& sql, QString* error = nullptr);
    // The rows of a SELECT, each row's columns joined with "|" (NULL as "<null>").
    QStringList Rows(const QString& database, const QString& sql);
    // Stops and starts the server (the cluster's data stay).
    bool Restart();
    void Stop();
    bool Start();

    ~ServerCluster();

private:
    ServerCluster() = default;
    bool Init();
    bool RunAsOwner(const QStringList& command, QString* output = nullptr);

    QString m_root;    // removed at the end
    QString m_folder;  // data and socket
    QString m_bin;
    int m_databases = 0;
};
