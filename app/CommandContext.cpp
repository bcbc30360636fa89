// The command line's context and the run of a mode without a window: kept apart from the
// modes themselves, so that the light start links only the modes it runs.
#include <QCoreApplication>
#include <cstdio>

#include "app/CommandModes.h"
#include "model/Settings.h"
#include "res/Strings.h"
#include "shell/ProgramFolder.h"
#include "store/AdoDatabase.h"
#include "store/ProgramStore.h"
#include "store/StoreReporter.h"
#include "text/OutsideText.h"

CommandContext::CommandContext(QTextStream& out, QTextStream& err)
    : out(out), err(err), m_appDir(ProgramFolder()) {}

CommandContext::~CommandContext() = default;

QString CommandContext::DatabasePath() const { return CataloguePath(m_appDir); }

CAdoDatabase* CommandContext::Store() {
    if (!m_store) m_store = OpenProgramStore(DatabasePath());
    if (m_store->IsConnected()) return m_store.get();
    // Names from the settings and the environment are printed with their control characters
    // escaped, as everything the command line prints.
    using OutsideText::EscapeControls;
    QString server, database;
    if (ProgramServer(&server, &database))
        err << LoadResString(IDS_CMD_SERVER_UNAVAILABLE)
                   .arg(EscapeControls(server), EscapeControls(database))
            << Qt::endl;
    else
        err << LoadResString(IDS_CMD_CATALOGUE_UNAVAILABLE).arg(EscapeControls(DatabasePath()))
            << Qt::endl;
    return nullptr;
}

void NameApplication() {
    // The settings live under the old registry key's name.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kOrganization));
    QCoreApplication::setApplicationName(QString::fromUtf8(settings::kApplication));
}

int RunWithoutWindow(int argc, char** argv, const CommandLine& line, ModeRunner run) {
    QCoreApplication app(argc, argv);
    NameApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // No one to show a box to: the store's failures go to standard error.
    SetStoreReporter([&err](const QString& title, const QString& text) {
        err << LoadResString(IDS_CMD_STORE_FAILURE)
                   .arg(OutsideText::EscapeControls(title), OutsideText::EscapeControls(text))
            << Qt::endl;
    });
    CommandContext context(out, err);
    const int status = run(line, context);
    SetStoreReporter(nullptr);
    return status;
}
