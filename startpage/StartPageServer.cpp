/*
 * Answers HTTP requests on the loopback addresses with the catalogue's pages, find results, click
 * redirects and icons. Listen binds the sockets; from then on handleRequest fetches the current
 * store and index from the two sources, lets Route check the request and choose a page method, and
 * writes the Answer that comes back. The page methods share m_store and m_find, which are set anew
 * for each request and never touch the socket. A click goes through Go, which counts it in the
 * store, while FollowClick brings the index after it, either on the next turn of the event loop or
 * gathered in m_clicked.
 */
#include "startpage/StartPageServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "find/QuickFindCatalogue.h"
#include "model/WebAddress.h"
#include "res/Strings.h"
#include "sites/LinkLine.h"
#include "startpage/SiteIconFile.h"
#include "startpage/StartPageContent.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "store/EverySite.h"

namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";

QByteArray HeaderValue(const QHttpServerRequest& request, QByteArrayView name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// Browsers announce a prefetch under differing header names and may add further words, as in
// "prefetch;prerender", so the value is searched for the word and not compared whole.
bool IsPrefetch(const QHttpServerRequest& request) {
    const auto says = [&request](QByteArrayView name) {
        return HeaderValue(request, name).toLower().contains("prefetch");
    };
    return says("Sec-Purpose") || says("Purpose") || says("X-Moz") || says("X-Purpose");
}

}  // namespace

// Wraps fixed pointers as sources that give the same pointer at each request, so both objects must
// outlive the server.
StartPageServer::StartPageServer(CAdoDatabase* store, QuickFindCatalogue* find, QString token,
                                 Options options, QObject* parent)
    : StartPageServer([store] { return store; }, [find] { return find; }, std::move(token),
                      std::move(options), parent) {}

StartPageServer::StartPageServer(StoreSource store, FindSource find, QString token, Options options,
                                 QObject* parent)
    : QAbstractHttpServer(parent),
      m_storeOf(std::move(store)),
      m_findOf(std::move(find)),
      m_token(std::move(token)),
      m_options(std::move(options)) {
    if (!m_options.iconFile.isEmpty()) m_icons = std::make_unique<SiteIconFile>(m_options.iconFile);
    m_followTimer.setSingleShot(true);
    connect(&m_followTimer, &QTimer::timeout, this, &StartPageServer::FollowClicks);
}

// Defined here, where SiteIconFile is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
StartPageServer::~StartPageServer() = default;

// The IPv4 socket decides the outcome; IPv6 is optional. When the port is held, a Listening from
// Probe (no connection came about) also becomes Taken, since this server is not listening either
// way.
StartPageServer::Start StartPageServer::Listen(quint16 port) {
    auto* v4 = new BoundedTcpServer(m_options.limits, this);
    if (!v4->listen(QHostAddress::LocalHost, port)) {
        delete v4;
        return Probe(port, m_token, m_options.catalogueName) == Start::Ours ? Start::Ours
                                                                            : Start::Taken;
    }
    // Port 0 lets the system choose, so the real number is read back before the IPv6 socket asks
    // for the same one and HostAllowed compares with it.
    m_port = v4->serverPort();
    bind(v4);
    auto* v6 = new BoundedTcpServer(m_options.limits, this);
    if (v6->listen(QHostAddress::LocalHostIPv6, m_port))
        bind(v6);
    else
        delete v6;  // a machine without IPv6: the page is on 127.0.0.1 alone
    return Start::Listening;
}

int StartPageServer::OpenConnections() const {
    int open = 0;
    for (QTcpServer* server : servers())
        if (auto* bounded = qobject_cast<BoundedTcpServer*>(server))
            open += bounded->OpenConnections();
    return open;
}

