/*
 * Checks a list of addresses over the network, giving each a status, and looks for the icons of
 * the sites that answer. Start turns the addresses into Site records, and Pump sends their
 * requests within a total and a per-host limit. Reply signals lead through Release to Answered,
 * which retries, follows a redirect or calls Decide; a site that answered with 2xx may then go on
 * to the icon steps before Done reports its rows. Signal handlers may call Cancel or Start at any
 * moment, so code that emits compares m_run before and after and stops when it has changed.
 */
#include "linkcheck/LinkChecker.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "linkcheck/IconLink.h"
#include "model/WebAddress.h"

using linkcheck::Result;
using linkcheck::Status;

namespace {

const char kUserAgent[] = "Mozilla/5.0 (X11; Linux x86_64) Linvex/5.0";

// 300 and 304 are left out on purpose of the list: they bring no address to go on to, so
// StatusOfAnswer makes them OtherError.
bool IsRedirect(int code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

bool IsPermanentRedirect(int code) { return code == 301 || code == 308; }

// Restricted means that the server answered but did not let this request in, so the page may well
// exist. What fits no group, such as 400 or a redirect code outside IsRedirect, becomes
// OtherError.
Status StatusOfAnswer(int code) {
    if (code >= 200 && code < 300) return Status::Ok;
    if (code == 401 || code == 403 || code == 429) return Status::Restricted;
    if (code == 404 || code == 410) return Status::Dead;
    if (code >= 500 && code < 600) return Status::ServerError;
    return Status::OtherError;
}

// Only web pages are asked, over http or https.
bool IsWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           WebAddress::IsWeb(url.toString());
}

// Names under "invalid" never resolve; they are not handed to the resolver at all.
bool IsReservedInvalid(const QString& host) {
    return host == QLatin1String("invalid") || host.endsWith(QLatin1String(".invalid")) ||
           host.endsWith(QLatin1String(".invalid."));
}

QString HostOf(const QUrl& url) { return url.host().toLower(); }

QString VisitKey(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment).toString(); }

QUrl Resolve(const QUrl& base, const QByteArray& location) {
    return base.resolved(QUrl(QString::fromUtf8(location).trimmed()));
}

}  // namespace

// The address as the user stored it is asked about first: the parsed one has lost what can
// disguise it.
bool linkcheck::IsAsked(const QString& address) {
    return WebAddress::IsWeb(address) && IsWebUrl(QUrl(WebAddress::WithScheme(address)));
}

// One address on its way through the check. Head and Get settle the status; Page, LinkIcon and
// Favicon come after it and only look for an icon. The step decides which method is sent, how much
// of the body is read and who handles the answer.
struct LinkChecker::Site {
    enum class Step { Head, Get, Page, LinkIcon, Favicon };

    QList<int> indexes;  // the rows that share this address
    QUrl start;
    QUrl url;  // what the next request asks
    Step step = Step::Head;
    // VisitKeys of the start and of each redirect target taken while the status is being settled;
    // meeting one again means a loop.
    QSet<QString> visited;
    int redirects = 0;
    bool permanentSoFar = true;  // every answer so far was a permanent redirect
    bool headRefused = false;    // the server wants GET: the next addresses are asked so
    // The last address reached by permanent redirects alone; stays empty when the first redirect
    // is a temporary one.
    QUrl movedTo;
    // Once set, a failure or timeout can only end the search for an icon; the result is no longer
    // touched.
    bool decided = false;
    Result result;

    bool readBody = false;  // the GET that stands in for HEAD also reads the page
    bool bodyRead = false;  // ... and has read it
    QByteArray body;
    // The hosts this site has claimed in m_iconHosts and for which a found icon is handed over.
    QStringList iconHosts;
    QUrl pageUrl;
    int iconRedirects = 0;

