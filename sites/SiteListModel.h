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
//
// The view is handed the rows from the first on, some thousands at a time: a list of
// hundreds of thousands of found sites costs the view no more to lay out than a screenful
// does, and the rest come as the list is scrolled to its end (fetchMore) or where every row
// is wanted (ShowRows: select all, the last row). Row numbers are the same either way;
// Count() counts every row.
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
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The rows a fill hands the view at first, and the least a fetch adds (a fetch doubles
    // what the view has, so that scrolling through every row lays them out a few times at
    // most).
    static constexpr int kFirstShown = 5000;
    // Hands the view at least the first `rows` rows (every row when there are fewer).
    void ShowRows(int rows);
    int ShownCount() const { return m_shown; }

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

signals:
    // Count() changed, by a fill or a row added or removed, shown or not.
    void countChanged();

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
    int m_shown = 0;  // rows the view has: the first ones
};
