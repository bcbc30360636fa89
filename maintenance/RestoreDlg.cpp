/*
 * Asks for a catalogue file, typed or picked, and leaves its path for the caller. The browse
 * button only fills the edit; the path is read from there when OK is pressed, so both ways of
 * entering it pass the same test. The mouse handlers let the window be dragged by its surface,
 * through the window manager or by moving it themselves.
 */
#include "maintenance/RestoreDlg.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "maintenance/DailyBackup.h"
#include "platform/FileDialog.h"
#include "res/Resources.h"
#include "res/Strings.h"
#include "res/resource.h"

CRestoreDlg::CRestoreDlg(QWidget* parent) : CDialog(IDD_RESTORE, parent) {}

// Called once by CDialog::Build when the controls exist. Item gives null for an id that is absent
// or of another class.
void CRestoreDlg::DoDataExchange() {
    m_btnOK = Item<QPushButton>(IDOK);
    m_btnCancel = Item<QPushButton>(IDCANCEL);
    m_staticLabel = Item<QLabel>(IDC_RESTORE_LABEL);
    m_editPath = Item<QLineEdit>(IDC_RESTORE_PATH);
}

bool CRestoreDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The modal frame is set up just before this runs; this dialog adds a minimize box.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowIcon(LoadResIcon(IDR_MAINFRAME));
    setWindowTitle(m_strTitle);
    // Centred on the desktop, not on the owner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The whole screen counts, panels included: on 1920 x 1080 a 400 x 200 frame gets its
        // corner at (760, 440).
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    return true;
}

bool CRestoreDlg::OnCommand(int id) {
    if (id == IDC_RESTORE_BROWSE) {
        OnBrowse();
        return true;
    }
    return CDialog::OnCommand(id);
}

void CRestoreDlg::OnBrowse() {
    CFileDialog dialog(true, QString(), m_editPath->text(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       LoadResString(IDS_CATALOGUE_FILE_FILTER), this);
    dialog.SetFolderMemory(QStringLiteral("Restore"));
    if (!m_strBackupFolder.isEmpty() && QFileInfo(m_strBackupFolder).isDir()) {
        dialog.SetPlaces({m_strBackupFolder});
        if (!DailyBackups(m_strBackupFolder).isEmpty()) dialog.SetStartFolder(m_strBackupFolder);
    }
    // Cancelling the file dialog keeps what the edit held.
    if (dialog.DoModal() == IDOK) m_editPath->setText(dialog.GetPathName());
}

void CRestoreDlg::OnOK() {
    m_strPath = m_editPath->text().trimmed();
    // The letter case does not matter, and ".mdb" may stand anywhere in the text. A refused entry
    // keeps the dialog open because CDialog::OnOK is not reached.
    if (m_strPath.isEmpty() || !m_strPath.toUpper().contains(QLatin1String(".MDB"))) {
        m_editPath->setFocus();
        return;
    }
    CDialog::OnOK();
}

void CRestoreDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The window manager moves the window where it can; otherwise the dialog follows
        // the mouse itself.
        const bool moved = windowHandle() && windowHandle()->startSystemMove();
        // Only one of the two may move the window, so the dialog's own dragging stays off once the
        // system move has begun.
        m_bDragging = !moved;
        // A press at (500, 300) with the corner at (420, 260) stores (80, 40); a move to (510,
        // 300) then puts the corner at (430, 260).
        m_ptDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    CDialog::mousePressEvent(event);
}

void CRestoreDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_ptDragOffset);
    CDialog::mouseMoveEvent(event);
}

void CRestoreDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_bDragging = false;
    CDialog::mouseReleaseEvent(event);
}
