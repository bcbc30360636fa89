/*
 * Turns committed transactions on the catalogue into steps that can be undone and redone. Began
 * takes the state before, Committing works out which rows differ while the transaction is still
 * open, and Ended pushes that difference after a commit or folds it into an open group. Apply
 * serves both directions: it checks that the rows are still as the step left them, writes the
 * other side in one batch and moves the step to the opposite stack. Sites are keyed by an identity
 * of their own, since a site put back gets a new row number.
 */
#include "undo/UndoHistory.h"

#include <QSet>
#include <algorithm>
#include <climits>

#include "res/Strings.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBatch.h"
#include "store/CategoryRows.h"
#include "store/EverySite.h"

namespace undo {

namespace {

QString Utf8(QByteArrayView text) { return QString::fromUtf8(text.data(), text.size()); }

// Copies the bytes of the view into strings of its own, so the row can be kept after the read has
// moved on. Whether the site is filed is not known here; Committing fills that in.
SiteRow RowOf(const SiteRowView& row) {
    return {Utf8(row.channelId), Utf8(row.sectionId), Utf8(row.name),      Utf8(row.address),
            row.clicks,          row.clicksStored,    Utf8(row.clicksText)};
}

// Two reads of a site give the same record and count, stored the same way.
bool SameSite(const SiteRowView& a, const SiteRowView& b) {
    // The texts are compared as raw bytes, without making strings, and the two cheap comparisons
    // come first.
    return a.clicks == b.clicks && a.clicksStored == b.clicksStored && a.channelId == b.channelId &&
           a.sectionId == b.sectionId && a.name == b.name && a.address == b.address &&
           a.clicksText == b.clicksText;
}

// A count to put back as it was stored, in the batch writer's terms: none for a number, a null
// text for NULL, else its text.
std::optional<QString> StoredClicks(const SiteRow& row) {
    switch (row.clicksStored) {
        case SiteRowView::Stored::Number:
            return std::nullopt;
        case SiteRowView::Stored::Null:
            return QString();
        case SiteRowView::Stored::Text:
            break;
    }
    // A null string would tell the batch writer to store NULL, so a text that is empty is passed
    // on as an empty string that is not null.
    return row.clicksText.isNull() ? QStringLiteral("") : row.clicksText;
}

// Folds one change into the one before it: the first one's before, the second one's after;
// a row they leave as it was drops out.
template <class Row, class Key>
void Fold(QMap<Key, RowChange<Row>>& into, const QMap<Key, RowChange<Row>>& next) {
    // A row changed from A to B and then from B to C ends as A to C. One that was added and then
    // deleted has no value on either side, compares equal and is erased.
    for (auto it = next.begin(); it != next.end(); ++it) {
        auto found = into.find(it.key());
        if (found == into.end()) {
            into.insert(it.key(), it.value());
            continue;
        }
        found->after = it->after;
        if (found->before == found->after) into.erase(found);
    }
}

// The click count of a site that stays: what the change left, plus (or minus) whatever was
// counted since.
int Kept(int target, int now, int left) {
    // Worked in 64 bits, as the sum of three ints can pass the range of int. Example: a change set
    // 10 clicks to 0 and 3 were counted since, so undoing gives 10 + 3 - 0 = 13. A sum beyond
    // INT_MAX stays at INT_MAX.
    const qint64 clicks = qint64(target) + qint64(now) - qint64(left);
    return int(std::clamp<qint64>(clicks, INT_MIN + 1, INT_MAX));
}

// The ID texts of the channels and sections, as a site's "一级ID" and "二级ID" name them.
struct Places {
    // Holds the IDs as text because a site stores them as text. The comparison is exact: a site
    // that names "07" is not under channel 7.
    QSet<QString> channels;
    QSet<QString> sections;
    explicit Places(const CatalogueState& state) {
        for (auto it = state.channels.begin(); it != state.channels.end(); ++it)
            channels.insert(QString::number(it.key()));
        for (auto it = state.sections.begin(); it != state.sections.end(); ++it)
            sections.insert(QString::number(it.key()));
    }
    bool Holds(const SiteRow& site) const {
        return channels.contains(site.channelText) && sections.contains(site.sectionText);
    }
};

// The same without the tables read whole: each ID text a site names is looked up once by
// its ID. Holds(site, true) asks of another moment than now (as a transaction began, or once
// an undo is done): the channels and sections given are there then as given, any other as
// now.
class PlaceLookup {
public:
    // Notes for each touched record whether it is there at the other moment. Channels and sections
    // have separate maps, as the same ID may occur in both.
    PlaceLookup(CAdoDatabase& store, const std::vector<TouchedCategory>& touched) : m_store(store) {
        for (const TouchedCategory& row : touched)
            (row.section ? m_touchedSections : m_touchedChannels).insert(row.id, row.existed);
    }
    // Both must be there; when the channel is missing, the section is not looked up at all.
    bool Holds(const SiteRow& site, bool asBegun) {
        return Look(false, site.channelText, asBegun) && Look(true, site.sectionText, asBegun);
    }
    // A lookup's read failed (reported; the transaction was rolled back).
    bool Failed() const { return m_failed; }

private:
    // Both answers come from one read and are kept together, so a text asked for at both moments
    // costs no second read. The tables must therefore not change while the lookup is in use.
    struct Known {
        bool asBegun = false;
        bool now = false;
    };
    bool Look(bool section, const QString& text, bool asBegun) {
        auto& known = section ? m_sections : m_channels;
        auto found = known.find(text);
        if (found == known.end()) {
            Known place;
            bool number = false;
            // A text that is no number, or is written otherwise than the ID, is taken as naming
            // nothing, and that answer is kept too.
            const qint64 id = text.toLongLong(&number);
            // Only the ID's own digits name it, as the tree compares them.
            if (number && QString::number(id) == text && !m_failed) {
                std::optional<CategoryRow> row;
                // After one failure no further read is tried, and the answers mean nothing. A
                // caller has to ask Failed() before it relies on them.
                m_failed = !ReadCategoryRow(m_store, section, id, row);
                place.now = row.has_value();
                const auto& touched = section ? m_touchedSections : m_touchedChannels;
                // A record that was not touched is the same at both moments, so the present answer
                // serves as the default. Example: section 12 was deleted in the transaction, so
                // the read finds nothing and now is false, while the touched map says true for
                // asBegun.
                place.asBegun = touched.value(id, place.now);
            }
            found = known.insert(text, place);
        }
        return asBegun ? found->asBegun : found->now;
    }

