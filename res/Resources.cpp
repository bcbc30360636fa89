#include "res/Resources.h"

#include "res/resource.h"

static QString ArtPath(const QString& name) {
    return QStringLiteral(":/res/icons/") + name;
}

static QString IconFile(int id) {
    switch (id) {
        case IDR_MAINFRAME: return QStringLiteral("app.svg");
        case IDI_ADD_CHANNEL: return QStringLiteral("add_channel.svg");
        case IDI_MODIFY_CHANNEL: return QStringLiteral("modify_channel.svg");
        case IDI_DELETE_CHANNEL: return QStringLiteral("delete_channel.svg");
        case IDI_ADD_SECTION: return QStringLiteral("add_section.svg");
        case IDI_MODIFY_SECTION: return QStringLiteral("modify_section.svg");
        case IDI_DELETE_SECTION: return QStringLiteral("delete_section.svg");
        case IDI_ADD_SITE: return QStringLiteral("add_site.svg");
        case IDI_MODIFY_SITE: return QStringLiteral("modify_site.svg");
        case IDI_DELETE_SITE: return QStringLiteral("delete_site.svg");
        case IDI_SITE: return QStringLiteral("site.svg");
        default: return QString();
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
