#include "platform/QtDialogLook.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include "res/Strings.h"

namespace {

// Qt's file model writes sizes and dates in the system's locale and names folders by an
// English text of its own; the proxy writes them in the default locale.
class LocaleFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
            case 1:
                if (files->isDir(source)) return QString();
                return locale.formattedDataSize(files->size(source), 1,
                                                QLocale::DataSizeTraditionalFormat);
            case 2:
                if (files->isDir(source)) return LoadResString(IDS_FILE_TYPE_FOLDER);
                break;
            case 3:
                return locale.toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void UseChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

void DressFileDialog(QFileDialog& dialog) {
    dialog.setProxyModel(new LocaleFileColumns(&dialog));
    // Room for a name column and the size, type and date beside it, as far as the screen
    // allows; a chooser inside a window of its own widens that window.
    QWidget* window = dialog.window();
    QSize room(820, 500);
    if (const QScreen* screen = window->screen())
        room = room.boundedTo(screen->availableGeometry().size());
    window->resize(window->size().expandedTo(room));
    // The places beside the files wide enough for a folder's name.
    if (auto* split = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        split->setSizes({qMin(200, room.width() / 4), room.width()});
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}
