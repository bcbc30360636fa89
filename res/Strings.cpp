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
                "无法打开数据库文件:\n%1\n\n程序将继续运行, 但不显示任何频道和网站, "
                "所做的修改也不会保存。");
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
        default:
            return QString();
    }
}
