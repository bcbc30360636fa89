#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <unordered_map>
#include <vector>

#include "store/EverySite.h"

struct sqlite3;

// The rows a transaction on a catalogue file touches, caught as SQLite changes them (its
// pre-update hook): each site's row number and each channel's and section's "ID" and, for a
// row that was there, its columns as they stood before the transaction first touched it. A row
// touched again keeps that first state.
// The hook is set only while a capture runs: with it set, SQLite deletes a whole table row by
// row instead of at once, and statements prepared meanwhile are planned that way.
class SqliteRowCapture {
public:
    SqliteRowCapture() = default;
    ~SqliteRowCapture() { Stop(); }
    SqliteRowCapture(const SqliteRowCapture&) = delete;
    SqliteRowCapture& operator=(const SqliteRowCapture&) = delete;

    void Start(sqlite3* db);
    // Ends the capture and forgets what it caught.
    void Stop();
    bool Running() const { return m_db != nullptr; }

    // The row numbers touched so far, in order.
    std::vector<qint64> Touched() const;
    // The site at that row number as the transaction found it; false when it added the row.
    bool Before(qint64 rowId, SiteRowView& row) const;
    // The channels and sections touched so far, as they were found.
    std::vector<TouchedCategory> Categories() const;

private:
    static void Hook(void* self, sqlite3* db, int op, const char* database, const char* table,
                     long long oldKey, long long newKey);
    void Note(qint64 rowId, bool existed);
    void NoteCategory(sqlite3* db, bool section, int op, qint64 oldKey, qint64 newKey);

    struct Entry {
        bool existed = false;
        qsizetype offset = 0;  // of its texts in m_bytes, one after the other
        int lengths[5] = {};   // channel, section, name, address, a count stored as a text
        int clicks = 0;
        SiteRowView::Stored clicksStored = SiteRowView::Stored::Number;
    };
    sqlite3* m_db = nullptr;
    std::unordered_map<qint64, Entry> m_entries;
    std::unordered_map<qint64, TouchedCategory> m_channels;
    std::unordered_map<qint64, TouchedCategory> m_sections;
    QByteArray m_bytes;
};
