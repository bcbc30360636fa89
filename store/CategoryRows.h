#pragma once

#include <QList>
#include <QString>
#include <optional>

class CAdoDatabase;

// Every channel and every section as its table holds it, for work that compares the whole
// catalogue before and after a change (undo): the "ID", the name and, for a section, the text
// of its "一级ID". A read failure has been reported by the store and gives false.
struct CategoryRow {
    qint64 id = 0;
    QString name;
    QString channelText;  // sections only
};
bool ReadChannelRows(CAdoDatabase& store, QList<CategoryRow>& rows);
bool ReadSectionRows(CAdoDatabase& store, QList<CategoryRow>& rows);
// The one channel or section with that "ID", when there is one: one indexed read.
bool ReadCategoryRow(CAdoDatabase& store, bool section, qint64 id, std::optional<CategoryRow>& row);
