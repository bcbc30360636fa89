// The declarations of SQLite's pre-update hook are there only with this defined; the library
// the program links is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "store/SqliteCapture.h"

#include <sqlite3.h>

#include <QString>
#include <algorithm>
#include <climits>
#include <cstring>

#include "store/AdoDatabase.h"
#include "store/ExactText.h"
#include "store/StoreNames.h"

namespace {

// The site table's columns in their order: "一级ID", "二级ID", "网站名称", "网址", "点击率".
constexpr int kSiteColumns = 5;

// The text is fetched before its length because that call may convert the value, and the byte
// count then belongs to the converted form. The view points into SQLite's memory, so the hook
// copies it at once; a NULL gives an empty view.
QByteArrayView ValueText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
}

}  // namespace

// Stopping first drops an earlier run's rows, so the results cover this run alone. SQLite keeps
// this object's address for Hook, so the object must stay where it is until Stop.
void SqliteRowCapture::Start(sqlite3* db) {
    Stop();
    m_db = db;
    sqlite3_preupdate_hook(db, &SqliteRowCapture::Hook, this);
}

// The hook is taken off through m_db, so the connection must still be open here. Views handed out
// by Before point into m_bytes and end with this call.
void SqliteRowCapture::Stop() {
    if (m_db) sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    m_db = nullptr;
    m_entries.clear();
    m_channels.clear();
    m_sections.clear();
    m_bytes.clear();
}

