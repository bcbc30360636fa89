#pragma once

#include <QMenu>
#include <functional>

// The program's owner-drawn popup menu: plain text items with command ids, drawn in the
// menu kit's flat style.
class BCMenu : public QMenu {
    Q_OBJECT

public:
    enum DrawMode { BCMENU_DRAWMODE_ORIGINAL, BCMENU_DRAWMODE_XP };

    explicit BCMenu(QWidget* parent = nullptr);

    static void SetMenuDrawMode(DrawMode mode);
    static DrawMode MenuDrawMode();

    void AppendMenu(int id, const QString& text);
    void AppendSeparator();
    // Ids of the items in order, 0 for a separator.
    QList<int> ItemIds() const;
    QStringList ItemTexts() const;

    // Shows the menu at a screen point and waits until it closes; the chosen command id,
    // or 0 when nothing was chosen.
    int TrackPopupMenu(const QPoint& screenPos);
};

// Tests answer popup menus with a driver that sees the menu and returns the chosen id (0 for
// none) instead of showing it.
using PopupMenuDriver = std::function<int(BCMenu& menu)>;
void SetPopupMenuDriver(PopupMenuDriver driver);