    CAdoDatabase& m_store;
    QHash<qint64, bool> m_touchedChannels;  // ID -> it is there at the other moment
    QHash<qint64, bool> m_touchedSections;
    QHash<QString, Known> m_channels;
    QHash<QString, Known> m_sections;
    bool m_failed = false;
};

}  // namespace

// Packs the five texts of a site end to end into one byte array and keeps only their start and
// lengths, which spares five strings for each site.
void SiteTable::Add(const SiteRowView& row) {
    // The offset is the size of m_bytes before the texts are appended, so the entry has to be made
    // first. The order of the lengths must match the order of appending, since Text counts on it.
    Entry entry{row.rowId,
                m_bytes.size(),
                {int(row.channelId.size()), int(row.sectionId.size()), int(row.name.size()),
                 int(row.address.size()), int(row.clicksText.size())},
                row.clicks,
                row.clicksStored};
    m_bytes.append(row.channelId).append(row.sectionId).append(row.name).append(row.address);
    m_bytes.append(row.clicksText);
    m_rows.push_back(entry);
}

// Must run after the last Add and before the first Find, which searches by halves and needs
// ascending row numbers. Sorting moves only the entries; their offsets into m_bytes still hold.
void SiteTable::Finish() {
    const auto byNumber = [](const Entry& a, const Entry& b) { return a.rowId < b.rowId; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byNumber))
        std::sort(m_rows.begin(), m_rows.end(), byNumber);
}

// Gives the position of the row number, or -1 when the table has none; lower_bound stops at the
// next higher number, hence the test for equality.
qsizetype SiteTable::Find(qint64 rowId) const {
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), rowId,
                                        [](const Entry& e, qint64 id) { return e.rowId < id; });
    return found != m_rows.end() && found->rowId == rowId ? qsizetype(found - m_rows.begin()) : -1;
}

