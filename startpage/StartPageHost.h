#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "startpage/StartPageServer.h"

// The window's start page: serves it while the setting StartPage/Enabled says so, on the
// port of StartPage/Port. When the port is held by this catalogue's own page server (the
// `--serve` of the desktop's autostart) the window uses that one and starts none; when
// another program holds it, the state says so and the port stays as saved until the user
// chooses another one.
class StartPageHost final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartPageHost)

public:
    enum class State { Off, Serving, ServedElsewhere, PortTaken };

    StartPageHost(StartPageServer::StoreSource store, StartPageServer::FindSource find,
                  QObject* parent = nullptr);
    ~StartPageHost() override;

    // The window's one host, made at the first call.
    static StartPageHost* Of(QObject* window, StartPageServer::StoreSource store,
                             StartPageServer::FindSource find);

    // Starts or stops serving as the settings now say.
    State Apply();
    State CurrentState() const { return m_state; }
    // The page's address on the saved port.
    QString Address() const;
    // Saves another port and serves on it.
    State UsePort(quint16 port);
    StartPageServer* Server() const { return m_server.get(); }

signals:
    void stateChanged(State state);

private:
    void SetState(State state);

    StartPageServer::StoreSource m_store;
    StartPageServer::FindSource m_find;
    std::unique_ptr<StartPageServer> m_server;
    State m_state = State::Off;
};
