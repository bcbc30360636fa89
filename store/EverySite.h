#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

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
// One site a transaction changed, by its identity: as the transaction found it (null: it added
// the site) and as it leaves it (null: it deleted it).
using SiteChangeSink =
    std::function<void(qint64 rowId, const SiteRowView* before, const SiteRowView* after)>;
// A channel or section a transaction touched, by its "ID", as the transaction found it: its
// name and, for a section, the text of its "一级ID", when it was there.
struct TouchedCategory {
    bool section = false;
    qint64 id = 0;
    bool existed = false;
    QString name;
    QString channelText;
};

// Every site of the catalogue in the order the catalogue keeps them (the order they were
// added), for whole-catalogue work (the quick find's index): on a file one scan of the
// table, no sorting, and nothing copied on the way; on a server one read in the order of
// the rows. A failure is reported like every read failure of the store ("数据库读取" /
// "读取失败") and gives false; a store that is not connected fails silently. The rows handed over
// before a failure stay handed over.
bool ReadEverySite(CAdoDatabase& store, const SiteRowSink& sink);

// At most `most` sites after the one with record identity afterRowId (0: from the first), in
// the order ReadEverySite hands them over, which is that of their identities: one short read
// of its own, so that the whole catalogue can be read a slice at a time with other work in
// between. Fewer than `most` rows handed over: there are no more.
bool ReadSitesAfter(CAdoDatabase& store, qint64 afterRowId, std::size_t most,
                    const SiteRowSink& sink);

// The one site with this record identity (handed over when it exists).
bool ReadSite(CAdoDatabase& store, qint64 rowId, const SiteRowSink& sink);

// The sites with these identities that exist, in the order of their identities, each found by
// its identity: the cost grows with the list, not with the catalogue.
bool ReadSitesAt(CAdoDatabase& store, const std::vector<qint64>& rowIds, const SiteRowSink& sink);

// Whether the store's engine captures the sites each transaction changes as it writes them
// (a file does), so that a history need not read the catalogue whole around a write.
bool CapturesSiteChanges(const CAdoDatabase& store);
// Inside a transaction the store's recorder was told of, on an engine that captures: every
// site it touched so far, in the order of their identities, as it found it and as it stands
// now; a site added and deleted again is handed over with neither. False when the read failed
// (reported).
bool ReadChangedSites(CAdoDatabase& store, const SiteChangeSink& sink);
// The same transaction's channels and sections touched so far, as it found them.
bool ReadTouchedCategories(CAdoDatabase& store, std::vector<TouchedCategory>& touched);
