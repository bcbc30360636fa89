#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "store/AdoDatabase.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

// A catalogue from the schema with its own store, and the catalogue as the window shows it:
// "channel", "channel|section", "channel|section|name|address|clicks" in the tree's order,
// sites most clicked first.
class ShownCatalogue {
public:
    explicit ShownCatalogue(const QString& data = QString())
        : m_catalogue(data), m_store(m_catalogue.OpenStore()) {}

    CAdoDatabase& Store() { return *m_store; }

    QStringList Shown() const {
        // The left joins keep channels without sections and sections without sites. Parent IDs are
        // stored as text, hence the casts, and rowid settles equal click counts.
        QStringList rows = m_catalogue.Rows(QStringLiteral(
            R"(SELECT c."类名", s."类名", w."网站名称", w."网址", w."点击率" FROM "一级类" c )"
            R"(LEFT JOIN "二级类" s ON s."一级ID" = CAST(c."ID" AS TEXT) )"
            R"(LEFT JOIN "网址大全" w ON w."一级ID" = CAST(c."ID" AS TEXT) )"
            R"(AND w."二级ID" = CAST(s."ID" AS TEXT) )"
            R"(ORDER BY c."ID", s."ID", w."点击率" DESC, w.rowid)"));
        // Cuts the trailing nulls of the left joins, 7 characters each, so an empty channel's row
        // shrinks to its name alone.
        for (QString& row : rows) {
            while (row.endsWith(QStringLiteral("|<null>"))) row.chop(7);
        }
        return rows;
    }

    QByteArray FileBytes() const { return ::FileBytes(m_catalogue.Path()); }

    // Declared before m_store, which is opened from it; the store is therefore also destroyed
    // first, while the catalogue still exists.
    TempCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
};

// The store is opened in the base class, before m_messages is constructed.
class CatalogueTest : public testing::Test, public ShownCatalogue {
protected:
    explicit CatalogueTest(const QString& data = QString()) : ShownCatalogue(data) {}
    MessageRecorder m_messages;
};