// Field 0 is the channel, 1 the section, 2 the name, 3 the address and 4 the click text. With
// lengths 1, 2, 5, 9 and 0, field 2 starts 3 bytes after the entry's offset. The view points into
// m_bytes and does not outlast another Add.
QByteArrayView SiteTable::Text(const Entry& entry, int field) const {
    qsizetype offset = entry.offset;
    for (int i = 0; i < field; ++i) offset += entry.lengths[i];
    return QByteArrayView(m_bytes).sliced(offset, entry.lengths[field]);
}

SiteRow SiteTable::Row(qsizetype index) const {
    const Entry& entry = m_rows[size_t(index)];
    return {Utf8(Text(entry, 0)), Utf8(Text(entry, 1)), Utf8(Text(entry, 2)), Utf8(Text(entry, 3)),
            entry.clicks,         entry.clicksStored,   Utf8(Text(entry, 4))};
}

// Compares in place, so going through all sites makes strings only for those that differ.
bool SiteTable::Same(qsizetype index, const SiteRowView& row) const {
    const Entry& entry = m_rows[size_t(index)];
    return entry.clicks == row.clicks && entry.clicksStored == row.clicksStored &&
           Text(entry, 0) == row.channelId && Text(entry, 1) == row.sectionId &&
           Text(entry, 2) == row.name && Text(entry, 3) == row.address &&
           Text(entry, 4) == row.clicksText;
}

// Empties both maps first. After a failure they may hold only a part, so the state must not be
// used when this returns false.
bool ReadCategories(CAdoDatabase& store, CatalogueState& state) {
    state.channels.clear();
    state.sections.clear();
    QList<CategoryRow> rows;
    if (!ReadChannelRows(store, rows)) return false;
    for (const CategoryRow& row : rows) state.channels.insert(row.id, {row.name});
    if (!ReadSectionRows(store, rows)) return false;
    for (const CategoryRow& row : rows) state.sections.insert(row.id, {row.name, row.channelText});
    return true;
}

bool ReadState(CAdoDatabase& store, CatalogueState& state) {
    state.sites = {};
    if (!ReadCategories(store, state) ||
        !ReadEverySite(store, [&](const SiteRowView& row) { state.sites.Add(row); }))
        return false;
    state.sites.Finish();
    return true;
}

// Finds a label by the shape of the change, from the particular to the general: a deletion with
// contents, one record alone, sites only, and a general text for everything else.
QString DescribeChange(const Change& change) {
    const auto count = [](const auto& rows, auto test) {
        return int(std::count_if(rows.begin(), rows.end(), test));
    };
    const auto added = [](const auto& c) { return !c.before && c.after; };
    const auto deleted = [](const auto& c) { return c.before && !c.after; };
    // A renamed record is labelled with its old name; only an added one, which has no before,
    // gives its new name.
    const auto name = [](const auto& c) { return c.before ? c.before->name : c.after->name; };
    const int channels = int(change.channels.size());
    const int sections = int(change.sections.size());
    const int sites = int(change.sites.size());

    // A channel or a section deleted with what was filed under it.
    if (channels == 1 && deleted(change.channels.first()) && sections + sites > 0 &&
        count(change.sections, deleted) == sections && count(change.sites, deleted) == sites)
        return LoadResString(IDS_UNDO_DELETE_CHANNEL_WITH_CONTENTS)
            .arg(change.channels.first().before->name);
    // Every site in the change has to be a deleted one; otherwise the change falls through to the
    // general label.
    if (channels == 0 && sections == 1 && deleted(change.sections.first()) && sites > 0 &&
        count(change.sites, deleted) == sites)
        return LoadResString(IDS_UNDO_DELETE_SECTION_WITH_CONTENTS)
            .arg(change.sections.first().before->name);
    const auto one = [&](const auto& rowChange, int add, int modify, int remove) {
        const int text = added(rowChange) ? add : deleted(rowChange) ? remove : modify;
        return LoadResString(text).arg(name(rowChange));
    };
    if (channels == 1 && sections == 0 && sites == 0)
        return one(change.channels.first(), IDS_UNDO_ADD_CHANNEL, IDS_UNDO_MODIFY_CHANNEL,
                   IDS_UNDO_DELETE_CHANNEL);
    if (channels == 0 && sections == 1 && sites == 0)
        return one(change.sections.first(), IDS_UNDO_ADD_SECTION, IDS_UNDO_MODIFY_SECTION,
                   IDS_UNDO_DELETE_SECTION);
    if (channels == 0 && sections == 0 && sites > 0) {
        // Moved means that name and address stayed while the channel or section changed. A single
        // site that was moved and renamed at once counts as modified.
        const auto moved = [](const RowChange<SiteRow>& c) {
            return c.before && c.after && c.before->name == c.after->name &&
                   c.before->address == c.after->address &&
                   (c.before->channelText != c.after->channelText ||
                    c.before->sectionText != c.after->sectionText);
        };
        const auto& first = change.sites.first();
        const auto many = [&](int oneText, int manyText) {
            return sites == 1 ? LoadResString(oneText).arg(name(first))
                              : LoadResString(manyText).arg(sites);
        };
        if (count(change.sites, deleted) == sites)
            return many(IDS_UNDO_DELETE_SITE, IDS_UNDO_DELETE_SITES);
        if (count(change.sites, added) == sites) return many(IDS_UNDO_ADD_SITE, IDS_UNDO_ADD_SITES);
        if (count(change.sites, moved) == sites)
            return many(IDS_UNDO_MOVE_SITE, IDS_UNDO_MOVE_SITES);
        // Only a single modified site has a label of its own; several end at the general one.
        if (sites == 1 && first.before && first.after)
            return LoadResString(IDS_UNDO_MODIFY_SITE).arg(first.before->name);
    }
    return LoadResString(IDS_UNDO_CHANGE_CATALOGUE);
}

