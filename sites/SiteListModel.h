#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <functional>

// The rows of the site list: one name per row, each shown with the site icon, and where
// known its address and click count for the tooltip. Holds plain vectors; a fill is one
// reset. Rows can be dragged: they carry their addresses and names (see SitesMimeData).
// Rows may instead be numbers whose texts are asked for only when a row is shown
// (ResetRows): then many rows cost no more to show than a few, and the source of the texts
// changes them itself (SetRowText, SetRowAddress and RemoveRow only tell the view).
class QMimeData;

// What sites carry when dragged out or copied: their addresses as text/uri-list and as plain
// text (one a line), address and name pairs as text/x-moz-url, and the list rows for a move
// inside the program.
QMimeData* SitesMimeData(const QStringList& addresses, const QStringList& names,
                         const QList<int>& rows);

class SiteListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit SiteListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override {
        return Qt::MoveAction | Qt::CopyAction;
    }

    void SetIcon(const QIcon& icon);
    // A row's own icon (the site's), asked when the row is drawn; a null icon shows SetIcon's.
    void SetIconLookup(std::function<QIcon(int row)> lookup);
    void Reset(QStringList names);
    void Reset(QStringList names, QStringList addresses, QStringList clicks);
    // A row's note, shown under its name on a line of its own (empty: none).
    static constexpr int NoteRole = Qt::UserRole + 1;
    struct RowSource {
        std::function<QString(int row)> name;
        std::function<QString(int row)> address;
        std::function<QString(int row)> clicks;
        // Optional: where the row's site lives, for the tooltip; the note under its name.
        std::function<QString(int row)> place;
        std::function<QString(int row)> note;
    };
    void ResetRows(int count, RowSource source);
    void Clear();
    int AppendRow(const QString& name, const QString& address = QString(),
                  const QString& clicks = QString());
    void SetRowText(int row, const QString& name);
    void SetRowAddress(int row, const QString& address);
    QString RowAddress(int row) const;
    void RemoveRow(int row);
    QString RowText(int row) const;
    int Count() const { return m_source.name ? m_sourceRows : int(m_names.size()); }

private:
    QString RowClicks(int row) const;
    bool HasAddress(int row) const;

    QStringList m_names;
    QStringList m_addresses;  // empty, or one per row
    QStringList m_clicks;
    QIcon m_icon;
    std::function<QIcon(int row)> m_iconLookup;
    RowSource m_source;  // rows by number while its name is set
    int m_sourceRows = 0;
};