    QNetworkReply* reply = nullptr;
    // The host under which the request was counted, so that Release lowers the same counter that
    // Send raised.
    QString replyHost;
    bool certificateFailed = false;
    std::chrono::milliseconds left{0};  // of the site's time
    QElapsedTimer clock;
    QTimer timer;
};

LinkChecker::LinkChecker(std::chrono::milliseconds timePerSite, QObject* parent)
    : QObject(parent), m_timePerSite(timePerSite), m_network(new QNetworkAccessManager(this)) {
    qRegisterMetaType<linkcheck::Result>();
    // Redirects are followed by hand because each hop has to be counted, checked for loops and
    // judged permanent or temporary.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

LinkChecker::~LinkChecker() {
    m_running = false;
    for (auto& site : m_sites) {
        if (site->reply) {
            // Disconnected first, since abort() emits finished() and would otherwise call back
            // into an object that is being destroyed.
            site->reply->disconnect(this);
            site->reply->abort();
        }
    }
}

// Icons are looked for only when both functions are set. The first is asked whether a host needs
// an icon; the second gets the hosts with the bytes and returns whether it accepted them, a
// refusal sending the search on to the next source.
void LinkChecker::SetIconHandler(IconWanted wanted, IconTaken taken) {
    m_iconWanted = std::move(wanted);
    m_iconTaken = std::move(taken);
}

void LinkChecker::Start(const QStringList& addresses) {
    // A run still under way ends here with Finished(true), before any state of the new one is set
    // up.
    Cancel();
    // Start may be called from a slot that Done has triggered while it still walks the indexes of
    // one of these sites. They are therefore set aside here and destroyed in Begin, not at once.
    for (auto& site : m_sites) m_retired.push_back(std::move(site));
    m_sites.clear();
    m_waiting.clear();
    m_iconHosts.clear();
    m_askedHosts.clear();
    m_anyAnswered = false;
    m_notAsked.clear();
    m_total = int(addresses.size());
    m_done = 0;
    m_running = true;

    QHash<QString, Site*> byAddress;
    for (int i = 0; i < addresses.size(); ++i) {
        const QUrl url(WebAddress::WithScheme(addresses[i]));
        if (!linkcheck::IsAsked(addresses[i])) {
            m_notAsked.append(i);
            continue;
        }
        // A reference into the hash: a new key yields a null pointer, filled in below, and a
        // repeated address finds the existing site and only adds its row.
        Site*& site = byAddress[VisitKey(url)];
        if (!site) {
            m_sites.push_back(std::make_unique<Site>());
            site = m_sites.back().get();
            site->start = site->url = url;
            site->visited.insert(VisitKey(url));
            site->left = m_timePerSite;
            site->timer.setSingleShot(true);
            // The lambda copies the pointer itself, not the reference into byAddress, so it stays
            // valid after the hash is gone.
            connect(&site->timer, &QTimer::timeout, this, [this, site] { OnTimeout(site); });
            m_waiting.push_back(site);
        }
        site->indexes.append(i);
    }
    // The signals start from the event loop, after Start has returned. The number lets Begin
    // recognise that a later Start or Cancel has overtaken it.
    const quint64 run = ++m_run;
    QMetaObject::invokeMethod(
        this, [this, run] { Begin(run); }, Qt::QueuedConnection);
}

void LinkChecker::Begin(quint64 run) {
    if (run != m_run) return;
    m_retired.clear();
    for (const int index : std::as_const(m_notAsked)) {
        if (!Report(index, Result{})) return;
    }
    // With no rows Report is never called, so the end of the run has to be announced here.
    if (m_total == 0) {
        m_running = false;
        emit Finished(false);
        return;
    }
    Pump();
}

void LinkChecker::Cancel() {
    if (!m_running) return;
    // The new number stops loops that are still on the stack, and m_running is cleared before the
    // releases so that they schedule no further Pump. Rows not yet reported get no SiteChecked.
    ++m_run;
    m_running = false;
    m_waiting.clear();
    for (auto& site : m_sites) {
        Release(site.get());
        site->timer.stop();
    }
    emit Finished(true);
}

bool LinkChecker::SeemsOffline() const {
    return !m_anyAnswered && m_askedHosts.size() >= linkcheck::kOfflineHosts;
}

// Several releases and queued sites in one turn of the event loop share a single Pump. It is
// queued so that requests are not sent from inside the handler that asked for it.
void LinkChecker::SchedulePump() {
    if (m_pumpScheduled || !m_running) return;
    m_pumpScheduled = true;
    QMetaObject::invokeMethod(this, &LinkChecker::Pump, Qt::QueuedConnection);
}

void LinkChecker::Pump() {
    m_pumpScheduled = false;
    // Send can finish a site at once, for a reserved host, and so reach slots that cancel or
    // restart. The run is compared before each further request.
    const quint64 run = m_run;
    while (m_running && run == m_run && m_requests < kMaxRequests) {
        // Takes the first site whose host has a free place, so a host at its limit does not hold
        // up the others behind it.
        const auto next = std::find_if(m_waiting.begin(), m_waiting.end(), [this](Site* site) {
            return m_hostRequests.value(HostOf(site->url)) < kMaxRequestsPerHost;
        });
        if (next == m_waiting.end()) break;
        Site* site = *next;
        m_waiting.erase(next);
        Send(site);
    }
}

void LinkChecker::Queue(Site* site) {
    // A site under way goes first: its time runs only while it has a request out.
    m_waiting.push_front(site);
    SchedulePump();
}

void LinkChecker::Send(Site* site) {
    const QString host = HostOf(site->url);
    if (IsReservedInvalid(host)) {
        if (site->decided) {
            NextIconSource(site);
        } else {
            NetworkFailure(site, QNetworkReply::HostNotFoundError, false);
        }
        return;
    }
    QNetworkRequest request(site->url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // No cookies and no cache: the answer should come from the server now and not depend on
    // earlier requests.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    QNetworkReply* reply =
        site->step == Site::Step::Head ? m_network->head(request) : m_network->get(request);
    site->reply = reply;
    site->replyHost = host;
    site->body.clear();
    // Reset for each request, so that a certificate problem at one address is not blamed on the
    // next.
    site->certificateFailed = false;
    ++m_requests;
    ++m_hostRequests[host];
    site->clock.start();
    // The timer gets only what earlier requests left over: of 10 s, a HEAD that took 3 s leaves 7
    // s for the rest. An overdrawn budget is raised to 0 and runs out at the next turn of the
    // event loop.
    site->timer.start(std::max(site->left, std::chrono::milliseconds(0)));
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, site] { OnMetaData(site); });
    connect(reply, &QNetworkReply::readyRead, this, [this, site] { OnReadyRead(site); });
    connect(reply, &QNetworkReply::finished, this, [this, site] { OnFinished(site); });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, site] { OnError(site); });
    connect(reply, &QNetworkReply::sslErrors, this, [site] { site->certificateFailed = true; });
}

