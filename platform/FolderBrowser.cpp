/*
 * Lets the user, or a queued driver in the user's place, pick a folder while the owner's callback
 * follows along. BrowseForFolder takes the front driver if one waits, else asks the modal seam,
 * else runs the Qt dialog inside a frame. On both routes BFFM_INITIALIZED goes out before the user
 * acts. Confirm and Cancel set m_ended, after which selection, status and moves have no effect;
 * m_result stays empty unless a folder was confirmed.
 */
#include "platform/FolderBrowser.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QVBoxLayout>
#include <deque>

#include "platform/Dialog.h"
#include "platform/QtDialogLook.h"
#include "res/Strings.h"

namespace {

std::deque<FolderBrowserDriver>& Drivers() {
    static std::deque<FolderBrowserDriver> drivers;
    return drivers;
}

}  // namespace

void PushFolderBrowserDriver(FolderBrowserDriver driver) { Drivers().push_back(std::move(driver)); }
int PendingFolderBrowserDrivers() { return int(Drivers().size()); }
void ClearFolderBrowserDrivers() { Drivers().clear(); }

FolderBrowserWindow::FolderBrowserWindow(const BrowseInfo& info)
    : m_info(info), m_current(info.root.isEmpty() ? QDir::homePath() : info.root) {}

// The callback may call back into the window and even end it, so code after a Notify has to look
// at m_ended again. Its return value is ignored.
void FolderBrowserWindow::Notify(int message, const QString& item) {
    if (m_info.callback) m_info.callback(*this, message, item);
}

// With "/data/a.mdb" and an existing folder "/data", "/data" is selected; only the direct parent
// is tried. The move is notified even when the folder is already current, so a callback must not
// answer every BFFM_SELCHANGED with a selection, or the calls nest without end.
void FolderBrowserWindow::SetSelection(const QString& path) {
    if (m_ended || path.isEmpty()) return;
    const QFileInfo info(path);
    QString folder;
    if (info.isDir())
        folder = path;
    else if (QFileInfo(info.absolutePath()).isDir())
        folder = info.absolutePath();
    else
        return;  // nothing there to select
    ChangeFolder(folder);
}

void FolderBrowserWindow::SetStatusText(const QString& text) {
    if (m_ended) return;
    m_status = text;
    if (m_statusLabel) m_statusLabel->setText(text);
}

// An empty path leaves the real dialog where it is but empties m_current, so Confirm refuses until
// the next move.
void FolderBrowserWindow::ChangeFolder(const QString& path) {
    if (m_ended) return;
    m_current = path;
    if (m_dialog && !path.isEmpty()) {
        // The dialog's own signal would report the move a second time.
        m_moving = true;
        m_dialog->setDirectory(path);
        m_moving = false;
    }
    Notify(BFFM_SELCHANGED, path);
}

// The dialog is embedded, so its window() is the frame, and closing that ends exec in RunDialog.
// m_ended is set before, so RunDialog does not take the close for a cancel.
bool FolderBrowserWindow::Confirm() {
    if (m_ended || m_current.isEmpty()) return false;
    m_result = m_current;
    m_ended = true;
    if (m_dialog) m_dialog->window()->close();
    return true;
}

// The callback may end the window during the move; Confirm then returns false.
bool FolderBrowserWindow::Confirm(const QString& path) {
    ChangeFolder(path);
    return Confirm();
}

void FolderBrowserWindow::Cancel() {
    if (m_ended) return;
    m_ended = true;
    m_result.reset();
    if (m_dialog) m_dialog->window()->close();
}

void FolderBrowserWindow::RunDialog() {
    QDialog frame(m_info.owner);
    frame.setWindowTitle(LoadResString(IDS_BROWSE_FOLDER));
    auto* layout = new QVBoxLayout(&frame);
    auto* title = new QLabel(m_info.title, &frame);
    title->setWordWrap(true);
    title->setVisible(!m_info.title.isEmpty());
    layout->addWidget(title);
    auto* status = new QLabel(&frame);
    status->setVisible(IsStatusShown());
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status);

    // The file dialog lives inside the frame as a plain widget, folders only.
    auto* files = new QFileDialog(&frame);
    files->setWindowFlags(Qt::Widget);
    files->setOption(QFileDialog::DontUseNativeDialog);
    files->setOption(QFileDialog::ShowDirsOnly);
    files->setFileMode(QFileDialog::Directory);
    DressFileDialog(*files);
    files->setDirectory(m_current);
    layout->addWidget(files);
    m_dialog = files;
    m_statusLabel = status;

    auto userMoved = [this](const QString& path) {
        if (m_ended || m_moving) return;
        m_current = path;
        Notify(BFFM_SELCHANGED, path);
    };
    // The folder shown follows the dialog's model, whichever way the user moved there.
    if (auto* model = files->findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &frame, userMoved);
    // An empty path means no current entry, so the folder shown counts instead.
    QObject::connect(files, &QFileDialog::currentChanged, &frame,
                     [files, userMoved](const QString& path) {
                         userMoved(path.isEmpty() ? files->directory().absolutePath() : path);
                     });
    QObject::connect(files, &QFileDialog::accepted, &frame, [this, files] {
        const QString chosen = files->selectedFiles().value(0);
        m_current = chosen.isEmpty() ? files->directory().absolutePath() : chosen;
        Confirm();
    });
    QObject::connect(files, &QFileDialog::rejected, &frame, [this] { Cancel(); });

    // Sent only after m_dialog and m_statusLabel are set, so the callback can already move the
    // dialog and write the status. It may also end the window, in which case exec must not run.
    Notify(BFFM_INITIALIZED, QString());
    status->setText(m_status);
    if (!m_ended) frame.exec();
    m_dialog.clear();
    m_statusLabel.clear();
    // Reached with m_ended false when the frame was closed by its own means, such as the title
    // bar.
    if (!m_ended) Cancel();
}

std::optional<QString> BrowseForFolder(const BrowseInfo& info) {
    FolderBrowserWindow window(info);
    auto& drivers = Drivers();
    if (!drivers.empty()) {
        FolderBrowserDriver driver = std::move(drivers.front());
        drivers.pop_front();
        window.Notify(BFFM_INITIALIZED, QString());
        driver(window);
        window.Cancel();  // a window the driver left open
        return window.Result();
    }
    if (ModalWithoutDriverCancels()) return std::nullopt;
    window.RunDialog();
    return window.Result();
}
