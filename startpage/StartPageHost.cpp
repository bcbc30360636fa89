#include "startpage/StartPageHost.h"

#include "icons/SiteIcons.h"
#include "startpage/StartPageSettings.h"
#include "store/AdoDatabase.h"

CStartPageHost::CStartPageHost(CStartPageServer::StoreSource store,
                               CStartPageServer::FindSource find, QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_find(std::move(find)) {
    setObjectName(QStringLiteral("startPageHost"));
}

CStartPageHost::~CStartPageHost() = default;

CStartPageHost* CStartPageHost::Of(QObject* window, CStartPageServer::StoreSource store,
                                   CStartPageServer::FindSource find) {
    if (auto* host = window->findChild<CStartPageHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new CStartPageHost(std::move(store), std::move(find), window);
}

QString CStartPageHost::Address() const {
    return startpage::PageAddress(startpage::Port(), startpage::Token());
}

void CStartPageHost::SetState(State state) {
    const bool changed = state != m_state;
    m_state = state;
    if (changed) emit stateChanged(state);
}

CStartPageHost::State CStartPageHost::Apply() {
    const quint16 port = startpage::Port();
    if (!startpage::Enabled()) {
        m_server.reset();
        SetState(State::Off);
        return m_state;
    }
    if (m_server && m_server->Port() == port) return m_state;
    m_server.reset();
    CAdoDatabase* store = m_store ? m_store() : nullptr;
    CStartPageServer::Options options;
    options.iconFile = CSiteIcons::DefaultPath();
    options.catalogueName = store ? startpage::CatalogueName(*store) : QString();
    auto server = std::make_unique<CStartPageServer>(m_store, m_find, startpage::Token(), options);
    switch (server->Listen(port)) {
        case CStartPageServer::Start::Listening:
            m_server = std::move(server);
            SetState(State::Serving);
            break;
        case CStartPageServer::Start::Ours:
            SetState(State::ServedElsewhere);
            break;
        case CStartPageServer::Start::Taken:
            SetState(State::PortTaken);
            break;
    }
    return m_state;
}

CStartPageHost::State CStartPageHost::UsePort(quint16 port) {
    startpage::SetPort(port);
    return Apply();
}
