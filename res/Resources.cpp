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
        default:
            return QString();
    }
}

QIcon LoadResIcon(int id) {
    const QString file = IconFile(id);
    return file.isEmpty() ? QIcon() : QIcon(ArtPath(file));
}

QIcon LoadResImage(int bitmapId, int index) {
    if (bitmapId != IDB_TREE_IMAGES) return QIcon();
    return QIcon(ArtPath(index == 0 ? QStringLiteral("folder_closed.svg")
                                    : QStringLiteral("folder_open.svg")));
}

QCursor LoadResCursor(int id) {
    if (id != IDC_HAND) return QCursor();
    // 32 x 32, hot spot at the fingertip.
    return QCursor(QIcon(ArtPath(QStringLiteral("hand.svg"))).pixmap(32, 32), 6, 0);
}

const std::vector<PopupResource>& MainMenuResource() {
    static const std::vector<PopupResource> menu = {
        {"系统(&S)",
         {{ID_BACKUP_DATABASE, "数据库备份"},
          {ID_RESTORE_DATABASE, "数据库恢复"},
          {0, nullptr},
          {ID_IMPORT_BOOKMARKS, "导入书签(&I)..."},
          {ID_EXPORT_BOOKMARKS, "导出书签(&E)..."},
          {ID_IMPORT_BROWSER, "从浏览器导入(&W)..."},
          {0, nullptr},
          {ID_APP_EXIT, "退出(&X)"},
          {0, nullptr},
          {ID_START_PAGE, "浏览器起始页(&H)..."}}},
        {"频道管理(&B)",
         {{ID_ADD_CHANNEL, "添加频道"},
          {ID_MODIFY_CHANNEL, "修改频道"},
          {ID_DELETE_CHANNEL, "删除频道"}}},
        {"栏目管理(&L)",
         {{ID_ADD_SECTION, "添加栏目"},
          {ID_MODIFY_SECTION, "修改栏目"},
          {ID_DELETE_SECTION, "删除栏目"}}},
        {"网站管理(&W)",
         {{ID_ADD_SITE, "添加网站"},
          {ID_MODIFY_SITE, "修改网站"},
          {ID_DELETE_SITE, "删除网站"},
          {0, nullptr},
          {ID_CHECK_LINKS, "检查链接(&C)..."},
          {ID_FIND_DUPLICATES, "查找重复网站(&D)..."}}},
        {"帮助(&H)", {{ID_GLOSSARY, "名词介绍"}, {ID_APP_ABOUT, "关于"}}},
    };
    return menu;
}

const std::vector<ToolBarButtonResource>& MainToolBarResource() {
    static const std::vector<ToolBarButtonResource> buttons = {
        {ID_TB_ADD_CHANNEL, 0, "添加频道"},    {ID_TB_MODIFY_CHANNEL, 1, "修改频道"},
        {ID_TB_DELETE_CHANNEL, 2, "删除频道"}, {0, 0, nullptr},
        {ID_TB_ADD_SECTION, 3, "添加栏目"},    {ID_TB_MODIFY_SECTION, 4, "修改栏目"},
        {ID_TB_DELETE_SECTION, 5, "删除栏目"}, {0, 0, nullptr},
        {ID_TB_ADD_SITE, 6, "添加网站"},       {ID_TB_MODIFY_SITE, 7, "修改网站"},
        {ID_TB_DELETE_SITE, 8, "删除网站"},
    };
    return buttons;
}

const std::vector<int>& MainToolBarIcons() {
    static const std::vector<int> icons = {IDI_ADD_CHANNEL, IDI_MODIFY_CHANNEL, IDI_DELETE_CHANNEL,
                                           IDI_ADD_SECTION, IDI_MODIFY_SECTION, IDI_DELETE_SECTION,
                                           IDI_ADD_SITE,    IDI_MODIFY_SITE,    IDI_DELETE_SITE};
    return icons;
}
