#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QToolBar>

class QAction;

// The main tool bar: large buttons with captions under their images, parted by separators.
// The image list keeps every icon reduced to 31 x 31 pixels, while the buttons lay their
// images out in the image size handed to SetImageSize (48 x 48 for the main tool bar).
class CMainToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CMainToolBar(QWidget* parent = nullptr);

    void SetImageSize(int width, int height);
    void SetButtonSize(int width, int height);
    // Appends an icon to the image list; the new image's index.
    int AddIcon(const QIcon& icon);
    void AttachImageList();
    // count slots, each a separator until SetButton makes it a button.
    void SetButtonCount(int count);
    void SetButton(int index, int commandId, int image, const QString& caption);
    void SetSeparator(int index);

    // The command of button index (null for a separator or an index out of range); its
    // object name is the command id.
    QAction* ButtonAction(int index) const;
    // The widget that shows button index (null for a separator).
    QWidget* ButtonWidget(int index) const;
    int ButtonCount() const { return int(m_buttons.size()); }
    bool IsSeparator(int index) const;

    const QList<QIcon>& ImageList() const { return m_imageList; }
    QSize ImageSize() const { return QSize(m_imageWidth, m_imageHeight); }
    QSize ButtonSize() const { return m_buttonSize; }

    static constexpr int kListImageSize = 31;

private:
    void ReplaceSlot(int index, QAction* slot, QAction* command);

    QList<QIcon> m_imageList;
    int m_imageWidth = 32;
    int m_imageHeight = 32;
    QSize m_buttonSize{120, 55};
    bool m_imagesAttached = false;
    QList<QAction*> m_buttons;  // the command of each slot, null for a separator
    QList<QAction*> m_slots;    // the tool bar's own entry of each slot
};
