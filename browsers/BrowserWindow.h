#pragma once

#include "browsers/BrowserProfiles.h"

class CAdoDatabase;
class QWidget;

// The window's browser import, with owner as the owner of its dialogs and messages: the
// profiles found are listed with their number of bookmarks, the chosen ones imported with
// the bookmark import's progress and summary message. True when the catalogue changed (the
// window then reads it again).
bool ImportBrowsersInWindow(
    QWidget* owner, CAdoDatabase* store,
    const browsers::ProfileRoots& roots = browsers::ProfileRoots::FromEnvironment());
