#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// One window per catalogue. The first start listens on a local socket in the user's
// runtime folder, named from the catalogue; a later start on the same catalogue connects,
// asks the running window to come to the front, and ends. A socket left by a program that
// was killed answers no one and is replaced.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // key: what tells catalogues apart (the canonical path of the catalogue file).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks a running window on the same catalogue to come forward; true when one is there
    // (this start then ends). Otherwise this start takes the socket and listens; later
    // starts reach it through activationRequested.
    bool HandOverOrListen();

    // The socket's name: a path under $XDG_RUNTIME_DIR (Qt's fallback without it) made
    // from a hash of the key, never longer than a socket address holds.
    static QString ServerName(const QString& key);

signals:
    void activationRequested();

private:
    bool HandOver();
    bool Listen();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

// What keys the single instance: a catalogue file by its canonical path.
QString InstanceKey(const QString& databasePath);
// The catalogue the window of a program folder opens: the server's database when the
// data source names one, else the folder's catalogue file.
QString ProgramInstanceKey(const QString& appDir);

// Brings a window to the front with the focus, from a minimized state too.
void RaiseWindow(QWidget* window);