// From here on the store reports its transactions to this object through Began, Committing and
// Ended.
UndoHistory::UndoHistory(CAdoDatabase& store, QObject* parent) : QObject(parent), m_store(store) {
    m_store.SetChangeRecorder(this);
}

UndoHistory::~UndoHistory() {
    // Another recorder may have been set since; that one must stay.
    if (m_store.Recorder() == this) m_store.SetChangeRecorder(nullptr);
}

QString UndoHistory::UndoLabel() const { return m_undo.empty() ? QString() : m_undo.back().label; }

QString UndoHistory::RedoLabel() const { return m_redo.empty() ? QString() : m_redo.back().label; }

// The count of identities is not set back, so an identity given out before is not used for another
// site.
void UndoHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_rowOf.clear();
    m_identityOf.clear();
    emit changed();
}

// Gives a site's lasting identity, making a new one for a row number met for the first time. The
// two maps mirror each other and have to be changed together.
quint64 UndoHistory::IdentityOf(qint64 rowId) {
    const auto found = m_identityOf.constFind(rowId);
    if (found != m_identityOf.constEnd()) return *found;
    const quint64 identity = m_nextIdentity++;
    m_identityOf.insert(rowId, identity);
    m_rowOf.insert(identity, rowId);
    return identity;
}

void UndoHistory::Forget(quint64 identity) {
    const auto found = m_rowOf.constFind(identity);
    if (found == m_rowOf.constEnd()) return;
    // The row number may belong to another identity by now; that newer entry must survive.
    if (m_identityOf.value(*found) == identity) m_identityOf.remove(*found);
    m_rowOf.erase(found);
}

void UndoHistory::Began(CAdoDatabase& store) {
    m_pending.reset();
    m_before.reset();
    // Undo and redo write through the same store. Without m_before, Committing skips their
    // transaction, so it does not become a step itself.
    if (m_applying) return;
    // Where the engine catches the rows a write touches, nothing is read here.
    m_captured = CapturesSiteChanges(store);
    auto before = std::make_unique<CatalogueState>();
    // When the engine captures the changes, the empty state only marks that this transaction is
    // being recorded. When the read fails, m_before stays null and nothing is recorded.
    if (m_captured || ReadState(store, *before)) m_before = std::move(before);
}