// Ends the request and gives back its place in both limits. Clearing site->reply makes a second
// call harmless, so callers need not know whether a request is out. Disconnecting comes before
// abort(), which would otherwise run OnFinished; deletion is deferred because the call often comes
// from the reply's own signal.
void LinkChecker::Release(Site* site) {
    if (!site->reply) return;
    QNetworkReply* reply = std::exchange(site->reply, nullptr);
    reply->disconnect(this);
    // A reply that already carries an error (an answer of 400 or more) is ended by its
    // deletion; aborting it would report a second error.
    if (reply->isRunning() && reply->error() == QNetworkReply::NoError) reply->abort();
    reply->deleteLater();
    --m_requests;
    if (--m_hostRequests[site->replyHost] <= 0) m_hostRequests.remove(site->replyHost);
    site->timer.stop();
    site->left -= std::chrono::milliseconds(site->clock.elapsed());
    SchedulePump();
}

// Settles the answer from its headers where these are enough, so the body need not be downloaded.
// Returning without a release lets the reply run on to OnReadyRead and OnFinished.
void LinkChecker::OnMetaData(Site* site) {
    QNetworkReply* reply = site->reply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    const int code = status.toInt();
    const bool success = code >= 200 && code < 300;
    // The body is wanted only from a live page whose icon is looked for, and from an icon
    // that is not announced as too large.
    switch (site->step) {
        case Site::Step::Head:
            break;
        case Site::Step::Get:
        case Site::Step::Page:
            if (success && (site->readBody || site->step == Site::Step::Page)) return;
            break;
        case Site::Step::LinkIcon:
        case Site::Step::Favicon:
            // A missing Content-Length reads as 0 and passes; OnReadyRead then enforces the limit
            // on the bytes that really arrive.
            if (success &&
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= kMaxBodyBytes) {
                return;
            }
            if (success) {
                Release(site);
                NextIconSource(site);
                return;
            }
            break;
    }
    // An answer of 400 and more is reported as an error right after its headers; the
    // reply is ended once it has been (see OnError), else that report comes twice.
    if (code >= 400 && reply->error() == QNetworkReply::NoError) return;
    const QByteArray location = reply->rawHeader("Location");
    Release(site);
    Answered(site, code, location);
}

