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
    for (qsizetype i = 0; i + 3 <= values.size(); i += 3)
        rows.append({values[i].toLongLong(), values[i + 1], values[i + 2]});
    return true;
}