// Fills m_pending with the rows that differ. Each failed read returns before that, so Ended finds
// nothing to push.
void UndoHistory::Committing(CAdoDatabase& store) {
    if (m_applying || !m_before) return;
    const CatalogueState& before = *m_before;
    Change change;
    // Whether a site's channel and section were there as the transaction began
    // and are there now.
    std::function<bool(const SiteRow&, bool)> holds;
    CatalogueState after;
    std::optional<Places> placesBefore;
    std::optional<Places> placesAfter;
    std::optional<PlaceLookup> lookup;
    if (m_captured) {
        // The channels and sections the engine caught the transaction touching, each read
        // again by its ID.
        std::vector<TouchedCategory> touched;
        if (!ReadTouchedCategories(store, touched)) return;
        for (const TouchedCategory& was : touched) {
            std::optional<CategoryRow> now;
            if (!ReadCategoryRow(store, was.section, was.id, now)) return;
            if (was.section) {
                RowChange<SectionRow> rowChange;
                if (was.existed) rowChange.before = SectionRow{was.name, was.channelText};
                if (now) rowChange.after = SectionRow{now->name, now->channelText};
                // A row that was touched but ended as it began, such as one renamed and renamed
                // back, is left out.
                if (!(rowChange.before == rowChange.after))
                    change.sections.insert(was.id, rowChange);
            } else {
                RowChange<ChannelRow> rowChange;
                if (was.existed) rowChange.before = ChannelRow{was.name};
                if (now) rowChange.after = ChannelRow{now->name};
                if (!(rowChange.before == rowChange.after))
                    change.channels.insert(was.id, rowChange);
            }
        }
        lookup.emplace(store, touched);
        holds = [&](const SiteRow& row, bool asBegun) { return lookup->Holds(row, asBegun); };
    } else {
        if (!ReadCategories(store, after)) return;
        placesBefore.emplace(before);
        placesAfter.emplace(after);
        holds = [&](const SiteRow& row, bool asBegun) {
            return (asBegun ? *placesBefore : *placesAfter).Holds(row);
        };
        // The first pass finds the records that were deleted or changed, the second one those that
        // were added. Two passes are needed because an added ID does not occur in before.
        for (auto it = before.channels.begin(); it != before.channels.end(); ++it) {
            const auto now = after.channels.constFind(it.key());
            if (now == after.channels.constEnd())
                change.channels.insert(it.key(), {*it, std::nullopt});
            else if (!(*now == *it))
                change.channels.insert(it.key(), {*it, *now});
        }
        for (auto it = after.channels.begin(); it != after.channels.end(); ++it)
            if (!before.channels.contains(it.key()))
                change.channels.insert(it.key(), {std::nullopt, *it});
        for (auto it = before.sections.begin(); it != before.sections.end(); ++it) {
            const auto now = after.sections.constFind(it.key());
            if (now == after.sections.constEnd())
                change.sections.insert(it.key(), {*it, std::nullopt});
            else if (!(*now == *it))
                change.sections.insert(it.key(), {*it, *now});
        }
        for (auto it = after.sections.begin(); it != after.sections.end(); ++it)
            if (!before.sections.contains(it.key()))
                change.sections.insert(it.key(), {std::nullopt, *it});
    }
    // Records whether the site's channel and section were both there at the moment the row belongs
    // to. Apply relies on this to tell a site that must find its place again from one that had
    // none.
    const auto filed = [&](SiteRow row, bool asBegun) {
        row.filed = holds(row, asBegun);
        return row;
    };
    // Sites by their row numbers, which a transaction leaves as they are: each one that
    // differs from the one of its number before is kept, in the order of the numbers.
    QList<std::pair<qint64, RowChange<SiteRow>>> changed;
    QList<std::pair<qint64, SiteRow>> deleted;
    QList<std::pair<qint64, SiteRow>> added;
    if (m_captured) {
        // The engine hands over what the transaction touched, as it found and left it.
        const bool read = ReadChangedSites(
            store, [&](qint64 rowId, const SiteRowView* was, const SiteRowView* now) {
                // A write that left the site as it was is no change.
                if (was && now && SameSite(*was, *now)) return;
                if (!now)
                    deleted.append({rowId, filed(RowOf(*was), true)});
                else if (!was)
                    added.append({rowId, filed(RowOf(*now), false)});
                else
                    changed.append({rowId, {filed(RowOf(*was), true), filed(RowOf(*now), false)}});
            });
        if (!read) return;
    } else {
        // Each site read now is compared with the one of its number before.
        const SiteTable& sites = before.sites;
        // One mark for each site of before; those still unmarked after the read were deleted.
        std::vector<char> stayed(size_t(sites.Size()), 0);
        const bool read = ReadEverySite(store, [&](const SiteRowView& row) {
            const qsizetype index = sites.Find(row.rowId);
            if (index >= 0) stayed[size_t(index)] = 1;
            if (index >= 0 && sites.Same(index, row)) return;
            if (index < 0)
                added.append({row.rowId, filed(RowOf(row), false)});
            else
                changed.append(
                    {row.rowId, {filed(sites.Row(index), true), filed(RowOf(row), false)}});
        });
        if (!read) return;
        for (qsizetype i = 0; i < sites.Size(); ++i)
            if (!stayed[size_t(i)]) deleted.append({sites.RowId(i), filed(sites.Row(i), true)});
    }
    // Only now have all the sites been asked about, and a failed lookup would have marked some of
    // them wrongly.
    if (lookup && lookup->Failed()) return;
    for (auto& [rowId, rowChange] : changed) change.sites.insert(IdentityOf(rowId), rowChange);
    for (auto& [rowId, row] : deleted) {
        const quint64 identity = IdentityOf(rowId);
        change.sites.insert(identity, {std::move(row), std::nullopt});
        // The change keeps the identity as its key while the row number is set free. Undoing the
        // deletion gives the same identity a new number, so older steps for this site still find
        // it.
        Forget(identity);
    }
    for (auto& [rowId, row] : added) {
        // A row number given again belongs to the new site from now on.
        if (const quint64 old = m_identityOf.value(rowId)) Forget(old);
        change.sites.insert(IdentityOf(rowId), {std::nullopt, std::move(row)});
    }
    // Kept aside and not pushed, as the commit itself can still fail.
    m_pending = std::move(change);
}

