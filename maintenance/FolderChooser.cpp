/*
 * Shows a folder browser with the options set beforehand and keeps the chosen path. Browse passes
 * the options on in a BrowseInfo; the browser reports back through Callback, which hands its
 * messages to OnInitialized and OnSelChanged. The setters change nothing while the browser is
 * showing.
 */
#include "maintenance/FolderChooser.h"

#include "platform/FolderBrowser.h"
#include "res/Strings.h"

CFolderChooser::CFolderChooser(QWidget* owner, const QString& root, int titleId)
    : m_pOwner(owner), m_strRoot(root) {
    SetTitle(titleId);
}

CFolderChooser::~CFolderChooser() = default;

void CFolderChooser::SetOwner(QWidget* owner) {
    if (!IsShowing()) m_pOwner = owner;
}

void CFolderChooser::SetRoot(const QString& root) {
    if (!IsShowing()) m_strRoot = root;
}

void CFolderChooser::SetFlags(unsigned flags) {
    if (!IsShowing()) m_nFlags = flags;
}

void CFolderChooser::SetTitle(int titleId) {
    if (IsShowing()) return;
    // An id of 0 or less, or an empty resource, means no own title; the overload taking a string
    // counts even an empty one as its own.
    const QString title = titleId > 0 ? LoadResString(titleId) : QString();
    m_bOwnTitle = !title.isEmpty();
    m_strTitle = title;
}

void CFolderChooser::SetTitle(const QString& title) {
    if (IsShowing()) return;
    m_bOwnTitle = true;
    m_strTitle = title;
}

bool CFolderChooser::Browse() {
    if (IsShowing()) return false;
    BrowseInfo info;
    info.owner = m_pOwner;
    info.root = m_strRoot;
    info.title = m_bOwnTitle ? m_strTitle : QString();
    info.flags = m_nFlags;
    info.callback = [this](FolderBrowserWindow& window, int message, const QString& item) {
        return Callback(window, message, item);
    };
    const std::optional<QString> chosen = BrowseForFolder(info);
    // Cleared with or without a choice, so that SetSelection and SetStatusText do nothing after
    // browsing.
    m_pWindow = nullptr;
    // m_strPath then keeps the result of an earlier Browse.
    if (!chosen) return false;
    m_strPath = *chosen;
    return true;
}

int CFolderChooser::Callback(FolderBrowserWindow& window, int message, const QString& item) {
    // Set before the handlers run, because they reach the window through this pointer.
    m_pWindow = &window;
    if (message == BFFM_INITIALIZED)
        OnInitialized();
    else if (message == BFFM_SELCHANGED)
        OnSelChanged(item);
    return 0;
}

void CFolderChooser::SetSelection(const QString& path) {
    if (m_pWindow) m_pWindow->SetSelection(path);
}

void CFolderChooser::SetStatusText(const QString& text) {
    if (m_pWindow) m_pWindow->SetStatusText(text);
}

void CStartFolderChooser::OnInitialized() {
    SetSelection(m_strStartPath);
    SetStatusText(m_strStartPath);
}

void CStartFolderChooser::OnSelChanged(const QString& item) { SetStatusText(item); }
