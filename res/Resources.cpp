/*
 * Turns numeric resource ids into Qt icons and cursors drawn from SVG files under :/res/icons/,
 * and holds the main menu and the tool bar as constant tables. An icon id goes through one switch
 * to a file name and from there to a full path; an id without a picture ends as an empty icon or
 * the default cursor, not as an error. The tables are function-local statics, built on the first
 * call and returned by const reference, so callers share one copy.
 */
#include "res/Resources.h"

#include "res/resource.h"

static QString ArtPath(const QString& name) { return QStringLiteral(":/res/icons/") + name; }

static QString IconFile(int id) {
    switch (id) {
        case IDR_MAINFRAME:
            return QStringLiteral("app.svg");
        case IDI_ADD_CHANNEL:
            return QStringLiteral("add_channel.svg");
        case IDI_MODIFY_CHANNEL:
            return QStringLiteral("modify_channel.svg");
        case IDI_DELETE_CHANNEL:
            return QStringLiteral("delete_channel.svg");
        case IDI_ADD_SECTION:
            return QStringLiteral("add_section.svg");
        case IDI_MODIFY_SECTION:
            return QStringLiteral("modify_section.svg");
        case IDI_DELETE_SECTION:
            return QStringLiteral("delete_section.svg");
        case IDI_ADD_SITE:
            return QStringLiteral("add_site.svg");
        case IDI_MODIFY_SITE:
            return QStringLiteral("modify_site.svg");
        case IDI_DELETE_SITE:
            return QStringLiteral("delete_site.svg");
        case IDI_SITE:
            return QStringLiteral("site.svg");
        // The empty name is the sign for "no picture" that LoadResIcon tests for.
        default:
            return QString();
    }
}

QIcon LoadResIcon(int id) {
    const QString file = IconFile(id);
    // The test comes before the path is built: ArtPath of an empty name would give the bare folder
    // path, which no longer looks empty.
    return file.isEmpty() ? QIcon() : QIcon(ArtPath(file));
}

QIcon LoadResImage(int bitmapId, int index) {
    if (bitmapId != IDB_TREE_IMAGES) return QIcon();
    // Index 0 is the closed folder; any other index, not just 1, gives the open one.
    return QIcon(ArtPath(index == 0 ? QStringLiteral("folder_closed.svg")
                                    : QStringLiteral("folder_open.svg")));
}

QCursor LoadResCursor(int id) {
    // A default-constructed QCursor is the arrow, so an unknown id still gives a usable cursor.
    if (id != IDC_HAND) return QCursor();
    // 32 x 32, hot spot at the fingertip.
    return QCursor(QIcon(ArtPath(QStringLiteral("hand.svg"))).pixmap(32, 32), 6, 0);
}

const std::vector<PopupResource>& MainMenuResource() {
    static const std::vector<PopupResource> menu = {
        {IDS_MENU_SYSTEM,
         {{ID_BACKUP_DATABASE, IDS_BACKUP_CAPTION},
          {ID_RESTORE_DATABASE, IDS_RESTORE_CAPTION},
          {0, 0},
          {ID_IMPORT_BOOKMARKS, IDS_MENU_IMPORT_BOOKMARKS},
          {ID_EXPORT_BOOKMARKS, IDS_MENU_EXPORT_BOOKMARKS},
          {ID_IMPORT_BROWSER, IDS_MENU_IMPORT_BROWSER},
          {0, 0},
          {ID_APP_EXIT, IDS_MENU_EXIT},
          {0, 0},
          {ID_START_PAGE, IDS_MENU_START_PAGE}}},
        {IDS_MENU_CHANNELS,
         {{ID_ADD_CHANNEL, IDS_ADD_CHANNEL},
          {ID_MODIFY_CHANNEL, IDS_MODIFY_CHANNEL},
          {ID_DELETE_CHANNEL, IDS_DELETE_CHANNEL}}},
        {IDS_MENU_SECTIONS,
         {{ID_ADD_SECTION, IDS_ADD_SECTION},
          {ID_MODIFY_SECTION, IDS_MODIFY_SECTION},
          {ID_DELETE_SECTION, IDS_DELETE_SECTION}}},
        {IDS_MENU_SITES,
         {{ID_ADD_SITE, IDS_ADD_SITE},
          {ID_MODIFY_SITE, IDS_MODIFY_SITE},
          {ID_DELETE_SITE, IDS_DELETE_SITE},
          {0, 0},
          {ID_CHECK_LINKS, IDS_MENU_CHECK_LINKS},
          {ID_FIND_DUPLICATES, IDS_MENU_FIND_DUPLICATES}}},
        {IDS_MENU_HELP, {{ID_GLOSSARY, IDS_GLOSSARY_CAPTION}, {ID_APP_ABOUT, IDS_MENU_ABOUT}}},
    };
    return menu;
}

const std::vector<ToolBarButtonResource>& MainToolBarResource() {
    // Separators take no image number, so image and position drift apart: ID_TB_ADD_SECTION is
    // entry 4 with image 3, and ID_TB_ADD_SITE is entry 8 with image 6.
    static const std::vector<ToolBarButtonResource> buttons = {
        {ID_TB_ADD_CHANNEL, 0, IDS_ADD_CHANNEL},
        {ID_TB_MODIFY_CHANNEL, 1, IDS_MODIFY_CHANNEL},
        {ID_TB_DELETE_CHANNEL, 2, IDS_DELETE_CHANNEL},
        {0, 0, 0},
        {ID_TB_ADD_SECTION, 3, IDS_ADD_SECTION},
        {ID_TB_MODIFY_SECTION, 4, IDS_MODIFY_SECTION},
        {ID_TB_DELETE_SECTION, 5, IDS_DELETE_SECTION},
        {0, 0, 0},
        {ID_TB_ADD_SITE, 6, IDS_ADD_SITE},
        {ID_TB_MODIFY_SITE, 7, IDS_MODIFY_SITE},
        {ID_TB_DELETE_SITE, 8, IDS_DELETE_SITE},
    };
    return buttons;
}

const std::vector<int>& MainToolBarIcons() {
    // The position here is the image number used in MainToolBarResource, so the two lists must
    // change together.
    static const std::vector<int> icons = {IDI_ADD_CHANNEL, IDI_MODIFY_CHANNEL, IDI_DELETE_CHANNEL,
                                           IDI_ADD_SECTION, IDI_MODIFY_SECTION, IDI_DELETE_SECTION,
                                           IDI_ADD_SITE,    IDI_MODIFY_SITE,    IDI_DELETE_SITE};
    return icons;
}
