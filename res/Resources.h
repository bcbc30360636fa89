#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <vector>

// The program's artwork by resource number.
QIcon LoadResIcon(int id);
// One picture of a bitmap strip (the tree images: 143, pictures 0 and 1).
QIcon LoadResImage(int bitmapId, int index);
// A cursor resource with its hot spot.
QCursor LoadResCursor(int id);

// Menu 128 as a table: the pull-downs from left to right, each with its items.
struct MenuItemResource {
    int id;    // 0 for a separator
    int text;  // a text id
};
struct PopupResource {
    int text;  // a text id
    std::vector<MenuItemResource> items;
};
const std::vector<PopupResource>& MainMenuResource();

// The main tool bar's buttons by index.
struct ToolBarButtonResource {
    int id;  // 0 for a separator
    int image;
    int caption;  // a text id
};
const std::vector<ToolBarButtonResource>& MainToolBarResource();
// The icon resources of the tool-bar images, in image order.
const std::vector<int>& MainToolBarIcons();
