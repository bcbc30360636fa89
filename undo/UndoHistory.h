#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/ChangeRecorder.h"
#include "store/EverySite.h"

class CAdoDatabase;

namespace undo {

// The catalogue's rows as one change found and left them. A channel or section is known by
// its "ID"; a site has no ID of its own and is known by an identity the history gives it,
// which follows the site when an undo puts it back under a new row number.
struct ChannelRow {
    QString name;
    bool operator==(const ChannelRow&) const = default;
};
struct SectionRow {
    QString name;
    QString channelText;  // "一级ID" as it stands
    bool operator==(const SectionRow&) const = default;
};
struct SiteRow {
    QString channelText;
    QString sectionText;
    QString name;
    QString address;
    int clicks = 0;
    // How the count was stored, and the text of one stored as a text.
    SiteRowView::Stored clicksStored = SiteRowView::Stored::Number;
    QString clicksText;
    // Filed under a channel and a section that were there: one put back there needs them.
    bool filed = false;
    bool operator==(const SiteRow& other) const {
        return SameRecord(other) && clicks == other.clicks && clicksStored == other.clicksStored &&
               clicksText == other.clicksText && filed == other.filed;
    }
    // The same record, whatever its click count.
    bool SameRecord(const SiteRow& other) const {
        return channelText == other.channelText && sectionText == other.sectionText &&
               name == other.name && address == other.address;
    }
};

template <class Row>
struct RowChange {
    std::optional<Row> before;  // none: the change added it
    std::optional<Row> after;   // none: the change deleted it
};

// One change: every row it added, changed or deleted, and what goes with it outside the
// catalogue (an import's memory), undone after the rows and redone after them.
struct Change {
    QString label;  // what the menu names it by: "删除网站“百度”"
    QMap<qint64, RowChange<ChannelRow>> channels;
    QMap<qint64, RowChange<SectionRow>> sections;
    QMap<quint64, RowChange<SiteRow>> sites;  // by identity
    struct Extra {
        std::function<void()> undo;
        std::function<void()> redo;
    };
    std::vector<Extra> extras;

    bool IsEmpty() const { return channels.isEmpty() && sections.isEmpty() && sites.isEmpty(); }
};

// Every site as the catalogue holds it, by row number, its texts kept as the UTF-8 they are
// read in, side by side in one buffer: a catalogue of 100,000 sites is read and compared in a
// few tens of milliseconds, without a string made for each.
class SiteTable {
public:
    void Add(const SiteRowView& row);
    // After the last Add: rows in the order of their numbers.
    void Finish();

    qsizetype Size() const { return qsizetype(m_rows.size()); }
    // The index of the row with that number, or -1.
    qsizetype Find(qint64 rowId) const;
    qint64 RowId(qsizetype index) const { return m_rows[size_t(index)].rowId; }
    int Clicks(qsizetype index) const { return m_rows[size_t(index)].clicks; }
    SiteRow Row(qsizetype index) const;
    // The row at index holds what the view holds, click count included.
    bool Same(qsizetype index, const SiteRowView& row) const;

private:
    struct Entry {
        qint64 rowId;
        qsizetype offset;  // of its texts in m_bytes, one after the other
        int lengths[5];    // channel, section, name, address, a count stored as a text
        int clicks;
        SiteRowView::Stored clicksStored;
    };
    QByteArrayView Text(const Entry& entry, int field) const;

    std::vector<Entry> m_rows;
    QByteArray m_bytes;
};

// The whole catalogue, read inside a transaction.
struct CatalogueState {
    QHash<qint64, ChannelRow> channels;
    QHash<qint64, SectionRow> sections;
    SiteTable sites;
};
// The channels and sections alone, or everything.
bool ReadCategories(CAdoDatabase& store, CatalogueState& state);
bool ReadState(CAdoDatabase& store, CatalogueState& state);

// What the menu calls a change that has no name of its own.
QString DescribeChange(const Change& change);

// The history of the changes made through one store (the window's) since it was made: the
// last 100, each undone and redone as one transaction of the batch writer on either engine.
// Every transaction that writes is watched (ChangeRecorder): its channels and sections are
// read whole when it begins and again before it commits, its sites are those the engine
// caught it touching (on an engine that catches none, read whole both times too), so that what
// it did, and only that, is one change; a click counted is none, and what other programs do
// never enters. An undo reads the channels, the sections and the sites the change names.
class UndoHistory final : public QObject, public ChangeRecorder {
    Q_OBJECT

public:
    static constexpr int kDepth = 100;

    explicit UndoHistory(CAdoDatabase& store, QObject* parent = nullptr);
    ~UndoHistory() override;

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int UndoDepth() const { return int(m_undo.size()); }
    int RedoDepth() const { return int(m_redo.size()); }
    // What an undo or a redo would do ("删除网站“百度”"); empty when there is nothing.
    QString UndoLabel() const;
    QString RedoLabel() const;

    enum class Outcome {
        Done,
        Nothing,  // no change to undo or redo
        Refused,  // the catalogue is no longer as the change left it: nothing was written, and
                  // that change and the ones before it (for a redo: after it) are forgotten
        Failed    // the store could not do it (reported); the history stays
    };
    Outcome Undo();
    Outcome Redo();
    // Forgets every change (a restore replaced the catalogue).
    void Clear();

    // While a group is open, its transactions are one change with its label (an import that
    // clears the starter sites and then imports); a label-only group names each change it
    // makes and keeps them apart.
    class Group {
    public:
        Group(UndoHistory* history, const QString& label, bool oneChange = true);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        UndoHistory* m_history;
    };
    // Work outside the catalogue that goes with the open group's change; dropped when no
    // group is open or the group changed nothing in the catalogue.
    void AttachExtra(std::function<void()> undo, std::function<void()> redo);

    // ChangeRecorder. An undo's or redo's own transaction is not watched.
    bool Watching() const override { return !m_applying; }
    void Began(CAdoDatabase& store) override;
    void Committing(CAdoDatabase& store) override;
    void Ended(bool committed) override;

signals:
    // The history changed: the menu's texts follow it.
    void changed();

private:
    Outcome Apply(bool undo);
    void Push(Change change);
    // The identity of the site at a row number, given when it has none yet.
    quint64 IdentityOf(qint64 rowId);
    void Forget(quint64 identity);

    CAdoDatabase& m_store;
    std::deque<Change> m_undo;            // newest last
    std::deque<Change> m_redo;            // the next to redo last
    QHash<quint64, qint64> m_rowOf;       // identity -> row number, for sites there now
    QHash<qint64, quint64> m_identityOf;  // row number -> identity
    quint64 m_nextIdentity = 1;

    std::unique_ptr<CatalogueState> m_before;  // the open transaction's catalogue as it began
    bool m_captured = false;          // its engine catches the sites it touches: m_before has none
    std::optional<Change> m_pending;  // its change, read before it commits
    bool m_applying = false;

    int m_groupDepth = 0;
    QString m_groupLabel;
    bool m_groupOneChange = true;
    std::optional<Change> m_group;  // the open group's change so far
};

}  // namespace undo
