/*
 * Runs the modal file chooser, either through a queued driver that plays the user or through a
 * QFileDialog. DoModal resets the outcome and settles the start folder; Run then takes the front
 * driver if one waits, and only otherwise consults the modal seam and builds the Qt dialog. A
 * driver answers through ChooseFile or Cancel, which record the outcome in m_ended, m_result and
 * m_path, while the Qt route fills m_path and returns its result directly.
 */
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <deque>

#include "platform/Dialog.h"
#include "platform/QtDialogLook.h"
#include "res/resource.h"

namespace {

std::deque<FileDialogDriver>& Drivers() {
    static std::deque<FileDialogDriver> drivers;
    return drivers;
}

}  // namespace

void PushFileDialogDriver(FileDialogDriver driver) { Drivers().push_back(std::move(driver)); }
int PendingFileDialogDrivers() { return int(Drivers().size()); }
void ClearFileDialogDrivers() { Drivers().clear(); }

// Reads the parts in pairs. "Text|*.txt;*.log||" splits into "Text", "*.txt;*.log", "" and "": the
// first pair gives "Text (*.txt *.log)", and the empty description of the second ends the loop. A
// last description without patterns is dropped.
QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty()) break;  // the "||" at the end
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        const QString wanted =
            QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        entries.append(description.endsWith(wanted) ? description
                                                    : description + QLatin1Char(' ') + wanted);
    }
    return entries.join(QStringLiteral(";;"));
}

CFileDialog::CFileDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName,
                         unsigned flags, const QString& filter, QWidget* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_parent(parent) {}

QString CFileDialog::QtFilter() const { return QtFileFilter(m_filter); }

// A refusal changes nothing, so a driver can try another path. Without OFN_FILEMUSTEXIST the name
// of a file that does not exist yet is accepted.
bool CFileDialog::ChooseFile(const QString& path) {
    if (m_ended || path.isEmpty()) return false;
    const QFileInfo info(path);
    if (info.isDir()) return false;
    if ((m_flags & OFN_FILEMUSTEXIST) && !info.isFile()) return false;
    m_path = info.absoluteFilePath();
    m_ended = true;
    m_result = IDOK;
    return true;
}

// Does nothing once the dialog has ended, so Run can call it after every driver without undoing a
// chosen file.
void CFileDialog::Cancel() {
    if (m_ended) return;
    m_ended = true;
    m_result = IDCANCEL;
}

int CFileDialog::DoModal() {
    m_ended = false;
    m_result = IDCANCEL;
    m_path.clear();
    const QString memoryKey = QStringLiteral("Folders/") + m_folderMemory;
    // The remembered folder goes into m_startFolder, where a driver can read it and where it stays
    // for a later DoModal of the same object. A folder that is gone is ignored.
    if (!m_folderMemory.isEmpty() && m_startFolder.isEmpty()) {
        const QString remembered = QSettings().value(memoryKey).toString();
        if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) m_startFolder = remembered;
    }
    const int result = Run();
    if (result == IDOK && !m_folderMemory.isEmpty())
        QSettings().setValue(memoryKey, QFileInfo(m_path).absolutePath());
    return result;
}

int CFileDialog::Run() {
    auto& drivers = Drivers();
    if (!drivers.empty()) {
        // Taken off the queue before it runs, so a driver that opens another dialog meets the next
        // driver, not itself.
        FileDialogDriver driver = std::move(drivers.front());
        drivers.pop_front();
        driver(*this);
        Cancel();  // a dialog the driver left open
        return m_result;
    }
    if (ModalWithoutDriverCancels()) return IDCANCEL;

    QFileDialog dialog(m_parent, m_title, QString(), QtFilter());
    // Set before the other properties, since Qt expects this option ahead of them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    DressFileDialog(dialog);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
    // Qt confirms overwriting by default, so the missing flag must switch that off.
    if (!m_open && !(m_flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_defaultExt.isEmpty()) dialog.setDefaultSuffix(m_defaultExt);
    if (!m_places.isEmpty()) {
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const QString& folder : m_places) sidebar.append(QUrl::fromLocalFile(folder));
        dialog.setSidebarUrls(sidebar);
    }
    // The folder comes first: selectFile moves the dialog again when the name has a folder of its
    // own.
    if (!m_startFolder.isEmpty()) dialog.setDirectory(m_startFolder);
    if (!m_fileName.isEmpty()) dialog.selectFile(m_fileName);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return IDCANCEL;
    m_path = QFileInfo(chosen).absoluteFilePath();
    return IDOK;
}
