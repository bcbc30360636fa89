/*
 * Turns the flat list of texts that GetRecords fills into category rows. Values arrive record
 * after record in the order of the requested fields, so each loop's step and indexes must match
 * its field list.
 */
#include "store/CategoryRows.h"

#include "store/AdoDatabase.h"
#include "store/StoreNames.h"

namespace {

QString Field(const char* name) { return QString::fromUtf8(name); }

}  // namespace

bool ReadChannelRows(CAdoDatabase& store, QList<CategoryRow>& rows) {
    rows.clear();
    QStringList values;
    if (!store.GetRecords(Query(store::kChannelTable),
                          {Field(store::kFieldId), Field(store::kFieldClassName)}, values))
        return false;
    // With two fields per record, the values "1", "A", "2", "B" give rows at i = 0 and i = 2. The
    // bound i + 2 keeps an incomplete last record from being read past the end.
    for (qsizetype i = 0; i + 2 <= values.size(); i += 2)
        rows.append({values[i].toLongLong(), values[i + 1], QString()});
    return true;
}

bool ReadSectionRows(CAdoDatabase& store, QList<CategoryRow>& rows) {
    rows.clear();
    QStringList values;
    if (!store.GetRecords(
            Query(store::kSectionTable),
            {Field(store::kFieldId), Field(store::kFieldClassName), Field(store::kFieldChannelId)},
            values))
        return false;
    // Three fields per record here: a field added to the request changes the step, the bound and
    // the indexes together.
    for (qsizetype i = 0; i + 3 <= values.size(); i += 3)
        rows.append({values[i].toLongLong(), values[i + 1], values[i + 2]});
    return true;
}

// True with an empty row means that no such record exists; false means that the read itself
// failed. The id is not requested, as the caller has given it.
bool ReadCategoryRow(CAdoDatabase& store, bool section, qint64 id,
                     std::optional<CategoryRow>& row) {
    row.reset();
    QStringList values;
    const QStringList fields =
        section ? QStringList{Field(store::kFieldClassName), Field(store::kFieldChannelId)}
                : QStringList{Field(store::kFieldClassName)};
    const bool read =
        section
            ? store.GetRecords(Query(store::kSectionTable, "\"ID\" = ?", "", {QString::number(id)}),
                               fields, values)
            : store.GetRecords(Query(store::kChannelTable, "\"ID\" = ?", "", {QString::number(id)}),
                               fields, values);
    if (!read) return false;
    // No match leaves values empty, so the size test fails and row stays reset.
    if (values.size() >= fields.size())
        row = CategoryRow{id, values[0], section ? values[1] : QString()};
    return true;
}
