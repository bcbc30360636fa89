/*
 * Hands catalogue sites to a sink one row at a time. Read chooses the source: a local file is
 * stepped directly and the sink sees views into SQLite's buffers, while a server's rows are
 * fetched as a list first and converted to UTF-8. Either way the views last only for the sink
 * call, so a sink must copy what it keeps.
 */
#include "store/EverySite.h"

#include <sqlite3.h>

#include <climits>

#include "store/AdoDatabase.h"
#include "store/Query.h"
#include "store/StoreReporter.h"

namespace {

const char kEverySite[] =
    "SELECT rowid, \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM \"网址大全\"";
const char kOneSite[] =
    "SELECT rowid, \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM \"网址大全\" "
    "WHERE rowid = ?";

QByteArrayView Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The view points at memory that SQLite reuses on the next step. NULL gives an empty view.
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt, column)) : QByteArrayView();
}

// The click count as the program reads every number; the column holds integers but may
// hold a text written by another program.
int Clicks(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
        // Values outside int stop at its nearest end, and negative counts pass through unchanged.
        return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
    }
    return TextToInt(QString::fromUtf8(Text(stmt, column)));
}

// On a server there is no file to scan: the rows come through the store's own read, in the
// order they were added. The store reports its failures itself.
bool ReadFromServer(CAdoDatabase& store, qint64 rowId, const SiteRowSink& sink) {
    static const QStringList kFields{"rowid", "一级ID", "二级ID", "网站名称", "网址", "点击率"};
    const Query query =
        rowId ? Query("网址大全", "\"rowid\" = ?", "\"rowid\"", {QString::number(rowId)})
              : Query("网址大全", "", "\"rowid\"");
    QStringList values;
    if (!store.GetRecords(query, kFields, values)) return false;
    const qsizetype columns = kFields.size();
    SiteRowView row;
    // The values come as one flat list, six to a row: 12 values give rows at 0 and 6. The bound
    // keeps an incomplete last row from being read.
    for (qsizetype i = 0; i + columns <= values.size(); i += columns) {
        // These arrays need names because the row only views them; temporaries would be gone
        // before the sink runs.
        const QByteArray channelId = values[i + 1].toUtf8();
        const QByteArray sectionId = values[i + 2].toUtf8();
        const QByteArray name = values[i + 3].toUtf8();
        const QByteArray address = values[i + 4].toUtf8();
        row.rowId = values[i].toLongLong();
        row.channelId = channelId;
        row.sectionId = sectionId;
        row.name = name;
        row.address = address;
        row.clicks = TextToInt(values[i + 5]);
        sink(row);
    }
    return true;
}

// The statement and rowId must agree: 0 goes with a statement without a parameter, any other value
// with one that has a single '?'.
bool Read(CAdoDatabase& store, const char* sql, qint64 rowId, const SiteRowSink& sink) {
    if (!store.IsConnected()) return false;
    if (store.OnServer()) return ReadFromServer(store, rowId, sink);
    // A connected store may have no open handle at this point, so it is opened here before the
    // read is given up.
    if (!store.Handle() && !store.Open()) {
        ReportStoreFailure("数据库读取", "读取失败");
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(store.Handle(), sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK && rowId) rc = sqlite3_bind_int64(stmt, 1, rowId);
    if (rc == SQLITE_OK) {
        SiteRowView row;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row.rowId = sqlite3_column_int64(stmt, 0);
            row.channelId = Text(stmt, 1);
            row.sectionId = Text(stmt, 2);
            row.name = Text(stmt, 3);
            row.address = Text(stmt, 4);
            row.clicks = Clicks(stmt, 5);
            sink(row);
        }
    }
    // Finalizing happens on every outcome, and on null it does nothing. Its result is ignored so
    // that rc still tells how the read ended.
    sqlite3_finalize(stmt);
    // No rows also end in SQLITE_DONE, so ReadSite returns true for a record that does not exist,
    // without calling the sink.
    if (rc == SQLITE_DONE) return true;
    ReportStoreFailure("数据库读取", "读取失败");
    return false;
}

}  // namespace

bool ReadEverySite(CAdoDatabase& store, const SiteRowSink& sink) {
    return Read(store, kEverySite, 0, sink);
}

bool ReadSite(CAdoDatabase& store, qint64 rowId, const SiteRowSink& sink) {
    // Zero must be stopped here, since Read would take it as having nothing to bind. Such a call
    // fails without a report.
    return rowId > 0 && Read(store, kOneSite, rowId, sink);
}
