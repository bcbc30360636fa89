#pragma once

#include <QByteArrayView>
#include <functional>

class CAdoDatabase;

// One site as the catalogue holds it: its texts in UTF-8 (straight from a file), valid only
// while the call that hands them over runs.
struct SiteRowView {
    qint64 rowId = 0;  // the record's own identity
    QByteArrayView channelId;
    QByteArrayView sectionId;
    QByteArrayView name;
    QByteArrayView address;
    int clicks = 0;
    // How the count is stored, for putting it back exactly: a number, NULL, or a text (another
    // program's), which clicksText then holds.
    enum class Stored : quint8 { Number, Null, Text };
    Stored clicksStored = Stored::Number;
    QByteArrayView clicksText;
};

using SiteRowSink = std::function<void(const SiteRowView& row)>;

// Every site of the catalogue in the order the catalogue keeps them (the order they were
// added), for whole-catalogue work (the quick find's index): on a file one scan of the
// table, no sorting, and nothing copied on the way; on a server one read in the order of
// the rows. A failure is reported like every read failure of the store ("数据库读取" /
// "读取失败") and gives false; a store that is not connected fails silently. The rows handed over
// before a failure stay handed over.
bool ReadEverySite(CAdoDatabase& store, const SiteRowSink& sink);

// The one site with this record identity (handed over when it exists).
bool ReadSite(CAdoDatabase& store, qint64 rowId, const SiteRowSink& sink);
