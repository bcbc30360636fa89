#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// The platform's open- and save-file dialog over QFileDialog, built the way the old
// CFileDialog was: open or save, default extension, initial file name, flags, a filter in
// the "description|patterns|...||" form, and a parent.

inline constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;
// A save dialog asks itself before it replaces a file; without it the caller asks.
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;

class CFileDialog {
public:
    CFileDialog(bool openFileDialog, const QString& defaultExt = QString(),
                const QString& fileName = QString(), unsigned flags = OFN_HIDEREADONLY,
                const QString& filter = QString(), QWidget* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Folders the dialog lists in its sidebar besides its own places, and the folder it
    // shows first (an initial file name with a folder of its own still wins).
    void SetPlaces(const QStringList& folders) { m_places = folders; }
    void SetStartFolder(const QString& folder) { m_startFolder = folder; }
    // The dialog remembers, under this name in the program's settings ("Folders/<name>"),
    // the folder of the file last chosen in it, and starts there the next time unless a
    // start folder is given.
    void SetFolderMemory(const QString& name) { m_folderMemory = name; }
    QStringList Places() const { return m_places; }
    QString StartFolder() const { return m_startFolder; }
    void SetTitle(const QString& title) { m_title = title; }
    QString Title() const { return m_title; }

    // IDOK with a chosen file, IDCANCEL.
    int DoModal();
    // The chosen file's full path.
    QString GetPathName() const { return m_path; }

    bool IsOpenDialog() const { return m_open; }
    QString DefaultExt() const { return m_defaultExt; }
    QString InitialFileName() const { return m_fileName; }
    unsigned Flags() const { return m_flags; }
    QString Filter() const { return m_filter; }
    QString QtFilter() const;
    QWidget* Parent() const { return m_parent; }

    // The user's side while the dialog is shown (test drivers): choosing a file ends the
    // dialog with IDOK unless the dialog refuses it (false: it stays shown) as the real
    // one does, a file that does not exist under OFN_FILEMUSTEXIST or a folder.
    bool ChooseFile(const QString& path);
    void Cancel();

private:
    int Run();

    bool m_open;
    QString m_defaultExt;
    QString m_fileName;
    unsigned m_flags;
    QString m_filter;
    QPointer<QWidget> m_parent;
    QStringList m_places;
    QString m_startFolder;
    QString m_folderMemory;
    QString m_title;
    QString m_path;
    bool m_ended = false;
    int m_result = 0;
};

// "数据文件 (*.mdb)|*.mdb||" in Qt's form, "数据文件 (*.mdb)": one entry per pair, the
// patterns (";"-separated before) in parentheses after the description unless it ends
// with them already; entries separated by ";;".
QString QtFileFilter(const QString& filter);

// Tests play the user: the next DoModal hands the dialog to the driver, which looks at it
// and chooses a file or cancels; a dialog the driver leaves open is cancelled. With no
// driver queued, DoModal ends at once with IDCANCEL when the modal seam says so
// (platform/Dialog.h: SetModalWithoutDriverCancels).
using FileDialogDriver = std::function<void(CFileDialog& dialog)>;
void PushFileDialogDriver(FileDialogDriver driver);
int PendingFileDialogDrivers();
void ClearFileDialogDrivers();
