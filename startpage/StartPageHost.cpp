/*
 * Keeps the window's page server in step with the saved settings. Apply is where a server is
 * started or dropped: it reads the settings, tries the port and reports the outcome through
 * SetState. When it returns, a server is held in the Serving state alone. The two sources are kept
 * because a new server may be needed at any later Apply.
 */
#include "startpage/StartPageHost.h"

#include "icons/SiteIcons.h"
#include "startpage/StartPageSettings.h"
#include "store/AdoDatabase.h"

StartPageHost::StartPageHost(StartPageServer::StoreSource store, StartPageServer::FindSource find,
                             QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_find(std::move(find)) {
    setObjectName(QStringLiteral("startPageHost"));
}

StartPageHost::~StartPageHost() = default;

StartPageHost* StartPageHost::Of(QObject* window, StartPageServer::StoreSource store,
                                 StartPageServer::FindSource find) {
    if (auto* host = window->findChild<StartPageHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new StartPageHost(std::move(store), std::move(find), window);
}

QString StartPageHost::Address() const {
    return startpage::PageAddress(startpage::Port(), startpage::Token());
}

// The state is stored before the signal goes out, so a slot that asks CurrentState gets the new
// one.
void StartPageHost::SetState(State state) {
    const bool changed = state != m_state;
    m_state = state;
    if (changed) emit stateChanged(state);
}

StartPageHost::State StartPageHost::Apply() {
    const quint16 port = startpage::Port();
    if (!startpage::Enabled()) {
        m_server.reset();
        SetState(State::Off);
        return m_state;
    }
    // A server already on this port goes on undisturbed. In the ServedElsewhere and PortTaken
    // states none is held, so calling Apply again tries the port anew.
    if (m_server && m_server->Port() == port) return m_state;
    m_server.reset();
    CAdoDatabase* store = m_store ? m_store() : nullptr;
    StartPageServer::Options options;
    options.iconFile = SiteIcons::DefaultPath();
    options.catalogueName = store ? startpage::CatalogueName(*store) : QString();
    // Held locally until it listens; in the other two cases it is destroyed on return.
    auto server = std::make_unique<StartPageServer>(m_store, m_find, startpage::Token(), options);
    switch (server->Listen(port)) {
        case StartPageServer::Start::Listening:
            m_server = std::move(server);
            SetState(State::Serving);
            break;
        case StartPageServer::Start::Ours:
            SetState(State::ServedElsewhere);
            break;
        case StartPageServer::Start::Taken:
            SetState(State::PortTaken);
            break;
    }
    return m_state;
}

StartPageHost::State StartPageHost::UsePort(quint16 port) {
    startpage::SetPort(port);
    return Apply();
}
