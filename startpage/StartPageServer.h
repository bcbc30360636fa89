#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "startpage/BoundedTcpServer.h"

class CAdoDatabase;
class QuickFindCatalogue;
class SiteIconFile;

// The start page's server: HTTP on 127.0.0.1 and ::1 only, every path under a secret token,
// run in the program's own event loop beside the store and the quick find's index that it
// reads. A request for anything else (another path, another Host than the loopback names of
// its own port, another method than GET and HEAD) is answered 404 with no body; a request
// too long is refused or its connection closed (BoundedTcpServer).
class StartPageServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartPageServer)

public:
    struct Options {
        BoundedTcpServer::Limits limits;
        int urlMax = 2048;          // characters of the request target
        int headerBytesMax = 8192;  // names and values of all header fields together
        // No window keeps the index in step: the server reads it again when another program
        // changed the catalogue (and reads it first when it was never read).
        bool ownIndex = false;
        QString iconFile;       // the site icon cache; empty: every site shows the globe
        QString catalogueName;  // answers "<token>/catalogue": tells this catalogue's server
    };
    enum class Start { Listening, Ours, Taken };

    // Where the catalogue and its index are, asked at every request: a window may replace
    // either (a restore, a catalogue read again).
    using StoreSource = std::function<CAdoDatabase*()>;
    using FindSource = std::function<QuickFindCatalogue*()>;

    StartPageServer(CAdoDatabase* store, QuickFindCatalogue* find, QString token, Options options,
                    QObject* parent = nullptr);
    StartPageServer(StoreSource store, FindSource find, QString token, Options options,
                    QObject* parent = nullptr);
    ~StartPageServer() override;

    // Listens on both loopback addresses (::1 where the machine has it). When the port is held,
    // asks the holder whether it is this program's page server for the same catalogue.
    Start Listen(quint16 port);
    quint16 Port() const { return m_port; }
    bool IsListening() const { return m_port != 0; }
    int OpenConnections() const;

    // What answers on 127.0.0.1:port: this catalogue's page server with this token (Ours),
    // another program (Taken), or nothing (Listening: the port is free).
    static Start Probe(quint16 port, const QString& token, const QString& catalogueName);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Answer {
        int status = 404;
        QByteArray type;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    Answer Route(const QHttpServerRequest& request);
    Answer Page();
    Answer Section(QStringView which);
    Answer Find(const QHttpServerRequest& request);
    Answer Go(const QHttpServerRequest& request, QStringView which);
    Answer Icon(QStringView which);
    void FreshIndex();
    // The index follows the clicks counted here: with a window, as the window follows its own
    // (right after the click); alone, for many clicks at once, before the page or a find is read.
    void FollowClick(const QString& address);
    void FollowClicks();
    bool HostAllowed(const QByteArray& host) const;

    StoreSource m_storeOf;
    FindSource m_findOf;
    // The request's own: set from the sources as each request comes.
    CAdoDatabase* m_store = nullptr;
    QuickFindCatalogue* m_find = nullptr;
    QString m_token;
    Options m_options;
    std::unique_ptr<SiteIconFile> m_icons;
    quint16 m_port = 0;
    QSet<QString> m_clicked;
    QTimer m_followTimer;
};
