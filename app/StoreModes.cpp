/*
 * Runs two jobs from the command line and turns each outcome into an exit code, 0 or 1, with one
 * message: failures on context.err, the result on context.out. An address, a setting or a server's
 * reply goes through EscapeControls before it is printed, so control characters in it do not reach
 * the terminal raw. The checks that can refuse a run come before the step that changes a
 * catalogue.
 */
#include "app/StoreModes.h"

#include "app/CommandModes.h"
#include "model/Settings.h"
#include "platform/Launcher.h"
#include "res/Strings.h"
#include "sites/LinkRefusal.h"
#include "store/Catalogue.h"
#include "store/ServerEngine.h"
#include "text/OutsideText.h"

using OutsideText::EscapeControls;

int RunOpenAddress(const CommandLine& line, CommandContext& context) {
    const QString& address = line.value;
    const QString refusal = LinkRefusal(address);
    if (!refusal.isEmpty()) {
        context.err << EscapeControls(refusal) << Qt::endl;
        return 1;
    }
    // The browser starts whatever the count did, as it does from the window; a catalogue
    // that cannot be opened still ends the run as a failure.
    CAdoDatabase* store = context.Store();
    // The store pointer may be null here. The result picks the message, not the exit code: with an
    // open store and counted false, the run still ends with 0.
    const bool counted = Catalogue(store).CountClick(address);
    if (!LaunchBrowser(address)) {
        context.err << LoadResString(IDS_CMD_BROWSER_FAILED).arg(EscapeControls(address))
                    << Qt::endl;
        return 1;
    }
    context.out << LoadResString(counted ? IDS_CMD_OPENED_COUNTED : IDS_CMD_OPENED_NOT_COUNTED)
                       .arg(EscapeControls(address))
                << Qt::endl;
    return store ? 0 : 1;
}

int RunInitServer(const CommandLine&, CommandContext& context) {
    const StoreSettings settings = StoreSettings::Load();
    ServerSource source;
    if (!ReadServerSource(settings.dataSource, &source)) {
        context.err
            << LoadResString(IDS_CMD_NOT_A_SERVER_SOURCE).arg(EscapeControls(settings.dataSource))
            << Qt::endl;
        return 1;
    }
    // The result is scoped to the if, so its error text is read inside this branch.
    if (const Result<ServerInit> made = InitServerCatalogue(source, settings.password); !made) {
        // The reason is the server's own text.
        context.err << LoadResString(IDS_CMD_INIT_SERVER_FAILED)
                           .arg(EscapeControls(source.database), EscapeControls(made.Text()))
                    << Qt::endl;
        return 1;
    }
    context.out << LoadResString(IDS_CMD_INIT_SERVER_DONE)
                       .arg(EscapeControls(source.database), EscapeControls(source.server))
                << Qt::endl;
    return 0;
}
