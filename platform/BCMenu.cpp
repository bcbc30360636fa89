/*
 * Keeps a command id with each menu item, so that the shown menu and a driver standing in for it
 * answer alike with an id. The draw mode and the driver are single values for the whole program.
 */
#include "platform/BCMenu.h"

#include <QAction>

#include "platform/MenuKit.h"

namespace {

BCMenu::DrawMode g_drawMode = BCMenu::BCMENU_DRAWMODE_XP;

// Created on first use, so a driver can be set even while other files' globals are being
// initialised.
PopupMenuDriver& Driver() {
    static PopupMenuDriver driver;
    return driver;
}

}  // namespace

void SetPopupMenuDriver(PopupMenuDriver driver) { Driver() = std::move(driver); }

BCMenu::BCMenu(QWidget* parent) : QMenu(parent) {
    // The mode is read only here; changing it later leaves existing menus as they are.
    if (g_drawMode == BCMENU_DRAWMODE_XP) MenuKit::StyleMenu(this);
}

void BCMenu::SetMenuDrawMode(DrawMode mode) { g_drawMode = mode; }

BCMenu::DrawMode BCMenu::MenuDrawMode() { return g_drawMode; }

void BCMenu::AppendMenu(int id, const QString& text) {
    QAction* action = addAction(text);
    action->setData(id);
    action->setObjectName(QString::number(id));
}

void BCMenu::AppendSeparator() { addSeparator(); }

QList<int> BCMenu::ItemIds() const {
    QList<int> ids;
    for (QAction* action : actions())
        ids.append(action->isSeparator() ? 0 : action->data().toInt());
    return ids;
}

QStringList BCMenu::ItemTexts() const {
    QStringList texts;
    for (QAction* action : actions())
        texts.append(action->isSeparator() ? QString() : action->text());
    return texts;
}

int BCMenu::TrackPopupMenu(const QPoint& screenPos) {
    // An empty driver counts as none, so setting one brings the real menu back.
    if (Driver()) return Driver()(*this);
    QAction* chosen = exec(screenPos);
    return chosen ? chosen->data().toInt() : 0;
}