void UndoHistory::Ended(bool committed) {
    m_before.reset();
    std::optional<Change> change = std::move(m_pending);
    // Moving out of an optional leaves it holding a value, so it has to be emptied explicitly.
    m_pending.reset();
    if (!committed || !change || change->IsEmpty()) return;
    // In a group that counts as one change, each transaction is folded into m_group and the
    // group's end pushes the sum. In any other group, each transaction becomes a step of its own
    // under the group's label.
    if (m_groupDepth > 0 && m_groupOneChange) {
        if (!m_group) {
            m_group = std::move(change);
        } else {
            Fold(m_group->channels, change->channels);
            Fold(m_group->sections, change->sections);
            Fold(m_group->sites, change->sites);
        }
        return;
    }
    change->label = m_groupDepth > 0 ? m_groupLabel : DescribeChange(*change);
    Push(std::move(*change));
}

// The oldest step falls out once there are more than kDepth. The redo steps go because they start
// from a state that the new change has replaced.
void UndoHistory::Push(Change change) {
    m_undo.push_back(std::move(change));
    while (int(m_undo.size()) > kDepth) m_undo.pop_front();
    m_redo.clear();
    emit changed();
}

UndoHistory::Group::Group(UndoHistory* history, const QString& label, bool oneChange)
    : m_history(history) {
    if (!m_history) return;
    // Only the outermost group sets the label and the mode; one opened inside it just raises the
    // depth.
    if (m_history->m_groupDepth++ > 0) return;
    m_history->m_groupLabel = label;
    m_history->m_groupOneChange = oneChange;
    m_history->m_group.reset();
}

// Only the end of the outermost group pushes. Transactions that cancel each other out leave an
// empty change and no step.
UndoHistory::Group::~Group() {
    if (!m_history || --m_history->m_groupDepth > 0) return;
    std::optional<Change> change = std::move(m_history->m_group);
    m_history->m_group.reset();
    if (!change || change->IsEmpty()) return;
    change->label = m_history->m_groupLabel;
    m_history->Push(std::move(*change));
}

// Takes effect only once a transaction has been recorded in a group that counts as one change;
// before that there is no m_group to attach to, and the work is dropped.
void UndoHistory::AttachExtra(std::function<void()> undo, std::function<void()> redo) {
    if (m_groupDepth > 0 && m_groupOneChange && m_group)
        m_group->extras.push_back({std::move(undo), std::move(redo)});
}

UndoHistory::Outcome UndoHistory::Undo() { return Apply(true); }

UndoHistory::Outcome UndoHistory::Redo() { return Apply(false); }

