/*
 * Runs a private PostgreSQL server for the test program and gives the tests direct access to its
 * databases. The first Get finds the installed binaries, creates the cluster in a temporary folder
 * and starts it; later calls return the same object. The administrative commands go through
 * RunAsOwner, which switches user under root, while Exec and Rows connect with libpq over the
 * socket in the cluster's folder. At exit the server is stopped before its folder is removed.
 */
#include "tests/server/ServerCluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <memory>

namespace {

// Takes the first version in the listed order that has initdb, so 15 wins over a newer one
// installed beside it. An empty string means none was found.
QString ServerBin() {
    for (const char* version : {"15", "16", "17", "14", "13"}) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        if (QFile::exists(bin + QStringLiteral("/initdb"))) return bin;
    }
    return QString();
}

// The static is constructed before Get registers its exit handler. Exit work runs in reverse
// order, so the handler still finds the pointer alive.
std::unique_ptr<ServerCluster>& Instance() {
    static std::unique_ptr<ServerCluster> cluster;
    return cluster;
}

}  // namespace

ServerCluster* ServerCluster::Get() {
    if (!Instance()) {
        // The constructor is private, which std::make_unique couldn't call.
        Instance().reset(new ServerCluster);
        if (!Instance()->Init()) {
            // Destroying the half-made cluster cleans up what Init had got to. The pointer is null
            // again, so the next call makes a new attempt.
            Instance().reset();
            ADD_FAILURE() << "the test PostgreSQL cluster could not be started "
                             "(Debian's postgresql package installed?)";
            return nullptr;
        }
        std::atexit([] { Instance().reset(); });
    }
    return Instance().get();
}

// Runs one command to its end and records a test failure with its output if it doesn't exit with
// 0. Output and errors share one channel, so the message shows them in the order they came.
bool ServerCluster::RunAsOwner(const QStringList& command, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        process.start(
            QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} +
                command);
    else
        process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(60000)) {
        // After a minute the command is killed, and the second wait collects it. A killed process
        // doesn't count as a normal exit, so the result is false.
        process.kill();
        process.waitForFinished();
    }
    const QString text = QString::fromUtf8(process.readAll());
    if (output) *output = text;
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok) ADD_FAILURE() << command.join(' ').toStdString() << ":\n" << text.toStdString();
    return ok;
}

bool ServerCluster::Init() {
    m_bin = ServerBin();
    if (m_bin.isEmpty()) return false;
    // A folder of its own that the postgres user owns: /tmp is reachable by everyone.
    QByteArray root = QDir::tempPath().toUtf8() + "/linvex-pg-XXXXXX";
    // mkdtemp replaces the X's in the buffer itself, so root holds the real path from here on.
    if (!mkdtemp(root.data())) return false;
    m_root = QString::fromUtf8(root);
    m_folder = m_root + QStringLiteral("/cluster");
    // The folder was made by root and is open to its owner alone; without the change of owner
    // initdb, run as postgres, couldn't write in it.
    if (geteuid() == 0) {
        const passwd* owner = getpwnam("postgres");
        if (!owner || chown(root.constData(), owner->pw_uid, owner->pw_gid) != 0) return false;
    }
    // The fixed locale keeps sorting the same on every machine, and trust lets the tests connect
    // with just a user name.
    if (!RunAsOwner({m_bin + "/initdb", "-D", m_folder, "-U", User(), "--auth=trust", "-E", "UTF8",
                     "--locale=C.UTF-8", "--no-sync"}))
        return false;
    return Start();
}

// With -w the command returns once the server accepts connections, so a test can connect right
// after it. The -l option sends the server's output to a file instead of the command's pipe.
bool ServerCluster::Start() {
    // No TCP port at all; the socket lives in the cluster's own folder.
    return RunAsOwner({m_bin + "/pg_ctl", "-D", m_folder, "-w", "-t", "60", "-l",
                       m_folder + "/server.log", "-o",
                       "-c listen_addresses='' -c unix_socket_directories='" + m_folder +
                           "' -c fsync=off -c max_connections=100",
                       "start"});
}

// An immediate stop doesn't wait for open sessions; they are cut off, and the next start recovers
// from the log.
void ServerCluster::Stop() {
    RunAsOwner({m_bin + "/pg_ctl", "-D", m_folder, "-w", "-m", "immediate", "stop"});
}

// The folder stays the same, so data sources that name it remain valid. The result is that of the
// start.
bool ServerCluster::Restart() {
    Stop();
    return Start();
}

// An empty folder name means that Init ended before there was anything to stop or remove.
ServerCluster::~ServerCluster() {
    if (m_folder.isEmpty()) return;
    Stop();
    QDir(m_root).removeRecursively();
}

QString ServerCluster::NewDatabase() {
    // The process ID and a counter make the name, for example catalogue_4711_1 for the first one.
    const QString name = QStringLiteral("catalogue_%1_%2").arg(getpid()).arg(++m_databases);
    QString error;
    EXPECT_TRUE(Exec(QStringLiteral("postgres"), "CREATE DATABASE " + name, &error))
        << error.toStdString();
    return name;
}

// Opens a connection for each call, so nothing bound to a session carries over to the next. One
// string may hold several statements, and a SELECT among them is fine: both result kinds count as
// success.
bool ServerCluster::Exec(const QString& database, const QString& sql, QString* error) {
    const QByteArray info =
        QStringLiteral("host='%1' dbname='%2' user='%3'").arg(m_folder, database, User()).toUtf8();
    PGconn* connection = PQconnectdb(info.constData());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        PQclear(result);
    }
    // The message belongs to the connection and has to be copied before PQfinish frees it.
    if (!ok && error) *error = QString::fromUtf8(PQerrorMessage(connection));
    PQfinish(connection);
    return ok;
}

QStringList ServerCluster::Rows(const QString& database, const QString& sql) {
    const QByteArray info =
        QStringLiteral("host='%1' dbname='%2' user='%3'").arg(m_folder, database, User()).toUtf8();
    PGconn* connection = PQconnectdb(info.constData());
    QStringList rows;
    // A failed connection needs no check of its own: PQexec then returns null, which
    // PQresultStatus reports as an error, and the failure is recorded below.
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int r = 0; r < PQntuples(result); ++r) {
            QStringList columns;
            for (int c = 0; c < PQnfields(result); ++c)
                columns.append(PQgetisnull(result, r, c)
                                   ? QStringLiteral("<null>")
                                   : QString::fromUtf8(PQgetvalue(result, r, c)));
            rows.append(columns.join('|'));
        }
    } else {
        ADD_FAILURE() << sql.toStdString() << ": " << PQerrorMessage(connection);
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}
