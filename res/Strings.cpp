#include "res/Strings.h"

#include "res/resource.h"

QString LoadResString(int id) {
    switch (id) {
        case AFX_IDS_APP_TITLE:
            return QStringLiteral("Linvex");
        case AFX_IDS_IDLEMESSAGE:
            return QStringLiteral("就绪");
        case IDS_CHOOSE_FOLDER:
            return QStringLiteral("请选择路径:");
        case IDS_CATALOGUE_UNAVAILABLE:
            return QStringLiteral(
                "无法打开数据库文件：\n%1\n\n程序将继续运行，但不显示任何频道和网站，"
                "所做的修改也不会保存。");
        case IDS_SERVER_UNAVAILABLE:
            return QStringLiteral(
                "无法连接到数据库服务器 %1（数据库 %2）\n\n程序将继续运行，但不显示任何频道和网站，"
                "所做的修改也不会保存。");
        case IDS_ADD_CHANNEL:
            return QStringLiteral("添加频道");
        case IDS_MODIFY_CHANNEL:
            return QStringLiteral("修改频道");
        case IDS_DELETE_CHANNEL:
            return QStringLiteral("删除频道");
        case IDS_ADD_SECTION:
            return QStringLiteral("添加栏目");
        case IDS_MODIFY_SECTION:
            return QStringLiteral("修改栏目");
        case IDS_DELETE_SECTION:
            return QStringLiteral("删除栏目");
        case IDS_ADD_SITE:
            return QStringLiteral("添加网站");
        case IDS_MODIFY_SITE:
            return QStringLiteral("修改网站");
        case IDS_DELETE_SITE:
            return QStringLiteral("删除网站");
        case IDS_OPEN_SITE:
            return QStringLiteral("打开网站");
        case IDS_CHOOSE_CHANNEL_TO_MODIFY:
            return QStringLiteral("请选择一个需要修改的频道!");
        case IDS_CHOOSE_CHANNEL_TO_DELETE:
            return QStringLiteral("请选择一个需要删除的频道!");
        case IDS_CHANNEL_HAS_SECTIONS:
            return QStringLiteral("不能删除有栏目的频道!");
        case IDS_CHOOSE_CHANNEL_OF_SECTION:
            return QStringLiteral("请先选择一个栏目所属的频道!");
        case IDS_CHOOSE_SECTION_TO_MODIFY:
            return QStringLiteral("请选择一个需要修改的栏目!");
        case IDS_CHANNEL_NOT_SECTION_TO_MODIFY:
            return QStringLiteral("您选择的是频道,请选择一个需要修改的栏目!");
        case IDS_CHOOSE_SECTION_TO_DELETE:
            return QStringLiteral("请选择一个需要删除的栏目!");
        case IDS_CHANNEL_NOT_SECTION_TO_DELETE:
            return QStringLiteral("您选择的是频道,请选择一个需要删除的栏目!");
        case IDS_SECTION_HAS_SITES:
            return QStringLiteral("不能删除有网站的栏目!");
        case IDS_CHOOSE_SECTION_OF_SITE:
            return QStringLiteral("请先选择一个的栏目!");
        case IDS_CHANNEL_NOT_SECTION_OF_SITE:
            return QStringLiteral("您选择的是频道,请选择一个网站所属的栏目!");
        case IDS_CHOOSE_SITE_TO_MODIFY:
            return QStringLiteral("请选择一个需要修改的网站!");
        case IDS_CHOOSE_SITE_TO_DELETE:
            return QStringLiteral("请选择一个需要删除的网站!");
        case IDS_NO_ADDRESS:
            return QStringLiteral("没有可以打开的网址。");
        case IDS_ADDRESS_DISGUISED:
            return QStringLiteral("网址中含有控制字符或改变文字方向的字符，为安全起见不予打开。");
        case IDS_ADDRESS_NOT_WEB:
            return QStringLiteral("只能打开网页地址（http、https 或 ftp），这个网址不予打开：\n%1");
        case IDS_BROWSER_FAILED:
            return QStringLiteral("无法启动浏览器，请检查浏览器的设置：\n%1");
        case IDS_TAB_BROWSE:
            return QStringLiteral("网站浏览");
        case IDS_TAB_SEARCH:
            return QStringLiteral("网站搜索");
        case IDS_TOOLBAR_TITLE:
            return QStringLiteral("工具栏");
        case IDS_BACKUP_CAPTION:
            return QStringLiteral("数据库备份");
        case IDS_RESTORE_CAPTION:
            return QStringLiteral("数据库恢复");
        case IDS_CATALOGUE_FILE_FILTER:
            return QStringLiteral("数据文件 (*.mdb)|*.mdb||");
        case IDS_OVERWRITE_CATALOGUE:
            return QStringLiteral("该目录下已存在数据库，是否覆盖?");
        case IDS_START_AGAIN:
            return QStringLiteral("请退出重新登录!");
        case IDS_FILE_MISSING:
            return QStringLiteral("找不到文件“%1”。");
        case IDS_FILE_NOT_A_FILE:
            return QStringLiteral("“%1”不是一个文件。");
        case IDS_FILE_UNREADABLE:
            return QStringLiteral("无法读取文件“%1”。");
        case IDS_FILE_IN_USE:
            return QStringLiteral("文件“%1”正被其他程序修改，或上次修改未正常结束。");
        case IDS_FILE_NOT_DATABASE:
            return QStringLiteral("“%1”不是数据库文件，或文件不完整。");
        case IDS_FILE_DAMAGED:
            return QStringLiteral("数据库文件“%1”已损坏。");
        case IDS_FILE_FOREIGN:
            return QStringLiteral("“%1”是其他程序的数据库，不是本程序的数据库。");
        case IDS_FILE_TOO_NEW:
            return QStringLiteral("“%1”由更新版本的程序创建，本程序无法读取。");
        case IDS_FILE_BAD_VERSION:
            return QStringLiteral("“%1”的版本号无效，不是本程序能读取的数据库。");
        case IDS_FILE_UNUSABLE:
            return QStringLiteral("“%1”的表结构本程序无法使用（表没有行号，或“ID”不是整数主键）。");
        case IDS_FILE_NO_CATALOGUE:
            return QStringLiteral("“%1”缺少本程序数据库的表或字段。");
        case IDS_BACKUP_FAILED:
            return QStringLiteral("备份失败：%1\n目标位置原有的文件未被改动。");
        case IDS_BACKUP_SAME_FILE:
            return QStringLiteral("目标文件就是数据库文件本身。");
        case IDS_BACKUP_SOURCE_FAILED:
            return QStringLiteral("无法读取数据库文件“%1”。");
        case IDS_BACKUP_WRITE_FAILED:
            return QStringLiteral("无法写入“%1”。");
        case IDS_BACKUP_CHECK_FAILED:
            return QStringLiteral("数据库文件未通过检查：%1");
        case IDS_RESTORE_FAILED:
            return QStringLiteral("恢复失败：%1\n当前数据库未被改动。");
        case IDS_RESTORE_SAME_FILE:
            return QStringLiteral("所选文件就是当前的数据库文件。");
        case IDS_RESTORE_WRITE_FAILED:
            return QStringLiteral("无法替换数据库文件。");
        case IDS_RESTORE_SOURCE_FAILED:
            return QStringLiteral("无法读取数据库文件。");
        case IDS_BROWSE_FOLDER:
            return QStringLiteral("浏览文件夹");
        case IDS_BUTTON_YES:
            return QStringLiteral("是(&Y)");
        case IDS_BUTTON_NO:
            return QStringLiteral("否(&N)");
        case IDS_BUTTON_OK:
            return QStringLiteral("确定");
        case IDS_COPY_ADDRESS:
            return QStringLiteral("复制网址");
        case IDS_OPEN_MANY_SITES:
            return QStringLiteral("要打开选中的 %1 个网站吗？");
        case IDS_SITE_CLICKS:
            return QStringLiteral("点击率：%1");
        case IDS_SORT_BY_CLICKS:
            return QStringLiteral("按点击率");
        case IDS_SORT_BY_NAME:
            return QStringLiteral("按名称");
        case IDS_SITE_COUNT:
            return QStringLiteral("%1 个网站");
        case IDS_CATALOGUE_READ_AGAIN:
            return QStringLiteral("目录已被另一个程序修改，已重新读取。");
        case IDR_MAINFRAME:
            return QStringLiteral("Linvex\n\nLinvex\n\n\nLinvex.Document\nLinvex Document");
        case IDS_LINK_OK:
            return QStringLiteral("正常");
        case IDS_LINK_RESTRICTED:
            return QStringLiteral("受限");
        case IDS_LINK_DEAD:
            return QStringLiteral("已失效");
        case IDS_LINK_MOVED:
            return QStringLiteral("已转到 → %1");
        case IDS_LINK_TOO_MANY_REDIRECTS:
            return QStringLiteral("重定向过多");
        case IDS_LINK_TIMEOUT:
            return QStringLiteral("超时");
        case IDS_LINK_CERTIFICATE:
            return QStringLiteral("证书错误");
        case IDS_LINK_SERVER_ERROR:
            return QStringLiteral("服务器错误");
        case IDS_LINK_OTHER_ERROR:
            return QStringLiteral("错误 %1");
        case IDS_LINK_NOT_ASKED:
            return QStringLiteral("未检查");
        case IDS_LINK_REFUSED:
            return QStringLiteral("无法连接");
        case IDS_LINK_HOST_NOT_FOUND:
            return QStringLiteral("找不到主机");
        case IDS_LINK_OFFLINE:
            return QStringLiteral("网络似乎不可用，没有检查任何网站。");
        case IDS_LINK_CHECK_TITLE:
            return QStringLiteral("检查链接");
        case IDS_LINK_CHECKING:
            return QStringLiteral("正在检查 %1 个网站...");
        case IDS_LINK_CHECK_DONE:
            return QStringLiteral("检查完毕：%1 个网站，%2 个正常，%3 个有问题。");
        case IDS_LINK_CHECK_CANCELLED:
            return QStringLiteral("检查已取消：已检查 %1 个网站，共 %2 个。");
        case IDS_LINK_DELETE_QUESTION:
            return QStringLiteral("删除选中的 %1 个网站？");
        case IDS_LINK_DELETED:
            return QStringLiteral("已删除 %1 个网站。");
        case IDS_LINK_UPDATED:
            return QStringLiteral("已将 %1 个网站改为新的网址。");
        case IDS_LINK_NOTHING_TO_CHECK:
            return QStringLiteral("没有需要检查的网站！");
        case IDS_LINK_SUMMARY:
            return QStringLiteral(
                "检查了 %1 个网站：%2 个正常，%3 个受限，%4 个已失效，%5 个已转到新网址，"
                "%6 个有其他问题，%7 个未检查。");
        case IDS_LINK_NO_CHANNEL:
            return QStringLiteral("没有名为“%1”的频道。");
        case IDS_LINK_NO_SECTION:
            return QStringLiteral("频道“%1”中没有名为“%2”的栏目。");
        case IDS_COLUMN_SITE_NAME:
            return QStringLiteral("网站名称");
        case IDS_COLUMN_ADDRESS:
            return QStringLiteral("网址");
        case IDS_COLUMN_STATUS:
            return QStringLiteral("状态");
        case IDS_COLUMN_CHANNEL:
            return QStringLiteral("频道");
        case IDS_COLUMN_SECTION:
            return QStringLiteral("栏目");
        case IDS_COLUMN_CLICKS:
            return QStringLiteral("点击率");
        case IDS_DUPLICATES_TITLE:
            return QStringLiteral("查找重复网站");
        case IDS_DUPLICATES_NONE:
            return QStringLiteral("没有重复的网站。");
        case IDS_DUPLICATES_FOUND:
            return QStringLiteral(
                "%1 组网站的网址相同。选中一组中要保留的网站，再按“合并”："
                "它得到全组的点击率，其余的删除。");
        case IDS_DUPLICATES_GROUP:
            return QStringLiteral("%1（%2 个）");
        case IDS_DUPLICATES_MERGED:
            return QStringLiteral("已合并：保留“%1”，点击率 %2。");
        case IDS_BROWSER_FIREFOX:
            return QStringLiteral("Firefox");
        case IDS_BROWSER_CHROMIUM:
            return QStringLiteral("Chromium");
        case IDS_BROWSER_CHROME:
            return QStringLiteral("Google Chrome");
        case IDS_BROWSER_BRAVE:
            return QStringLiteral("Brave");
        case IDS_BROWSER_EDGE:
            return QStringLiteral("Microsoft Edge");
        case IDS_BROWSER_VIVALDI:
            return QStringLiteral("Vivaldi");
        case IDS_BROWSER_FILE_MISSING:
            return QStringLiteral("找不到浏览器的文件：\n%1");
        case IDS_BROWSER_FILE_UNREADABLE:
            return QStringLiteral("无法读取浏览器的文件：\n%1");
        case IDS_BROWSER_FILE_DAMAGED:
            return QStringLiteral("浏览器的文件已损坏，或者不是该浏览器的数据库：\n%1");
        case IDS_BROWSER_FILE_UNKNOWN_FORMAT:
            return QStringLiteral(
                "无法识别浏览器文件的格式（缺少 %2），它可能来自更新版本的浏览器：\n%1");
        case IDS_BROWSER_BOOKMARKS_NOT_JSON:
            return QStringLiteral("浏览器的书签文件已损坏，或者不是该浏览器的书签文件：\n%1");
        case IDS_BROWSER_NOT_A_PROFILE:
            return QStringLiteral("该文件夹不是 %1 的配置文件：\n%2");
        case IDS_BROWSER_NO_PROFILE:
            return QStringLiteral("找不到 %1 的配置文件。");
        case IDS_BROWSER_UNKNOWN:
            return QStringLiteral("未知的浏览器：%1（可选：%2）");
        case IDS_BROWSER_PROFILE_EXPECTED:
            return QStringLiteral(
                "应选择配置文件夹（其中有 %1），或浏览器的用户数据文件夹（其中有 %2）。");
        case IDS_BROWSER_CHOOSE_FOLDER:
            return QStringLiteral("选择配置文件夹或浏览器的用户数据文件夹");
        case IDS_BROWSER_PROFILE_LABEL:
            return QStringLiteral("%1 配置文件 %2 (%3)");
        case IDS_QUICK_FIND:
            return QStringLiteral("快速查找");
        case IDS_ACC_SITE_LIST:
            return QStringLiteral("网站列表：%1");
        case IDS_ACC_FOUND_SITES:
            return QStringLiteral("查找结果");
        case IDS_ACC_CATEGORY_TREE:
            return QStringLiteral("频道和栏目");
        case IDS_ACC_OPEN:
            return QStringLiteral("打开");
        case IDS_ACC_SITE_DESCRIPTION:
            return QStringLiteral("%1，点击率 %2");
        case IDS_SITE_PLACE:
            return QStringLiteral("%1 / %2");
        case IDS_SITE_ADDRESS_AND_PLACE:
            return QStringLiteral("%1    %2");
        case IDS_SITE_ADDED_TO:
            return QStringLiteral("已添加到 %1");
        case IDS_SORT_MENU:
            return QStringLiteral("排列方式(&O)");
        case IDS_SORT_MENU_BY_CLICKS:
            return QStringLiteral("按点击率(&C)");
        case IDS_SORT_MENU_BY_NAME:
            return QStringLiteral("按名称(&N)");
        case IDS_FILE_TYPE_FOLDER:
            return QStringLiteral("文件夹");
        case IDS_DELETE_CHANNEL_WITH_CONTENTS_MENU:
            return QStringLiteral("删除频道及其内容(&A)...");
        case IDS_DELETE_SECTION_WITH_CONTENTS_MENU:
            return QStringLiteral("删除栏目及其内容(&A)...");
        case IDS_DELETE_CHANNEL_WITH_CONTENTS:
            return QStringLiteral("删除频道及其内容");
        case IDS_DELETE_SECTION_WITH_CONTENTS:
            return QStringLiteral("删除栏目及其内容");
        case IDS_DELETE_CHANNEL_CONTENTS_QUESTION:
            return QStringLiteral("将删除频道“%1”及其 %2 个栏目、%3 个网站，确定吗？");
        case IDS_DELETE_SECTION_CONTENTS_QUESTION:
            return QStringLiteral("将删除栏目“%1”及其 %2 个网站，确定吗？");
        case IDS_BROWSER_IMPORT_TITLE:
            return QStringLiteral("从浏览器导入");
        case IDS_BROWSER_NONE_FOUND:
            return QStringLiteral(
                "没有找到浏览器的配置文件。\n\n可以导入的浏览器：Firefox、Chromium、Google Chrome、"
                "Brave、Microsoft Edge、Vivaldi。");
        case IDS_BROWSER_NONE_FOUND_CHOOSE:
            return QStringLiteral("要选择一个浏览器的配置文件夹吗？");
        case IDS_BROWSER_COLUMN_BROWSER:
            return QStringLiteral("浏览器");
        case IDS_BROWSER_COLUMN_PROFILE:
            return QStringLiteral("配置文件");
        case IDS_BROWSER_COLUMN_BOOKMARKS:
            return QStringLiteral("书签数");
        case IDS_BROWSER_COLUMN_FOLDER:
            return QStringLiteral("文件夹");
        case IDS_BROWSER_DEFAULT_PROFILE:
            return QStringLiteral("%1（默认）");
        case IDS_BROWSER_UNREADABLE_COUNT:
            return QStringLiteral("无法读取");
        case IDS_BROWSER_IMPORT_PROGRESS:
            return QStringLiteral("正在从浏览器导入书签...");
        case IDS_BROWSER_FILE_NOT_REGULAR:
            return QStringLiteral("浏览器的文件不是普通文件（可能是设备或管道），不予读取：\n%1");
        case IDS_BROWSER_FILE_TOO_LARGE:
            return QStringLiteral("浏览器的文件大于 %2 MiB，不像是该浏览器的文件，不予读取：\n%1");
        case IDS_BROWSER_COPY_FOLDER_UNSAFE:
            return QStringLiteral(
                "无法使用存放浏览器文件副本的文件夹（它必须属于当前用户，且只有当前用户可以访问）："
                "\n%1");
        default:
            return QString();
    }
}
