#include "sites/SiteListModel.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "platform/Launcher.h"
#include "platform/LinkMime.h"
#include "res/Strings.h"
#include "store/AdoDatabase.h"

QMimeData* SitesMimeData(const QStringList& addresses, const QStringList& names,
                         const QList<int>& rows) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    QString mozUrl;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        urls.append(QUrl(LaunchAddress(addresses.at(i)), QUrl::TolerantMode));
        if (i > 0) mozUrl += QLatin1Char('\n');
        mozUrl += urls.last().toString() + QLatin1Char('\n') + names.value(i);
    }
    mime->setUrls(urls);
    mime->setText(addresses.join(QLatin1Char('\n')));
    // As browsers write it: UTF-16.
    mime->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()),
                             mozUrl.size() * qsizetype(sizeof(char16_t))));
    QByteArray rowText;
    for (int row : rows) rowText += QByteArray::number(row) + '\n';
    mime->setData(QString::fromLatin1(kSiteRowsMime), rowText);
    return mime;
}

CSiteListModel::CSiteListModel(QObject* parent) : QAbstractListModel(parent) {}

int CSiteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant CSiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size()) return QVariant();
    if (role == Qt::DisplayRole) return m_names[index.row()];
    if (role == Qt::ToolTipRole) {
        const int row = index.row();
        if (row >= m_addresses.size()) return m_names[row];
        return m_names[row] + QLatin1Char('\n') + m_addresses[row] + QLatin1Char('\n') +
               LoadResString(IDS_SITE_CLICKS).arg(TextToInt(m_clicks.value(row)));
    }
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

Qt::ItemFlags CSiteListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList CSiteListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"),
            QStringLiteral("text/plain"), QString::fromLatin1(kSiteRowsMime)};
}

QMimeData* CSiteListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < m_names.size()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList addresses, names;
    for (int row : rows) {
        addresses.append(m_addresses.value(row));
        names.append(m_names.at(row));
    }
    return SitesMimeData(addresses, names, rows);
}

void CSiteListModel::Reset(QStringList names) { Reset(std::move(names), {}, {}); }

void CSiteListModel::Reset(QStringList names, QStringList addresses, QStringList clicks) {
    beginResetModel();
    m_names = std::move(names);
    m_addresses = std::move(addresses);
    m_clicks = std::move(clicks);
    endResetModel();
}

void CSiteListModel::Clear() { Reset({}); }

int CSiteListModel::AppendRow(const QString& name, const QString& address, const QString& clicks) {
    const int row = int(m_names.size());
    beginInsertRows(QModelIndex(), row, row);
    m_names.append(name);
    if (m_addresses.size() == row) {
        m_addresses.append(address);
        m_clicks.append(clicks);
    }
    endInsertRows();
    return row;
}

void CSiteListModel::SetRowText(int row, const QString& name) {
    if (row < 0 || row >= m_names.size()) return;
    m_names[row] = name;
    emit dataChanged(index(row), index(row));
}

void CSiteListModel::SetRowAddress(int row, const QString& address) {
    if (row < 0 || row >= m_addresses.size()) return;
    m_addresses[row] = address;
    emit dataChanged(index(row), index(row));
}

void CSiteListModel::RemoveRow(int row) {
    if (row < 0 || row >= m_names.size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_names.removeAt(row);
    if (row < m_addresses.size()) m_addresses.removeAt(row);
    if (row < m_clicks.size()) m_clicks.removeAt(row);
    endRemoveRows();
}

QString CSiteListModel::RowText(int row) const { return m_names.value(row); }