void LinkChecker::OnError(Site* site) {
    // Without an HTTP status the request failed below HTTP; OnFinished follows and deals with it.
    if (!site->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
    OnMetaData(site);
}

void LinkChecker::OnReadyRead(Site* site) {
    QNetworkReply* reply = site->reply;
    if (site->step == Site::Step::Head) {
        reply->readAll();
        return;
    }
    // One byte more than the limit is allowed in, which tells a body of exactly kMaxBodyBytes from
    // one that is too long.
    site->body += reply->read(kMaxBodyBytes + 1 - site->body.size());
    if (site->body.size() <= kMaxBodyBytes) return;
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Release(site);
    if (site->step == Site::Step::LinkIcon || site->step == Site::Step::Favicon) {
        NextIconSource(site);  // too large for an icon
        return;
    }
    site->body.truncate(kMaxBodyBytes);  // a page's icon link stands in its head
    Answered(site, code, QByteArray());
}

void LinkChecker::OnFinished(Site* site) {
    QNetworkReply* reply = site->reply;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        if (site->step != Site::Step::Head) {
            site->body += reply->read(kMaxBodyBytes + 1 - site->body.size());
        }
        if (site->body.size() > kMaxBodyBytes) {
            // The body already holds the extra byte, so this reads nothing more and only applies
            // the handling of oversized bodies.
            OnReadyRead(site);
            return;
        }
        const QByteArray location = reply->rawHeader("Location");
        Release(site);
        Answered(site, status.toInt(), location);
        return;
    }
    const int error = reply->error();
    const bool certificateFailed = site->certificateFailed;
    Release(site);
    if (site->decided) {
        NextIconSource(site);
    } else {
        NetworkFailure(site, error, certificateFailed);
    }
}

void LinkChecker::OnTimeout(Site* site) {
    Release(site);
    m_waiting.remove(site);
    if (site->decided) {
        Done(site);  // the icon is given up; the status stands
    } else {
        Decide(site, Status::Timeout, 0);
    }
}

