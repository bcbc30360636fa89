#include "shell/MainToolBar.h"

CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent) {}
void CMainToolBar::SetImageSize(int width, int height) {
    m_imageWidth = width;
    m_imageHeight = height;
}
void CMainToolBar::SetButtonSize(int, int) {}
int CMainToolBar::AddIcon(const QIcon& icon) {
    m_imageList.append(icon);
    return int(m_imageList.size()) - 1;
}
void CMainToolBar::AttachImageList() {}
void CMainToolBar::SetButtonCount(int) {}
void CMainToolBar::SetButton(int, int, int, const QString&) {}
void CMainToolBar::SetSeparator(int) {}
QAction* CMainToolBar::ButtonAction(int index) const { return m_buttons.value(index); }
