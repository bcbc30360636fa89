#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "linkcheck/LinkStatus.h"

class QNetworkAccessManager;

namespace linkcheck {
// Whether the check asks the address at all: a web address (model/WebAddress.h) over http or
// https. The others are NotAsked.
bool IsAsked(const QString& address);
}  // namespace linkcheck

// Asks each address with HEAD (GET where the server refuses HEAD), follows redirects by
// hand and says what became of the site. At most kMaxRequests requests are under way at once
// and kMaxRequestsPerHost to one host; a site gets a fixed time for all of its requests.
// No cookie is kept; a body is read only to find a live page's icon.
class LinkChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkChecker)

public:
    static constexpr int kMaxRequests = 8;
    static constexpr int kMaxRequestsPerHost = 2;
    static constexpr int kMaxRedirects = 5;
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kTimePerSite{10000};

    // Whether an icon for the host is wanted (the cache does not know one yet).
    using IconWanted = std::function<bool(const QString& host)>;
    // Bytes fetched as the icon of the hosts; false when they are no usable icon, and the
    // next source is tried (the page's icon link, then /favicon.ico).
    using IconTaken = std::function<bool(const QStringList& hosts, const QByteArray& bytes)>;

    explicit LinkChecker(std::chrono::milliseconds timePerSite = kTimePerSite,
                         QObject* parent = nullptr);
    ~LinkChecker() override;

    // Live sites then bring their icons: the page's <link rel="icon">, else /favicon.ico.
    void SetIconHandler(IconWanted wanted, IconTaken taken);

    // Checks the addresses; each result arrives through SiteChecked with its index in the
    // list, never before Start returns. A check under way is cancelled first.
    void Start(const QStringList& addresses);
    // Drops what is under way and asks nothing more; Finished(true) follows.
    void Cancel();
    bool IsRunning() const { return m_running; }
    // The sites reported so far covered kOfflineHosts hosts or more and not one of them
    // answered at all: the machine is taken to be offline and the results to say nothing.
    bool SeemsOffline() const;

signals:
    void SiteChecked(int index, const linkcheck::Result& result);
    void Progress(int done, int total);
    void Finished(bool cancelled);

private:
    struct Site;

    void Begin(quint64 run);
    void SchedulePump();
    void Pump();
    void Send(Site* site);
    void Release(Site* site);
    void Queue(Site* site);
    void OnMetaData(Site* site);
    void OnError(Site* site);
    void OnReadyRead(Site* site);
    void OnFinished(Site* site);
    void OnTimeout(Site* site);
    void Answered(Site* site, int code, const QByteArray& location);
    void PageAnswer(Site* site, int code, const QByteArray& location);
    void NetworkFailure(Site* site, int error, bool certificateFailed);
    void Decide(Site* site, linkcheck::Status status, int code);
    void StartIcons(Site* site);
    void IconPage(Site* site);
    void IconAnswer(Site* site, int code, const QByteArray& location);
    bool FollowIconRedirect(Site* site, int code, const QByteArray& location);
    void Favicon(Site* site);
    void NextIconSource(Site* site);
    void Done(Site* site);
    bool Report(int index, const linkcheck::Result& result);

    std::chrono::milliseconds m_timePerSite;
    QNetworkAccessManager* m_network;
    IconWanted m_iconWanted;
    IconTaken m_iconTaken;

    std::vector<std::unique_ptr<Site>> m_sites;
    std::vector<std::unique_ptr<Site>> m_retired;  // an earlier run's, freed at the next begin
    std::list<Site*> m_waiting;                    // sites whose next request waits for a free slot
    QHash<QString, int> m_hostRequests;
    QSet<QString> m_iconHosts;   // hosts whose icon this run has already gone after
    QSet<QString> m_askedHosts;  // the first hosts of the sites reported so far
    bool m_anyAnswered = false;  // ... and whether one of them answered at all
    QList<int> m_notAsked;
    int m_requests = 0;
    int m_total = 0;
    int m_done = 0;
    quint64 m_run = 0;  // counts the runs, so that late events of an earlier one are ignored
    bool m_running = false;
    bool m_pumpScheduled = false;
};
