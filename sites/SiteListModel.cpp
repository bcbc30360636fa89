#include "sites/SiteListModel.h"

CSiteListModel::CSiteListModel(QObject* parent) : QAbstractListModel(parent) {}

int CSiteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant CSiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size()) return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return m_names[index.row()];
    if (role == Qt::DecorationRole) {
        if (m_iconLookup) {
            const QIcon own = m_iconLookup(index.row());
            if (!own.isNull()) return own;
        }
        return m_icon;
    }
    return QVariant();
}

void CSiteListModel::SetIcon(const QIcon& icon) {
    m_icon = icon;
    if (!m_names.isEmpty()) emit dataChanged(index(0), index(int(m_names.size()) - 1));
}

void CSiteListModel::SetIconLookup(std::function<QIcon(int row)> lookup) {
    m_iconLookup = std::move(lookup);
    if (!m_names.isEmpty()) emit dataChanged(index(0), index(int(m_names.size()) - 1));
}

void CSiteListModel::Reset(QStringList names) {
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void CSiteListModel::Clear() { Reset({}); }

int CSiteListModel::AppendRow(const QString& name) {
    const int row = int(m_names.size());
    beginInsertRows(QModelIndex(), row, row);
    m_names.append(name);
    endInsertRows();
    return row;
}

void CSiteListModel::SetRowText(int row, const QString& name) {
    if (row < 0 || row >= m_names.size()) return;
    m_names[row] = name;
    emit dataChanged(index(row), index(row));
}

void CSiteListModel::RemoveRow(int row) {
    if (row < 0 || row >= m_names.size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_names.removeAt(row);
    endRemoveRows();
}

QString CSiteListModel::RowText(int row) const { return m_names.value(row); }
