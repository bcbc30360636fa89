#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>

class QAction;

// The main tool bar: nine large buttons with captions under their images, in three groups.
class CMainToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CMainToolBar(QWidget* parent = nullptr);

    void SetImageSize(int width, int height);
    void SetButtonSize(int width, int height);
    int AddIcon(const QIcon& icon);
    void AttachImageList();
    void SetButtonCount(int count);
    void SetButton(int index, int commandId, int image, const QString& caption);
    void SetSeparator(int index);

    // The action of button index (null for a separator).
    QAction* ButtonAction(int index) const;
    int ButtonCount() const { return int(m_buttons.size()); }

private:
    QList<QIcon> m_imageList;
    int m_imageWidth = 32;
    int m_imageHeight = 32;
    QList<QAction*> m_buttons;
};
