#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QLabel;
class QWidget;

// The platform's folder browser: a folder chooser over QFileDialog in directory mode that
// tells its owner through a callback when it is set up and when the current folder
// changes, and that shows a status line the owner writes while it is shown.

// Messages the browser sends its callback.
inline constexpr int BFFM_INITIALIZED = 1;  // set up, about to be shown
inline constexpr int BFFM_SELCHANGED = 2;   // the current folder changed (item: its path)

// Browse flags.
inline constexpr unsigned BIF_RETURNONLYFSDIRS = 0x0001;  // only file-system folders
inline constexpr unsigned BIF_STATUSTEXT = 0x0004;        // a status line above the folders

class FolderBrowserWindow;

// The callback's item is a folder's file-system path; empty for an item that has none.
using BrowseCallback =
    std::function<int(FolderBrowserWindow& window, int message, const QString& item)>;

struct BrowseInfo {
    QWidget* owner = nullptr;
    QString root;   // where browsing starts; empty: the whole file system
    QString title;  // the text above the folders
    unsigned flags = 0;
    BrowseCallback callback;
};

// The browse window while it is shown. The program moves its selection and writes its
// status line; the user (a test driver, or the real dialog) changes the current folder,
// confirms it or cancels.
class FolderBrowserWindow {
public:
    explicit FolderBrowserWindow(const BrowseInfo& info);
    FolderBrowserWindow(const FolderBrowserWindow&) = delete;
    FolderBrowserWindow& operator=(const FolderBrowserWindow&) = delete;

    const BrowseInfo& Info() const { return m_info; }

    // From the program. A path that is not a folder selects the folder holding it.
    void SetSelection(const QString& path);
    void SetStatusText(const QString& text);

    // What the user sees.
    QString CurrentFolder() const { return m_current; }
    QString StatusText() const { return m_status; }
    bool IsStatusShown() const { return m_info.flags & BIF_STATUSTEXT; }

    // What the user does. ChangeFolder moves to a folder (empty: an item with no
    // file-system path) and the owner hears of it. Confirm takes the current folder, or
    // the given one after moving there; it is refused (false, still shown) for an item
    // without a file-system path.
    void ChangeFolder(const QString& path);
    bool Confirm();
    bool Confirm(const QString& path);
    void Cancel();

    bool IsEnded() const { return m_ended; }
    std::optional<QString> Result() const { return m_result; }

private:
    friend std::optional<QString> BrowseForFolder(const BrowseInfo& info);
    void Notify(int message, const QString& item);
    void RunDialog();

    BrowseInfo m_info;
    QString m_current;
    QString m_status;
    bool m_ended = false;
    bool m_moving = false;  // the program moves the real dialog
    std::optional<QString> m_result;
    QPointer<QFileDialog> m_dialog;
    QPointer<QLabel> m_statusLabel;
};

// Shows the folder browser and waits: the chosen folder's path, or nothing on cancel.
std::optional<QString> BrowseForFolder(const BrowseInfo& info);

// Tests play the user: the next browse hands its set-up window to the driver, which
// looks at it, changes folders and confirms or cancels. A window the driver leaves open
// is cancelled. With no driver queued, a browse ends at once as cancelled when the modal
// seam says so (platform/Dialog.h: SetModalWithoutDriverCancels).
using FolderBrowserDriver = std::function<void(FolderBrowserWindow& window)>;
void PushFolderBrowserDriver(FolderBrowserDriver driver);
int PendingFolderBrowserDrivers();
void ClearFolderBrowserDrivers();
