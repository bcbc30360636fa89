/*
 * Runs the link check without a window and prints what it finds. RunCheckLinks turns the names
 * into a scope through ScopeOfNames, reads the sites of that scope, lets a LinkCheckSession check
 * them while a local event loop waits, then walks the results by site index. A step that fails
 * ends the run with 1 before any result is printed; dead links alone still give 0.
 */
#include "tidy/CheckLinksCommand.h"

#include <QEventLoop>

#include "icons/SiteIcons.h"
#include "res/Strings.h"
#include "store/Catalogue.h"
#include "text/OutsideText.h"
#include "tidy/LinkCheckSession.h"
#include "tidy/TidySites.h"

namespace tidy {

namespace {

// The channels of that name and their sections of that name; false with the reason on err.
bool ScopeOfNames(CAdoDatabase& store, const QString& channel, const QString& section,
                  SiteScope& scope, QTextStream& err) {
    const Catalogue catalogue(&store);
    QList<Catalogue::Category> channels;
    if (!catalogue.ReadChannels(channels)) return false;
    for (const Catalogue::Category& found : std::as_const(channels)) {
        // An empty channel name matches every channel, so a section can be looked for across the
        // whole catalogue. Channels that share a name are all taken.
        if (channel.isEmpty() || found.name == channel) scope.channelIds.append(found.id);
    }
    if (scope.channelIds.isEmpty()) {
        err << LoadResString(IDS_LINK_NO_CHANNEL).arg(OutsideText::EscapeControls(channel))
            << Qt::endl;
        return false;
    }
    if (section.isEmpty()) {
        if (channel.isEmpty()) scope.channelIds.clear();  // the whole catalogue
        return true;
    }
    for (const int channelId : std::as_const(scope.channelIds)) {
        QList<Catalogue::Category> sections;
        if (!catalogue.ReadSections(channelId, sections)) return false;
        for (const Catalogue::Category& found : std::as_const(sections)) {
            if (found.name == section) scope.sectionIds.append(found.id);
        }
    }
    if (scope.sectionIds.isEmpty()) {
        // One arg call takes both names, so a "%2" inside the channel's name is not mistaken for
        // the place of the section's.
        err << LoadResString(IDS_LINK_NO_SECTION)
                   .arg(OutsideText::EscapeControls(channel), OutsideText::EscapeControls(section))
            << Qt::endl;
        return false;
    }
    return true;
}

}  // namespace

int RunCheckLinks(CAdoDatabase& store, const QString& channel, const QString& section,
                  QTextStream& out, QTextStream& err, std::chrono::milliseconds timePerSite) {
    SiteScope scope;
    if (!ScopeOfNames(store, channel, section, scope, err)) return 1;
    QList<Site> sites;
    if (!ReadSites(store, scope, sites)) return 1;

    LinkCheckSession session(timePerSite, &SiteIcons::Instance());
    QEventLoop loop;
    QObject::connect(&session, &LinkCheckSession::Finished, &loop, &QEventLoop::quit);
    session.Start(sites);
    // The session reports through signals, so events must run here; the loop ends when Finished
    // calls quit.
    loop.exec();
    if (session.SeemsOffline()) {
        err << LoadResString(IDS_LINK_OFFLINE) << Qt::endl;
        return 1;
    }

    using linkcheck::Status;
    int ok = 0, restricted = 0, dead = 0, moved = 0, other = 0, notAsked = 0;
    for (int i = 0; i < sites.size(); ++i) {
        const linkcheck::Result& result = session.ResultOf(i);
        switch (result.status) {
            case Status::Ok:
                ++ok;
                // continue skips the output line below: a fine site and one not asked are only
                // counted, while the cases ending in break are printed too.
                continue;
            case Status::NotAsked:
                ++notAsked;
                continue;
            case Status::Restricted:
                ++restricted;
                break;
            case Status::Dead:
                ++dead;
                break;
            case Status::Moved:
                ++moved;
                break;
            default:
                // Timeouts, certificate errors, server errors and the like are counted together
                // here.
                ++other;
                break;
        }
        // The catalogue's texts may hold what a terminal would take for commands.
        out << OutsideText::EscapeControls(linkcheck::StatusText(result)) << '\t'
            << OutsideText::EscapeControls(sites[i].name) << '\t'
            << OutsideText::EscapeControls(sites[i].address) << '\n';
    }
    out << LoadResString(IDS_LINK_SUMMARY)
               .arg(sites.size())
               .arg(ok)
               .arg(restricted)
               .arg(dead)
               .arg(moved)
               .arg(other)
               .arg(notAsked)
        << Qt::endl;
    return 0;
}

}  // namespace tidy
