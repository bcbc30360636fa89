/*
 * Keeps the site rows in one of two forms, string lists of its own or a row count with functions
 * that supply the texts, and m_source.name decides which one is in force. The public calls and
 * data() read through RowText, RowAddress and RowClicks, which hide the difference. Independently
 * of the form, the view knows only the first m_shown rows, and m_shown never exceeds Count().
 * Changes to rows beyond it are therefore made without telling the view, while countChanged still
 * reports additions and removals there.
 */
#include "sites/SiteListModel.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "model/WebAddress.h"
#include "platform/LinkMime.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"

// The addresses set the number of entries; a missing name becomes an empty one. Two sites give the
// text "url1\nname1\nurl2\nname2". The caller owns the returned object.
QMimeData* SitesMimeData(const QStringList& addresses, const QStringList& names,
                         const QList<int>& rows) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    QString mozUrl;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        urls.append(QUrl(WebAddress::WithScheme(addresses.at(i)), QUrl::TolerantMode));
        if (i > 0) mozUrl += QLatin1Char('\n');
        mozUrl += urls.last().toString() + QLatin1Char('\n') + names.value(i);
    }
    mime->setUrls(urls);
    // The plain text keeps the addresses as they were passed, without the WithScheme step the URLs
    // go through.
    mime->setText(addresses.join(QLatin1Char('\n')));
    // As browsers write it: UTF-16.
    mime->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()),
                             mozUrl.size() * qsizetype(sizeof(char16_t))));
    // Each row number ends in a newline: rows 3 and 7 give "3\n7\n".
    QByteArray rowText;
    for (int row : rows) rowText += QByteArray::number(row) + '\n';
    mime->setData(QString::fromLatin1(kSiteRowsMime), rowText);
    return mime;
}

SiteListModel::SiteListModel(QObject* parent) : QAbstractListModel(parent) {}

int SiteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shown;
}

bool SiteListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_shown < Count();
}

// With 12000 rows the view has 5000, then 10000, then 12000, as ShowRows cuts the last step to
// Count().
void SiteListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    ShowRows(m_shown + std::max(kFirstShown, m_shown));
}

// Only ever adds rows. The early return also keeps an empty range from beginInsertRows, whose last
// row is inclusive: going from 10000 to 12000 announces 10000 to 11999.
void SiteListModel::ShowRows(int rows) {
    rows = std::min(rows, Count());
    if (rows <= m_shown) return;
    beginInsertRows(QModelIndex(), m_shown, rows - 1);
    m_shown = rows;
    endInsertRows();
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shown) return QVariant();
    const int row = index.row();
    if (role == Qt::DisplayRole) return RowText(row);
    if (role == Qt::ToolTipRole) {
        if (!HasAddress(row)) return RowText(row);
        QString tip = RowText(row) + QLatin1Char('\n') + RowAddress(row);
        const QString place = m_source.place ? m_source.place(row) : QString();
        if (!place.isEmpty()) tip += QLatin1Char('\n') + place;
        return tip + QLatin1Char('\n') +
               LoadResString(IDS_SITE_CLICKS).arg(TextToInt(RowClicks(row)));
    }
    if (role == Qt::AccessibleDescriptionRole) {
        // What a screen reader says after the name: where the site leads and how often it
        // was opened.
        if (!HasAddress(row)) return QString();
        // Both values go into one arg call, which fills the markers in a single pass; in chained
        // calls a percent escape in the address, such as %1F, could be taken for a marker.
        return LoadResString(IDS_ACC_SITE_DESCRIPTION)
            .arg(RowAddress(row), QString::number(TextToInt(RowClicks(row))));
    }
    if (role == NoteRole) return m_source.note && HasAddress(row) ? m_source.note(row) : QString();
    if (role == Qt::DecorationRole) {
        if (m_iconLookup) {
            const QIcon own = m_iconLookup(row);
            if (!own.isNull()) return own;
        }
        return m_icon;
    }
    return QVariant();
}

// With no rows shown there is no valid index to name in the signal, so it is left out.
void SiteListModel::SetIcon(const QIcon& icon) {
    m_icon = icon;
    if (m_shown > 0) emit dataChanged(index(0), index(m_shown - 1));
}

void SiteListModel::SetIconLookup(std::function<QIcon(int row)> lookup) {
    m_iconLookup = std::move(lookup);
    if (m_shown > 0) emit dataChanged(index(0), index(m_shown - 1));
}