void LinkChecker::Answered(Site* site, int code, const QByteArray& location) {
    switch (site->step) {
        case Site::Step::Head:
        case Site::Step::Get:
            break;
        case Site::Step::Page:
            PageAnswer(site, code, location);
            return;
        case Site::Step::LinkIcon:
        case Site::Step::Favicon:
            IconAnswer(site, code, location);
            return;
    }
    // The server does not support HEAD, so the same address is asked again with GET. If an icon is
    // wanted for either host, that GET also reads the page and saves StartIcons a second request.
    if (site->step == Site::Step::Head && (code == 405 || code == 501)) {
        site->step = Site::Step::Get;
        site->headRefused = true;
        site->readBody = bool(m_iconWanted) &&
                         (m_iconWanted(HostOf(site->start)) || m_iconWanted(HostOf(site->url)));
        Queue(site);
        return;
    }
    if (IsRedirect(code)) {
        // One temporary hop ends the chain for good: with 301 to A, 302 to B and 301 to C, movedTo
        // stays at A although the check goes on to C.
        site->permanentSoFar = site->permanentSoFar && IsPermanentRedirect(code);
        const QUrl next = Resolve(site->url, location);
        if (location.trimmed().isEmpty() || !IsWebUrl(next)) {
            Decide(site, Status::OtherError, code);
            return;
        }
        if (site->redirects == kMaxRedirects || site->visited.contains(VisitKey(next))) {
            Decide(site, Status::TooManyRedirects, code);
            return;
        }
        ++site->redirects;
        site->visited.insert(VisitKey(next));
        if (site->permanentSoFar) site->movedTo = next;
        site->url = next;
        site->step = site->headRefused ? Site::Step::Get : Site::Step::Head;
        Queue(site);
        return;
    }
    site->bodyRead = site->step == Site::Step::Get && site->readBody;
    Decide(site, StatusOfAnswer(code), code);
}

void LinkChecker::NetworkFailure(Site* site, int error, bool certificateFailed) {
    Status status = Status::ServerError;
    switch (QNetworkReply::NetworkError(error)) {
        case QNetworkReply::HostNotFoundError:
            status = Status::HostNotFound;
            break;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:  // a reset reads as a close
            status = Status::Refused;
            break;
        // Unreachable networks and hosts come as socket errors without a code of their own.
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            status = Status::NoRoute;
            break;
        case QNetworkReply::TimeoutError:
            status = Status::Timeout;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            status = Status::CertificateError;
            break;
        default:
            break;
    }
    // A reported certificate error outweighs whatever code the reply ended with.
    if (certificateFailed) status = Status::CertificateError;
    Decide(site, status, 0);
}

// Fixes the result; a code of 0 means there was no HTTP answer. A moved site keeps the code of its
// last answer, so 301 and then 200 gives Moved with httpCode 200, while 301 and then 404 stays
// Dead without a new address.
void LinkChecker::Decide(Site* site, Status status, int code) {
    site->decided = true;
    site->result.httpCode = code;
    site->result.status = status;
    // Moved for good: the site answers at the address of the permanent redirects.
    if ((status == Status::Ok || status == Status::Restricted) && !site->movedTo.isEmpty()) {
        site->result.status = Status::Moved;
        site->result.newAddress = site->movedTo.toString();
    }
    if (code >= 200 && code < 300) {
        StartIcons(site);
    } else {
        Done(site);
    }
}

void LinkChecker::StartIcons(Site* site) {
    QStringList hosts;
    if (m_iconWanted && m_iconTaken) {
        for (const QString& host : {HostOf(site->start), HostOf(site->url)}) {
            if (!hosts.contains(host) && !m_iconHosts.contains(host) && m_iconWanted(host)) {
                hosts.append(host);
            }
        }
    }
    if (hosts.isEmpty()) {
        Done(site);
        return;
    }
    for (const QString& host : std::as_const(hosts)) m_iconHosts.insert(host);
    site->iconHosts = hosts;
    site->pageUrl = site->url;
    site->iconRedirects = 0;
    if (site->bodyRead) {
        IconPage(site);
        return;
    }
    site->step = Site::Step::Page;
    Queue(site);
}

void LinkChecker::PageAnswer(Site* site, int code, const QByteArray& location) {
    if (FollowIconRedirect(site, code, location)) {
        // The page's relative icon link and its favicon are resolved against the address that
        // serves it, so the base moves along with the redirect.
        site->pageUrl = site->url;
        return;
    }
    if (code >= 200 && code < 300) {
        IconPage(site);
    } else {
        Favicon(site);
    }
}