std::vector<qint64> SqliteRowCapture::Touched() const {
    std::vector<qint64> rows;
    rows.reserve(m_entries.size());
    for (const auto& [rowId, entry] : m_entries) rows.push_back(rowId);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// False for a row never touched as well as for one the transaction added. The texts lie end to end
// in m_bytes: with offset 100 and lengths 1, 2 and 5, the channel starts at 100, the section at
// 101, the name at 103 and the address at 108. The views hold until the next captured change or
// Stop.
bool SqliteRowCapture::Before(qint64 rowId, SiteRowView& row) const {
    const auto found = m_entries.find(rowId);
    if (found == m_entries.end() || !found->second.existed) return false;
    const Entry& entry = found->second;
    QByteArrayView texts[5];
    qsizetype offset = entry.offset;
    for (int i = 0; i < 5; ++i) {
        texts[i] = QByteArrayView(m_bytes.constData() + offset, entry.lengths[i]);
        offset += entry.lengths[i];
    }
    row.rowId = rowId;
    row.channelId = texts[0];
    row.sectionId = texts[1];
    row.name = texts[2];
    row.address = texts[3];
    row.clicks = entry.clicks;
    row.clicksStored = entry.clicksStored;
    row.clicksText = entry.clicksStored == SiteRowView::Stored::Text ? texts[4] : QByteArrayView();
    return true;
}

// SQLite calls this before it changes a row, while the old columns can still be read.
void SqliteRowCapture::Hook(void* self, sqlite3* db, int op, const char* database,
                            const char* table, long long oldKey, long long newKey) {
    // Tables of the same name in temporary or attached databases are left out.
    if (std::strcmp(database, "main") != 0) return;
    auto* capture = static_cast<SqliteRowCapture*>(self);
    if (std::strcmp(table, store::kChannelTable) == 0 ||
        std::strcmp(table, store::kSectionTable) == 0) {
        capture->NoteCategory(db, std::strcmp(table, store::kSectionTable) == 0, op, oldKey,
                              newKey);
        return;
    }
    if (std::strcmp(table, store::kSiteTable) != 0) return;
    // An insert has no old row to read. If row 7 was deleted earlier in the transaction and is now
    // added again, its first entry stays, so it still counts as having existed.
    if (op == SQLITE_INSERT) {
        capture->Note(newKey, false);
        return;
    }
    // A delete or an update: the row as it stands is the one to keep, the first time.
    if (!capture->m_entries.contains(oldKey)) {
        if (sqlite3_preupdate_count(db) < kSiteColumns) return;
        // All five values are read before anything is appended, so a failed read leaves no stray
        // bytes in m_bytes.
        sqlite3_value* values[kSiteColumns] = {};
        for (int i = 0; i < kSiteColumns; ++i)
            if (sqlite3_preupdate_old(db, i, &values[i]) != SQLITE_OK) return;
        Entry entry;
        entry.existed = true;
        entry.offset = capture->m_bytes.size();
        for (int i = 0; i < 4; ++i) {
            const QByteArrayView text = ValueText(values[i]);
            entry.lengths[i] = int(text.size());
            capture->m_bytes.append(text);
        }
        // The count as a read of the row gives it: a number, NULL, or another program's text.
        const int type = sqlite3_value_type(values[4]);
        // Counts beyond int are clamped: 3000000000 is kept as 2147483647. For a number or NULL
        // lengths[4] stays 0, as no text is stored.
        if (type == SQLITE_INTEGER) {
            entry.clicksStored = SiteRowView::Stored::Number;
            entry.clicks =
                int(std::clamp<sqlite3_int64>(sqlite3_value_int64(values[4]), INT_MIN, INT_MAX));
        } else if (type == SQLITE_NULL) {
            entry.clicksStored = SiteRowView::Stored::Null;
            entry.clicks = 0;
        } else {
            // Any other storage type, a floating-point number included, is also kept as its text.
            entry.clicksStored = SiteRowView::Stored::Text;
            const QByteArrayView text = ValueText(values[4]);
            entry.lengths[4] = int(text.size());
            capture->m_bytes.append(text);
            entry.clicks = TextToInt(QString::fromUtf8(text));
        }
        capture->m_entries.emplace(oldKey, entry);
    }
    // An update that gives the row another number adds that number.
    if (op == SQLITE_UPDATE && newKey != oldKey) capture->Note(newKey, false);
}

void SqliteRowCapture::Note(qint64 rowId, bool existed) {
    Entry entry;
    entry.existed = existed;
    m_entries.emplace(rowId, entry);  // a row touched before keeps what it had
}

void SqliteRowCapture::NoteCategory(sqlite3* db, bool section, int op, qint64 oldKey,
                                    qint64 newKey) {
    // Channels and sections have separate maps because the same ID can occur in both tables.
    auto& rows = section ? m_sections : m_channels;
    const auto noteNew = [&](qint64 id) {
        TouchedCategory row;
        row.section = section;
        row.id = id;
        rows.emplace(id, row);  // one touched before keeps what it had
    };
    if (op == SQLITE_INSERT) {
        noteNew(newKey);
        return;
    }
    if (!rows.contains(oldKey)) {
        // "ID", "类名" and a section's "一级ID".
        const int columns = section ? 3 : 2;
        if (sqlite3_preupdate_count(db) < columns) return;
        TouchedCategory row;
        row.section = section;
        row.id = oldKey;
        row.existed = true;
        // Column 0 is skipped: the ID is already known from oldKey.
        for (int i = 1; i < columns; ++i) {
            sqlite3_value* value = nullptr;
            if (sqlite3_preupdate_old(db, i, &value) != SQLITE_OK) return;
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            (i == 1 ? row.name : row.channelText) =
                store::ExactText(text, sqlite3_value_bytes(value));
        }
        rows.emplace(oldKey, row);
    }
    // When an update turns ID 3 into 9, 3 keeps its former columns and 9 is noted as new.
    if (op == SQLITE_UPDATE && newKey != oldKey) noteNew(newKey);
}

std::vector<TouchedCategory> SqliteRowCapture::Categories() const {
    std::vector<TouchedCategory> touched;
    for (const auto* rows : {&m_channels, &m_sections})
        for (const auto& [id, row] : *rows) touched.push_back(row);
    // The maps have no order of their own. Channels come before sections, each by ascending ID:
    // channels 5 and 2 with section 1 give channel 2, channel 5, section 1.
    std::sort(touched.begin(), touched.end(),
              [](const TouchedCategory& a, const TouchedCategory& b) {
                  return a.section != b.section ? !a.section : a.id < b.id;
              });
    return touched;
}
