#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <functional>

// The rows of the site list: one name per row, each shown with the site icon. Holds plain
// vectors; a fill is one reset.
class CSiteListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CSiteListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void SetIcon(const QIcon& icon);
    // A row's own icon (the site's), asked when the row is drawn; a null icon shows SetIcon's.
    void SetIconLookup(std::function<QIcon(int row)> lookup);
    void Reset(QStringList names);
    void Clear();
    int AppendRow(const QString& name);
    void SetRowText(int row, const QString& name);
    void RemoveRow(int row);
    QString RowText(int row) const;
    int Count() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QIcon m_icon;
    std::function<QIcon(int row)> m_iconLookup;
};