// Checks first, writes next and updates the history last. A failure leaves both stacks as they
// were, so the step can be tried again; a refusal empties the stack it came from.
UndoHistory::Outcome UndoHistory::Apply(bool undo) {
    std::deque<Change>& from = undo ? m_undo : m_redo;
    std::deque<Change>& to = undo ? m_redo : m_undo;
    if (from.empty()) return Outcome::Nothing;
    Change& change = from.back();
    // The side of each row the catalogue should show now, and the one to write.
    const auto left = [undo](auto& c) -> auto& { return undo ? c.after : c.before; };
    const auto target = [undo](auto& c) -> auto& { return undo ? c.before : c.after; };

    // Keeps Began from recording this batch. Since batch is declared later, it is destroyed first,
    // with the flag still set.
    struct Applying {
        bool& flag;
        explicit Applying(bool& f) : flag(f) { flag = true; }
        ~Applying() { flag = false; }
    } applying(m_applying);

    CatalogueBatch batch(m_store);
    if (!batch.IsOpen()) return Outcome::Failed;
    // The channels, sections and sites the change names, each by its ID or row number.
    CatalogueState now;
    // Only sites that should exist now are read. One without a known row number is left out here
    // and fails the check below.
    std::vector<qint64> named;
    for (auto it = change.sites.begin(); it != change.sites.end(); ++it) {
        const auto row = m_rowOf.constFind(it.key());
        if (left(*it) && row != m_rowOf.constEnd()) named.push_back(*row);
    }
    for (auto it = change.channels.begin(); it != change.channels.end(); ++it) {
        std::optional<CategoryRow> row;
        if (!ReadCategoryRow(m_store, false, it.key(), row)) return Outcome::Failed;
        if (row) now.channels.insert(it.key(), {row->name});
    }
    for (auto it = change.sections.begin(); it != change.sections.end(); ++it) {
        std::optional<CategoryRow> row;
        if (!ReadCategoryRow(m_store, true, it.key(), row)) return Outcome::Failed;
        if (row) now.sections.insert(it.key(), {row->name, row->channelText});
    }
    if (!ReadSitesAt(m_store, named, [&](const SiteRowView& row) { now.sites.Add(row); }))
        return Outcome::Failed;
    now.sites.Finish();

    // Everything the change left must still be as it left it, click counts aside; so must
    // the absence of what it deleted, as far as the record has an ID.
    bool unchanged = true;
    for (auto it = change.channels.begin(); unchanged && it != change.channels.end(); ++it) {
        const auto& expected = left(*it);
        const auto found = now.channels.constFind(it.key());
        // A record that should be there must be found and be equal; one that the change deleted
        // must still be missing, or putting it back would meet a record with the same ID.
        unchanged = expected ? found != now.channels.constEnd() && *found == *expected
                             : found == now.channels.constEnd();
    }
    for (auto it = change.sections.begin(); unchanged && it != change.sections.end(); ++it) {
        const auto& expected = left(*it);
        const auto found = now.sections.constFind(it.key());
        unchanged = expected ? found != now.sections.constEnd() && *found == *expected
                             : found == now.sections.constEnd();
    }
    for (auto it = change.sites.begin(); unchanged && it != change.sites.end(); ++it) {
        const auto& expected = left(*it);
        if (!expected) continue;
        const auto row = m_rowOf.constFind(it.key());
        // An identity without a row number, or a row that is gone, gives -1 and makes the step
        // refuse.
        const qsizetype found = row == m_rowOf.constEnd() ? -1 : now.sites.Find(*row);
        unchanged = found >= 0 && now.sites.Row(found).SameRecord(*expected);
    }
    // A site goes back only under a channel and section that are there once this is done,
    // when it was filed under ones that were.
    if (unchanged) {
        // The change's own channels and sections as it puts them; any other as it is now.
        std::vector<TouchedCategory> done;
        for (auto it = change.channels.begin(); it != change.channels.end(); ++it)
            done.push_back({false, it.key(), target(*it).has_value(), {}, {}});
        for (auto it = change.sections.begin(); it != change.sections.end(); ++it)
            done.push_back({true, it.key(), target(*it).has_value(), {}, {}});
        PlaceLookup places(m_store, done);
        for (auto it = change.sites.begin(); unchanged && it != change.sites.end(); ++it) {
            const auto& want = target(*it);
            // A site that had no place when it was recorded goes back without this check. Example:
            // undoing the deletion of a site in section 12 is refused when section 12 has been
            // deleted since, unless this step puts it back as well.
            unchanged = !want || !want->filed || places.Holds(*want, true);
        }
        if (places.Failed()) return Outcome::Failed;
    }
    if (!unchanged) {
        batch.Rollback();
        // This change and every one that depends on it.
        from.clear();
        emit changed();
        return Outcome::Refused;
    }

    // Channels and sections are written before the sites that need them, and deleted after the
    // sites have left them. Sections go before their channels for the same reason.
    bool ok = true;
    for (auto it = change.channels.begin(); ok && it != change.channels.end(); ++it) {
        const auto& want = target(*it);
        // Without a left side the record does not exist and is put back under its old ID; with
        // both sides it exists and only its values are set.
        if (want && !left(*it))
            ok = batch.PutChannel(it.key(), want->name);
        else if (want)
            ok = batch.SetChannel(it.key(), want->name);
    }
    for (auto it = change.sections.begin(); ok && it != change.sections.end(); ++it) {
        const auto& want = target(*it);
        if (want && !left(*it))
            ok = batch.PutSection(it.key(), want->name, want->channelText);
        else if (want)
            ok = batch.SetSection(it.key(), want->name, want->channelText);
    }
    QHash<quint64, qint64> putBack;       // identity -> its new row number
    QHash<quint64, SiteRow> takenClicks;  // identity -> a site taken away, as it was
    for (auto it = change.sites.begin(); ok && it != change.sites.end(); ++it) {
        const auto& want = target(*it);
        const auto& was = left(*it);
        if (want && was) {
            // The check above has found this row, so the number is known and Find below does not
            // give -1.
            const qint64 row = m_rowOf.value(it.key());
            const int clicks =
                Kept(want->clicks, now.sites.Clicks(now.sites.Find(row)), was->clicks);
            // Without clicks since, the count goes back as it was stored.
            ok = batch.SetSite(row, want->channelText, want->sectionText, want->name, want->address,
                               clicks, clicks == want->clicks ? StoredClicks(*want) : std::nullopt);
        } else if (want) {
            const qint64 row = batch.PutSite(want->channelText, want->sectionText, want->name,
                                             want->address, want->clicks, StoredClicks(*want));
            // A row number of 0 means that the site was not written; the loop then ends and the
            // batch is rolled back.
            ok = row != 0;
            putBack.insert(it.key(), row);
        } else if (was) {
            const qint64 row = m_rowOf.value(it.key());
            // Read before the row is deleted, as the clicks gathered since the change are found
            // nowhere else.
            takenClicks.insert(it.key(), now.sites.Row(now.sites.Find(row)));
            ok = batch.DeleteSites({row});
        }
    }
    for (auto it = change.sections.begin(); ok && it != change.sections.end(); ++it)
        if (!target(*it)) ok = batch.DeleteSection(it.key());
    for (auto it = change.channels.begin(); ok && it != change.channels.end(); ++it)
        if (!target(*it)) ok = batch.DeleteChannel(it.key());
    // Up to here neither the history nor the two maps have been altered, so a failed commit needs
    // nothing more than the rollback.
    if (!ok || !batch.Commit()) {
        batch.Rollback();
        return Outcome::Failed;
    }

    // The sites follow their new row numbers; one taken away keeps the clicks it had gathered
    // for the next time it comes back.
    for (auto it = takenClicks.begin(); it != takenClicks.end(); ++it) {
        // Numbers are released before new ones are entered, so a row number that a site gave up
        // can pass to another one.
        Forget(it.key());
        // Example: a site was added with 0 clicks and has 4 when the adding is undone. The after
        // side of the step now says 4, and a redo puts the site back with 4.
        auto& taken = left(change.sites[it.key()]);
        taken->clicks = it->clicks;
        taken->clicksStored = it->clicksStored;
        taken->clicksText = it->clicksText;
    }
    for (auto it = putBack.begin(); it != putBack.end(); ++it) {
        if (const quint64 old = m_identityOf.value(it.value())) Forget(old);
        // The site gets the identity it had before, so the other steps that name it reach the new
        // row.
        m_identityOf.insert(it.value(), it.key());
        m_rowOf.insert(it.key(), it.value());
    }
    // Runs only after the commit, in the order of attaching for both directions; an empty function
    // is passed over. m_applying is still set, so transactions begun in this work are not
    // recorded.
    for (const Change::Extra& extra : change.extras)
        if (const auto& work = undo ? extra.undo : extra.redo) work();

    // change refers to the last element of from, so it is moved out before that element is
    // removed.
    to.push_back(std::move(change));
    from.pop_back();
    emit changed();
    return Outcome::Done;
}

}  // namespace undo
