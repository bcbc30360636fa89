#pragma once

#include <QList>
#include <QObject>
#include <chrono>
#include <vector>

#include "linkcheck/LinkChecker.h"
#include "tidy/TidySites.h"

class SiteIcons;

namespace tidy {

// A link check over catalogue sites: the checker, the sites in the order of their results,
// and each result once it has come. Live sites bring their icons into the icon cache.
class LinkCheckSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkCheckSession)

public:
    explicit LinkCheckSession(std::chrono::milliseconds timePerSite = LinkChecker::kTimePerSite,
                              SiteIcons* icons = nullptr, QObject* parent = nullptr);

    void Start(QList<Site> sites);
    void Cancel() { m_checker.Cancel(); }
    bool IsRunning() const { return m_checker.IsRunning(); }
    // No host answered at all (see LinkChecker::SeemsOffline): nothing may be deleted.
    bool SeemsOffline() const { return m_checker.SeemsOffline(); }

    const QList<Site>& Sites() const { return m_sites; }
    // The site's result; status NotAsked until it has come.
    const linkcheck::Result& ResultOf(int index) const { return m_results[size_t(index)]; }
    bool HasResult(int index) const { return m_done[size_t(index)]; }
    int DoneCount() const { return m_doneCount; }

signals:
    void SiteChecked(int index);
    void Progress(int done, int total);
    void Finished(bool cancelled);

private:
    LinkChecker m_checker;
    QList<Site> m_sites;
    std::vector<linkcheck::Result> m_results;
    std::vector<bool> m_done;
    int m_doneCount = 0;
};

}  // namespace tidy
