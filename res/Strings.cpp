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
        default:
            return QString();
    }
}
