/*
 * Builds a tool bar from numbered slots and paints its buttons itself. Two lists of equal length
 * run side by side, one with the tool bar's own entry for each slot, the other with the slot's
 * command. SetButtonCount fills the slots with separators, and SetButton or SetSeparator then
 * exchanges a single slot in place. Image size, icons and AttachImageList have to come before
 * SetButton, because a button keeps its own copy of them; a later SetButtonSize still reaches
 * existing buttons.
 */
#include "shell/MainToolBar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// A flat button of fixed size: its image (as the image list holds it) centred in an image
// cell of the tool bar's image width, the caption under it.
class ToolBarButton : public QToolButton {
public:
    ToolBarButton(QAction* command, const QIcon& image, QSize buttonSize, QSize imageSize,
                  QWidget* parent)
        : QToolButton(parent), m_image(image), m_imageSize(imageSize) {
        // The action supplies the caption and enabled state and is triggered by a click; the
        // picture is painted from m_image.
        setDefaultAction(command);
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(buttonSize);
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }

    // Both hints return the fixed size, so the tool bar's layout neither shrinks nor stretches the
    // button to suit its caption.
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    // The string table holds no prompts for the buttons, so they show no tooltip (the
    // caption under the image says it all).
    bool event(QEvent* event) override {
        // A QAction without a tooltip offers its text as one, so the base class must not see this
        // event.
        if (event->type() == QEvent::ToolTip) {
            event->ignore();
            return true;
        }
        return QToolButton::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);

        const QFontMetrics metrics(font());
        const int listSize = CMainToolBar::kListImageSize;
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // At a device ratio of 2 the pixmap may be 62 pixels wide, so the layout below uses its
        // device-independent size, 31.
        const QPixmap pixmap = m_image.pixmap(QSize(listSize, listSize), devicePixelRatioF(), mode);
        const QSize shown = pixmap.deviceIndependentSize().toSize();

        // Image and caption together, centred in the button; a pressed button shifts them.
        const int gap = 2;
        // With a 16-pixel font the block is 31 + 2 + 16 = 49 high, so in a 55-pixel button it
        // starts at 3. If the block is taller than the button, qMax keeps the top of the image
        // visible and the caption is cut instead.
        const int block = shown.height() + gap + metrics.height();
        const int shift = isDown() ? 1 : 0;
        const int top = qMax(0, (height() - block) / 2) + shift;
        // For a 120-pixel button and a 48-pixel cell the cell starts at 36, and a 31-pixel image
        // at 36 + 8 = 44.
        const int cellLeft = (width() - m_imageSize.width()) / 2;
        const QPoint imageAt(cellLeft + (m_imageSize.width() - shown.width()) / 2 + shift, top);
        painter.drawPixmap(imageAt, pixmap);

        const QRect textRect(2 + shift, top + shown.height() + gap, width() - 4, metrics.height());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    QIcon m_image;
    QSize m_imageSize;
};

}  // namespace

CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent) {
    setFloatable(true);
    setMovable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

// Only stores the size: the tool bar's icon size follows at the next SetButtonSize, and buttons
// already made keep their old cell.
void CMainToolBar::SetImageSize(int width, int height) {
    m_imageWidth = width;
    m_imageHeight = height;
}

void CMainToolBar::SetButtonSize(int width, int height) {
    m_buttonSize = QSize(width, height);
    setIconSize(ImageSize());
    for (int i = 0; i < ButtonCount(); ++i)
        if (QWidget* button = ButtonWidget(i)) button->setFixedSize(m_buttonSize);
}

// A null icon still takes up an index, so the indexes of later icons do not shift.
int CMainToolBar::AddIcon(const QIcon& icon) {
    // The list's images are 31 x 31, whatever size the icon comes in.
    const QSize size(kListImageSize, kListImageSize);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QIcon image;
    image.addPixmap(icon.pixmap(size, ratio, QIcon::Normal), QIcon::Normal);
    image.addPixmap(icon.pixmap(size, ratio, QIcon::Disabled), QIcon::Disabled);
    m_imageList.append(image);
    return int(m_imageList.size()) - 1;
}

void CMainToolBar::AttachImageList() { m_imagesAttached = true; }

void CMainToolBar::SetButtonCount(int count) {
    for (QAction* slot : m_slots) {
        removeAction(slot);
        delete slot;
    }
    m_slots.clear();
    m_buttons.clear();
    for (int i = 0; i < count; ++i) {
        m_slots.append(addSeparator());
        m_buttons.append(nullptr);
    }
}

// Expects the new entry to be in the tool bar already. The old entry is deleted before its
// command, since it owns the button that still shows that command; for a separator the old command
// is null and deleting it does nothing.
void CMainToolBar::ReplaceSlot(int index, QAction* slot, QAction* command) {
    QAction* old = m_slots[index];
    QAction* oldCommand = m_buttons[index];
    m_slots[index] = slot;
    m_buttons[index] = command;
    removeAction(old);
    delete old;
    delete oldCommand;
}

void CMainToolBar::SetButton(int index, int commandId, int image, const QString& caption) {
    if (index < 0 || index >= ButtonCount()) return;
    auto* command = new QAction(caption, this);
    command->setObjectName(QString::number(commandId));
    command->setData(commandId);
    // An image index outside the list gives an empty icon, and the button then shows its caption
    // alone.
    const QIcon icon = m_imagesAttached ? m_imageList.value(image) : QIcon();
    command->setIcon(icon);
    auto* button = new ToolBarButton(command, icon, m_buttonSize, ImageSize(), this);
    // Inserting before the old entry puts the new one at the same position; ReplaceSlot then takes
    // the old one out.
    QAction* slot = insertWidget(m_slots[index], button);
    ReplaceSlot(index, slot, command);
}

void CMainToolBar::SetSeparator(int index) {
    if (index < 0 || index >= ButtonCount()) return;
    QAction* slot = insertSeparator(m_slots[index]);
    ReplaceSlot(index, slot, nullptr);
}

QAction* CMainToolBar::ButtonAction(int index) const { return m_buttons.value(index); }

QWidget* CMainToolBar::ButtonWidget(int index) const {
    // This check also covers an index out of range, for which ButtonAction returns null, so
    // m_slots is indexed only within bounds.
    if (!ButtonAction(index)) return nullptr;
    return widgetForAction(m_slots[index]);
}

bool CMainToolBar::IsSeparator(int index) const {
    return index >= 0 && index < ButtonCount() && !m_buttons[index];
}