Qt::ItemFlags SiteListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList SiteListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"),
            QStringLiteral("text/plain"), QString::fromLatin1(kSiteRowsMime)};
}

// The view may list the indexes in any order and more than once; sorting and dropping duplicates
// turns 7, 3, 7 into 3, 7, so the sites are carried in list order.
QMimeData* SiteListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < Count()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList addresses, names;
    for (int row : rows) {
        addresses.append(RowAddress(row));
        names.append(RowText(row));
    }
    return SitesMimeData(addresses, names, rows);
}

// Without addresses HasAddress is false for these rows, so their tooltip is the name alone.
void SiteListModel::Reset(QStringList names) { Reset(std::move(names), {}, {}); }

void SiteListModel::Reset(QStringList names, QStringList addresses, QStringList clicks) {
    beginResetModel();
    m_names = std::move(names);
    m_addresses = std::move(addresses);
    m_clicks = std::move(clicks);
    // The source has to go before m_shown is set, because Count() reads m_names only while
    // m_source.name is empty.
    m_source = RowSource();
    m_sourceRows = 0;
    m_shown = std::min(Count(), kFirstShown);
    endResetModel();
    emit countChanged();
}

void SiteListModel::ResetRows(int count, RowSource source) {
    beginResetModel();
    m_names.clear();
    m_addresses.clear();
    m_clicks.clear();
    m_source = std::move(source);
    m_sourceRows = count;
    m_shown = std::min(Count(), kFirstShown);
    endResetModel();
    emit countChanged();
}

void SiteListModel::Clear() { Reset({}); }

// Showing all rows first makes m_shown equal to the new row's number, so the insertion joins on
// without a gap. While a source is in force the three texts are not used: only the count grows,
// and the source must answer for the new number by the time the view asks.
int SiteListModel::AppendRow(const QString& name, const QString& address, const QString& clicks) {
    // A row added goes where the user sees it: after every row.
    ShowRows(Count());
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    if (m_source.name) {
        ++m_sourceRows;
    } else {
        m_names.append(name);
        // Addresses and clicks are kept for all rows or for none. An empty list starts them with
        // its first row; after a fill of 3 names without addresses the sizes are 0 and 3, and the
        // address is not stored.
        if (m_addresses.size() == row) {
            m_addresses.append(address);
            m_clicks.append(clicks);
        }
    }
    ++m_shown;
    endInsertRows();
    emit countChanged();
    return row;
}

void SiteListModel::SetRowText(int row, const QString& name) {
    if (row < 0 || row >= Count()) return;
    if (!m_source.name) m_names[row] = name;
    if (row < m_shown) emit dataChanged(index(row), index(row));
}

void SiteListModel::SetRowAddress(int row, const QString& address) {
    if (!HasAddress(row)) return;
    if (!m_source.name) m_addresses[row] = address;
    if (row < m_shown) emit dataChanged(index(row), index(row));
}

// The rows behind move up by one; a source has to renumber its own in step. With 5000 shown,
// removing row 10 leaves 4999 shown, while removing row 6000 changes only Count(), since the view
// never had that row.
void SiteListModel::RemoveRow(int row) {
    if (row < 0 || row >= Count()) return;
    const bool shown = row < m_shown;
    if (shown) beginRemoveRows(QModelIndex(), row, row);
    if (m_source.name) {
        --m_sourceRows;
    } else {
        m_names.removeAt(row);
        if (row < m_addresses.size()) m_addresses.removeAt(row);
        if (row < m_clicks.size()) m_clicks.removeAt(row);
    }
    if (shown) {
        --m_shown;
        endRemoveRows();
    }
    emit countChanged();
}

// Under a source every row in range counts as having an address, even if the text it returns is
// empty.
bool SiteListModel::HasAddress(int row) const {
    if (m_source.name) return row >= 0 && row < m_sourceRows;
    return row >= 0 && row < m_addresses.size();
}

QString SiteListModel::RowText(int row) const {
    if (m_source.name) return row >= 0 && row < m_sourceRows ? m_source.name(row) : QString();
    return m_names.value(row);
}

// The source's address and clicks functions are called without a check that they are set, so a
// source with a name must supply both; only place and note may be left out.
QString SiteListModel::RowAddress(int row) const {
    if (m_source.name) return HasAddress(row) ? m_source.address(row) : QString();
    return m_addresses.value(row);
}

QString SiteListModel::RowClicks(int row) const {
    if (m_source.name) return HasAddress(row) ? m_source.clicks(row) : QString();
    return m_clicks.value(row);
}
