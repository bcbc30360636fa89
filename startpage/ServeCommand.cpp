/*
 * Runs the page server without a window: it loads the find index, tries the saved port and, once
 * listening, stays in the event loop until a termination signal ends it. When the port can't be
 * had it returns before the loop starts, with a line on the matching stream.
 */
#include "startpage/ServeCommand.h"

#include <QCoreApplication>

#include "find/QuickFindCatalogue.h"
#include "icons/SiteIcons.h"
#include "platform/TerminationSignals.h"
#include "res/Strings.h"
#include "startpage/StartPageServer.h"
#include "startpage/StartPageSettings.h"
#include "store/AdoDatabase.h"

namespace startpage {

int RunServe(CAdoDatabase& store, QTextStream& out, QTextStream& err) {
    const quint16 port = Port();
    const QString token = Token();
    QuickFindCatalogue find(&store);
    // Takes note of where the catalogue stands: a later change by the window reads it again.
    store.ChangedElsewhere();
    find.Load();
    StartPageServer::Options options;
    options.ownIndex = true;
    options.iconFile = SiteIcons::DefaultPath();
    options.catalogueName = CatalogueName(store);
    // The server works on pointers to the store and the index. As the last local made it is
    // destroyed first, so both outlive it.
    StartPageServer server(&store, &find, token, options);
    switch (server.Listen(port)) {
        case StartPageServer::Start::Ours:
            out << LoadResString(IDS_START_PAGE_SERVE_ALREADY).arg(port) << Qt::endl;
            return 0;
        case StartPageServer::Start::Taken:
            err << LoadResString(IDS_START_PAGE_SERVE_PORT_TAKEN).arg(port) << Qt::endl;
            return 1;
        case StartPageServer::Start::Listening:
            break;
    }
    out << LoadResString(IDS_START_PAGE_SERVE_LISTENING).arg(PageAddress(port, token)) << Qt::endl;
    QuitOnTerminationSignals();
    QCoreApplication::exec();
    return 0;
}

}  // namespace startpage
