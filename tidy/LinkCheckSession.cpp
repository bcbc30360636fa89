/*
 * Runs a link check and keeps its answers by list position. Start passes the checker bare
 * addresses, so the index an answer carries is what ties it back to m_sites, m_results and m_done.
 * Progress and the end of the run are passed on unchanged.
 */
#include "tidy/LinkCheckSession.h"

#include "icons/SiteIcons.h"

namespace tidy {

LinkCheckSession::LinkCheckSession(std::chrono::milliseconds timePerSite, SiteIcons* icons,
                                   QObject* parent)
    : QObject(parent), m_checker(timePerSite) {
    if (icons) {
        m_checker.SetIconHandler([icons](const QString& host) { return !icons->Knows(host); },
                                 [icons](const QStringList& hosts, const QByteArray& bytes) {
                                     return icons->Store(hosts, bytes);
                                 });
    }
    connect(&m_checker, &LinkChecker::SiteChecked, this,
            [this](int index, const linkcheck::Result& result) {
                if (index < 0 || size_t(index) >= m_results.size()) return;
                m_results[size_t(index)] = result;
                // A second answer for the same index replaces the result but leaves the count
                // alone: answers for 0, 1 and 1 give 2.
                if (!m_done[size_t(index)]) ++m_doneCount;
                m_done[size_t(index)] = true;
                // Emitted last, so that a slot asking for ResultOf, HasResult or DoneCount already
                // finds this answer.
                emit SiteChecked(index);
            });
    connect(&m_checker, &LinkChecker::Progress, this, &LinkCheckSession::Progress);
    connect(&m_checker, &LinkChecker::Finished, this, &LinkCheckSession::Finished);
}

void LinkCheckSession::Start(QList<Site> sites) {
    m_sites = std::move(sites);
    m_results.assign(size_t(m_sites.size()), linkcheck::Result{});
    m_done.assign(size_t(m_sites.size()), false);
    m_doneCount = 0;
    QStringList addresses;
    addresses.reserve(m_sites.size());
    for (const Site& site : std::as_const(m_sites)) addresses.append(site.address);
    m_checker.Start(addresses);
}

}  // namespace tidy