// Tries the icon the page names. An embedded one is offered directly, a web address is queued as
// the LinkIcon step, and a missing, refused or unusable link falls through to the favicon.
void LinkChecker::IconPage(Site* site) {
    const QString link = linkcheck::FindIconLink(site->body);
    site->body.clear();
    if (!link.isEmpty()) {
        if (const auto bytes = linkcheck::DataUrlBytes(link)) {
            if (bytes->size() <= kMaxBodyBytes && !bytes->isEmpty() &&
                m_iconTaken(site->iconHosts, *bytes)) {
                Done(site);
                return;
            }
        } else {
            const QUrl icon = site->pageUrl.resolved(QUrl(link));
            if (IsWebUrl(icon)) {
                site->step = Site::Step::LinkIcon;
                site->url = icon;
                site->iconRedirects = 0;
                Queue(site);
                return;
            }
        }
    }
    Favicon(site);
}

// Returns true when the next hop has been queued and the caller must leave the site alone. No
// visited set is kept here: a loop over two addresses ends at kMaxRedirects, and the caller then
// treats the redirect as a failed source.
bool LinkChecker::FollowIconRedirect(Site* site, int code, const QByteArray& location) {
    if (!IsRedirect(code) || site->iconRedirects == kMaxRedirects) return false;
    const QUrl next = Resolve(site->url, location);
    if (location.trimmed().isEmpty() || !IsWebUrl(next) || next == site->url) return false;
    ++site->iconRedirects;
    site->url = next;
    Queue(site);
    return true;
}

void LinkChecker::IconAnswer(Site* site, int code, const QByteArray& location) {
    if (FollowIconRedirect(site, code, location)) return;
    if (code >= 200 && code < 300 && !site->body.isEmpty() &&
        m_iconTaken(site->iconHosts, site->body)) {
        Done(site);
        return;
    }
    NextIconSource(site);
}

void LinkChecker::Favicon(Site* site) {
    QUrl favicon = site->pageUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    favicon.setPath(QStringLiteral("/favicon.ico"));
    if (site->step == Site::Step::LinkIcon && site->url == favicon) {
        Done(site);  // the page's own link was that address
        return;
    }
    site->step = Site::Step::Favicon;
    site->url = favicon;
    site->iconRedirects = 0;
    Queue(site);
}

// The favicon is the last source, so a failure there ends the search; a failure at any earlier
// step leads to it.
void LinkChecker::NextIconSource(Site* site) {
    if (site->step == Site::Step::Favicon) {
        Done(site);
    } else {
        Favicon(site);
    }
}

// Reports the result for each row that shares the address. It comes after the icon search, so
// SiteChecked finds an accepted icon already handed over.
void LinkChecker::Done(Site* site) {
    Release(site);
    site->timer.stop();
    site->body.clear();
    m_askedHosts.insert(HostOf(site->start));
    if (!linkcheck::IsSilent(site->result.status)) m_anyAnswered = true;
    const quint64 run = m_run;
    for (const int index : std::as_const(site->indexes)) {
        if (!Report(index, site->result) || run != m_run) return;
    }
}

// Returns false when the caller must stop: a slot has cancelled or restarted the run, or this was
// the last row. Both signals can cause that, hence the check after each.
bool LinkChecker::Report(int index, const Result& result) {
    const quint64 run = m_run;
    ++m_done;
    emit SiteChecked(index, result);
    if (run != m_run || !m_running) return false;
    emit Progress(m_done, m_total);
    if (run != m_run || !m_running) return false;
    if (m_done == m_total) {
        // Cleared before the signal, so that a slot may call Start without Cancel announcing the
        // same run a second time.
        m_running = false;
        emit Finished(false);
        return false;
    }
    return true;
}
