#include "app/CommandModes.h"

#include "app/StoreModes.h"
#include "bookmarks/BookmarkCommands.h"
#include "browsers/BrowserImport.h"
#include "res/Strings.h"
#include "startpage/ServeCommand.h"
#include "store/AdoDatabase.h"
#include "tidy/CheckLinksCommand.h"

namespace {

// A mode whose feature this build does not carry.
int RunUnavailable(const CommandLine& line, CommandContext& context) {
    context.err << LoadResString(IDS_CMD_MODE_UNAVAILABLE).arg(ModeOption(line.mode)) << Qt::endl;
    return 1;
}

int ImportBookmarks(const CommandLine& line, CommandContext& context) {
    CAdoDatabase* store = context.Store();
    return store ? RunImportBookmarks(*store, line.value, context.out, context.err) : 1;
}

int ExportBookmarks(const CommandLine& line, CommandContext& context) {
    CAdoDatabase* store = context.Store();
    return store
               ? RunExportBookmarks(*store, line.value, context.out, context.err, context.AppDir())
               : 1;
}

int ImportBrowser(const CommandLine& line, CommandContext& context) {
    CAdoDatabase* store = context.Store();
    if (!store) return 1;
    return browsers::RunImportBrowser(*store, line.value, line.profile, context.out, context.err);
}

int CheckLinks(const CommandLine& line, CommandContext& context) {
    CAdoDatabase* store = context.Store();
    return store ? tidy::RunCheckLinks(*store, line.channel, line.section, context.out, context.err)
                 : 1;
}

int Serve(const CommandLine&, CommandContext& context) {
    CAdoDatabase* store = context.Store();
    return store ? startpage::RunServe(*store, context.out, context.err) : 1;
}

// Each mode of the command line and the function that carries it out.
struct ModeEntry {
    CommandMode mode;
    ModeRunner run;
};

const ModeEntry kModes[] = {
    {CommandMode::ImportBookmarks, &ImportBookmarks},
    {CommandMode::ExportBookmarks, &ExportBookmarks},
    {CommandMode::ImportBrowser, &ImportBrowser},
    {CommandMode::CheckLinks, &CheckLinks},
    {CommandMode::InitServer, &RunInitServer},
    {CommandMode::OpenAddress, &RunOpenAddress},
    {CommandMode::Serve, &Serve},
};

}  // namespace

int RunCommandMode(const CommandLine& line, CommandContext& context) {
    for (const ModeEntry& entry : kModes)
        if (entry.mode == line.mode) return entry.run(line, context);
    return RunUnavailable(line, context);
}