StartPageServer::Start StartPageServer::Probe(quint16 port, const QString& token,
                                              const QString& catalogueName) {
    // Blocks the caller: up to one second to connect, then up to two seconds for each wait for
    // more data.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(1000)) return Start::Listening;
    socket.write(QStringLiteral("GET /%1/catalogue HTTP/1.1\r\nHost: 127.0.0.1:%2\r\n"
                                "Connection: close\r\n\r\n")
                     .arg(token)
                     .arg(port)
                     .toLatin1());
    QByteArray reply;
    while (reply.size() < 16 * 1024 && socket.waitForReadyRead(2000)) reply += socket.readAll();
    // Status 200 alone proves little, as another server may answer so to any path; the body after
    // the blank line (CR LF twice, four bytes) must equal the catalogue name exactly.
    const qsizetype bodyAt = reply.indexOf("\r\n\r\n");
    const bool ours = reply.startsWith("HTTP/1.1 200 ") && bodyAt > 0 &&
                      reply.mid(bodyAt + 4) == catalogueName.toUtf8();
    return ours ? Start::Ours : Start::Taken;
}

bool StartPageServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    m_store = m_storeOf ? m_storeOf() : nullptr;
    m_find = m_findOf ? m_findOf() : nullptr;
    const Answer answer = Route(request);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    // The length is that of the full body even for HEAD, whose answer carries the headers of the
    // GET but no body.
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    if (!answer.type.isEmpty()) responder.writeHeader("Content-Type", answer.type);
    for (const auto& [name, value] : answer.headers) responder.writeHeader(name, value);
    if (answer.status != 404 || !answer.body.isEmpty()) {
        // Nothing of the page may be framed by another site, and its secret address never
        // reaches one as a referrer, not even through the redirect of a click.
        responder.writeHeader("X-Content-Type-Options", "nosniff");
        responder.writeHeader("X-Frame-Options", "DENY");
        responder.writeHeader("Referrer-Policy", "no-referrer");
    }
    if (answer.type.startsWith("text/html"))
        // The page's own script, styles, icons and find; nothing from anywhere else.
        responder.writeHeader("Content-Security-Policy",
                              "default-src 'none'; script-src 'unsafe-inline'; "
                              "style-src 'unsafe-inline'; img-src 'self'; connect-src 'self'; "
                              "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    responder.writeBody(head ? QByteArray() : answer.body);
    BoundedTcpServer::RequestAnswered(socket);
    return true;
}

void StartPageServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Every request is answered by handleRequest; this is never reached.
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode::NotFound);
    responder.writeHeader("Content-Length", "0");
    responder.writeBody(QByteArray());
}

// The port is part of the comparison: with port 47731, "localhost:47731" passes, while "localhost"
// alone or another name that leads to this machine does not.
bool StartPageServer::HostAllowed(const QByteArray& host) const {
    const QByteArray port = ':' + QByteArray::number(m_port);
    const QByteArray lower = host.toLower();
    return lower == "127.0.0.1" + port || lower == "localhost" + port || lower == "[::1]" + port;
}

// Sizes are checked first, then method, Host and token, and only then the rest of the path. Each
// refusal after the size checks is the default Answer, so a wrong token looks the same as a wrong
// Host.
StartPageServer::Answer StartPageServer::Route(const QHttpServerRequest& request) {
    const QByteArray target = request.url().toEncoded();
    if (target.size() > m_options.urlMax) return {414, {}, {}, {}};
    qsizetype headerBytes = 0;
    for (const auto& [name, value] : request.headers()) headerBytes += name.size() + value.size();
    if (headerBytes > m_options.headerBytesMax) return {431, {}, {}, {}};
    const auto method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
        return {};
    if (!HostAllowed(HeaderValue(request, "Host"))) return {};
    const QString path = request.url().path(QUrl::FullyEncoded);
    const QString prefix = QLatin1Char('/') + m_token + QLatin1Char('/');
    if (!path.startsWith(prefix)) return {};
    // With the token T, "/T/section/3-12" leaves "section/3-12", and Section receives "3-12". This
    // is a view into path, which must stay alive until the page method returns.
    const QStringView rest = QStringView(path).mid(prefix.size());
    if (rest.isEmpty()) return Page();
    if (rest == u"find") return Find(request);
    if (rest.startsWith(u"go/")) return Go(request, rest.mid(3));
    if (rest.startsWith(u"icon/")) return Icon(rest.mid(5));
    if (rest.startsWith(u"section/")) return Section(rest.mid(8));
    if (rest == u"catalogue")
        return {200,
                "text/plain; charset=utf-8",
                m_options.catalogueName.toUtf8(),
                {{"Cache-Control", "no-store"}}};
    return {};
}

