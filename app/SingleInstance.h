#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One window per catalogue. The first start listens on a local socket named from the
// catalogue, in a folder only the user can enter; a later start on the same catalogue
// connects, asks the running window to come to the front, and ends. A socket left by a
// program that was killed answers no one and is replaced. Anything else at the socket's name
// is left alone and never spoken to: the window then listens on the next name of the same
// catalogue, which later starts look at too.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // key: what tells catalogues apart (the canonical path of the catalogue file).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running window on the same catalogue to come forward; true when one is there
    // (this start then ends). Otherwise this start takes a free name and listens; later
    // starts reach it through activationRequested. Without a private folder it only
    // returns false: a window without the socket beats no window.
    bool HandOverOrListen();

    // Where this start listens; empty when it does not.
    QString ListeningName() const { return m_listening; }

    // The folder of the sockets: $XDG_RUNTIME_DIR when it is the user's own, mode 0700 and
    // short enough for a socket address; else a folder made by mkdtemp under /tmp whose name
    // is kept in the cache folder, checked again at every start and made anew when it is not
    // the user's 0700 folder any more. Empty when no such folder can be had.
    static QString SocketFolder();
    // The socket's first name: the folder and a hash of the key, never longer than a socket
    // address holds. Empty without a folder.
    static QString ServerName(const QString& key);
    // Every name the socket of the key may have, the first one first.
    static QStringList ServerNames(const QString& key);

signals:
    void activationRequested();

private:
    // True when a window answered; gone tells a refused connection (no one listens) from one
    // that could not be made now.
    bool HandOver(const QString& name, bool* gone);
    bool Listen(const QString& name);
    void Accept();
    // Answers a client's message once it is whole; a client that sends too much or nothing in
    // time is cut off.
    void Serve(QLocalSocket* client, bool timeUp);

    QStringList m_names;
    QString m_listening;
    QLocalServer* m_server = nullptr;
    int m_clients = 0;
};

// What keys the single instance: a catalogue file by its canonical path.
QString InstanceKey(const QString& databasePath);
// The catalogue the window of a program folder opens: the server's database when the
// data source names one, else the folder's catalogue file.
QString ProgramInstanceKey(const QString& appDir);

// Brings a window to the front with the focus, from a minimized state too.
void RaiseWindow(QWidget* window);
