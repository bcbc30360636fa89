#pragma once

#include <QPoint>
#include <QString>

#include "platform/Dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the database file to bring back: a path edit with a "..." button that opens
// the file dialog. The caller sets m_strTitle before DoModal and reads m_strPath after IDOK.
class CRestoreDlg : public CDialog {
    Q_OBJECT

public:
    explicit CRestoreDlg(QWidget* parent = nullptr);

    QString m_strPath;
    QString m_strTitle;
    // The daily backups' folder: the file dialog lists it and starts there when it holds any.
    QString m_strBackupFolder;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id) override;
    void DoDataExchange() override;

    // A press on a free spot of the dialog drags the whole window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnBrowse();

    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_staticLabel = nullptr;
    QLineEdit* m_editPath = nullptr;
    bool m_bDragging = false;
    QPoint m_ptDragOffset;  // from the window's corner to the pressed point, global
};