// Brings the server's own index up to date before it is read. ChangedElsewhere stands first in the
// test so that it is asked even when the index was never loaded; the other way round,
// short-circuiting would skip it at the first load.
void StartPageServer::FreshIndex() {
    if (!m_find || !m_options.ownIndex || !m_store) return;
    // The first look at another program's changes only takes note: the index is read then.
    if (m_store->ChangedElsewhere() || !m_find->IsLoaded()) {
        // Go counts these clicks in the store itself, so the full read covers them and they need
        // not be followed one by one.
        m_clicked.clear();
        m_find->Load();
    }
    FollowClicks();
}

void StartPageServer::FollowClick(const QString& address) {
    if (!m_options.ownIndex) {
        // Queued before the click is counted, so that the window's index takes the store's
        // news of it for this click and not for a change to read the catalogue again for.
        const FindSource find = m_findOf;
        // The timer keeps the source and not the index pointer, so the index is looked up when it
        // fires, even if a window replaced it meanwhile.
        QTimer::singleShot(0, this, [find, address] {
            if (QuickFindCatalogue* index = find ? find() : nullptr) index->SiteOpened(address);
        });
        return;
    }
    // A set, so several clicks on one address within the wait cost one SiteOpened call. Later
    // clicks do not restart the timer, which keeps the delay to about 250 ms after the first.
    m_clicked.insert(address);
    if (!m_followTimer.isActive()) m_followTimer.start(250);
}

// Runs from the timer as well as from FreshIndex, so it asks m_findOf itself: outside a request
// m_find may point to an index since replaced. With no index the gathered clicks are dropped.
void StartPageServer::FollowClicks() {
    m_followTimer.stop();
    QuickFindCatalogue* find = m_findOf ? m_findOf() : nullptr;
    if (find)
        for (const QString& address : std::as_const(m_clicked)) find->SiteOpened(address);
    m_clicked.clear();
}

StartPageServer::Answer StartPageServer::Page() {
    FreshIndex();
    // The window reads its index once it is up: until then the page asks again in a moment.
    if (!m_find || !m_find->IsLoaded())
        return {503,
                kHtml,
                startpage::MessageHtml(LoadResString(IDS_START_PAGE_TITLE),
                                       LoadResString(IDS_START_PAGE_READING))
                    .replace("<title>", "<meta http-equiv=\"refresh\" content=\"1\"><title>"),
                {{"Cache-Control", "no-store"}, {"Retry-After", "1"}}};
    std::vector<startpage::PageChannel> channels;
    startpage::ReadPage(Catalogue(m_store), m_find->Index(), startpage::kSitesPerSection, channels);
    return {200,
            kHtml,
            startpage::PageHtml(channels, m_find->Index()),
            {{"Cache-Control", "no-store"}}};
}

// Takes channel and section as in "3-12": the dash at index 1 gives channel 3 and section 12. A
// missing or leading dash, text that is no number, or a section of 0 or less ends in a 404. The
// channel must match the one read with the section, so "4-12" is not found when section 12 belongs
// to channel 3.
StartPageServer::Answer StartPageServer::Section(QStringView which) {
    const qsizetype dash = which.indexOf(QLatin1Char('-'));
    bool channelOk = false;
    bool sectionOk = false;
    const int channelId = dash > 0 ? which.left(dash).toInt(&channelOk) : 0;
    const int sectionId = dash > 0 ? which.mid(dash + 1).toInt(&sectionOk) : 0;
    if (!channelOk || !sectionOk || sectionId <= 0 || !m_find) return {};
    FreshIndex();
    std::vector<startpage::PageChannel> channels;
    startpage::ReadPage(Catalogue(m_store), m_find->Index(), -1, channels, sectionId);
    for (const startpage::PageChannel& channel : channels)
        for (const startpage::PageSection& section : channel.sections)
            if (section.channelId == channelId)
                return {200,
                        kHtml,
                        startpage::SectionHtml(section, channel.name, m_find->Index()),
                        {{"Cache-Control", "no-store"}}};
    return {};
}

StartPageServer::Answer StartPageServer::Find(const QHttpServerRequest& request) {
    if (!m_find) return {503, {}, {}, {}};
    FreshIndex();
    const QString text = request.query()
                             .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded)
                             .left(startpage::kFindTextMax);
    return {200,
            "application/json",
            startpage::FindJson(m_find->Index(), text),
            {{"Cache-Control", "no-store"}}};
}

// A link carries a row number and a check value of the site's address. The row is looked up anew
// and the redirect goes to the address in the store, not to one from the request.
StartPageServer::Answer StartPageServer::Go(const QHttpServerRequest& request, QStringView which) {
    qint64 row = 0;
    QString check;
    if (!startpage::ParseGoLink(which, &row, &check) || !m_store) return {};
    QString address;
    bool found = false;
    ReadSite(*m_store, row, [&](const SiteRowView& site) {
        address = QString::fromUtf8(site.address);
        found = true;
    });
    // The row was deleted, or its number went to another site since the page was made.
    if (!found || startpage::AddressCheck(address) != check)
        return {404,
                kHtml,
                startpage::MessageHtml(LoadResString(IDS_START_PAGE_GONE_TITLE),
                                       LoadResString(IDS_START_PAGE_GONE)),
                {{"Cache-Control", "no-store"}}};
    const QString refusal = LinkRefusal(address);
    if (!refusal.isEmpty())
        return {403,
                kHtml,
                startpage::MessageHtml(LoadResString(IDS_START_PAGE_REFUSED_TITLE), refusal),
                {{"Cache-Control", "no-store"}}};
    // A prefetch is not a click; a failed answer is one that the browser never uses in place
    // of the real visit.
    if (IsPrefetch(request)) return {503, {}, {}, {{"Cache-Control", "no-store"}}};
    // HEAD gets the same redirect without being counted. The result of CountClick is not looked
    // at, so the visitor goes on even when the click could not be counted.
    if (request.method() == QHttpServerRequest::Method::Get) {
        FollowClick(address);
        Catalogue(m_store).CountClick(address);
    }
    // The no-store header makes the browser come back for each click, so that repeated visits are
    // counted as well.
    return {302,
            {},
            {},
            {{"Location", QUrl(WebAddress::WithScheme(address), QUrl::TolerantMode).toEncoded()},
             {"Cache-Control", "no-store"}}};
}

// A row that is gone and a site without an icon both get the globe with status 200, so the page
// shows no broken image; text that is no number, or a missing store, gives 404. Unlike the pages,
// icons may be reused by the browser for 600 seconds.
StartPageServer::Answer StartPageServer::Icon(QStringView which) {
    bool ok = false;
    const qint64 row = which.toLongLong(&ok);
    if (!ok || !m_store) return {};
    QByteArray png;
    if (m_icons)
        ReadSite(*m_store, row, [&](const SiteRowView& site) {
            png = m_icons->PngFor(QString::fromUtf8(site.address));
        });
    if (png.isEmpty())
        return {200, "image/svg+xml", startpage::GlobeSvg(), {{"Cache-Control", "max-age=600"}}};
    return {200, "image/png", png, {{"Cache-Control", "max-age=600"}}};
}
