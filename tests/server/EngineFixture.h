#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "tests/support/Fixtures.h"

// The two engines a catalogue can live on; the store's cases run on both.
enum class Place { File, Server };

std::string EngineName(const testing::TestParamInfo<Place>& info);

// A catalogue made from the schema and some rows, on a local file or in a database of the
// test cluster, registered under a data source of its own.
class EngineCatalogue {
public:
    EngineCatalogue(Place engine, const QString& dataSql);
    ~EngineCatalogue();

    Place Kind() const { return m_engine; }
    QString DataSource() const { return m_dataSource; }
    // The program folder of a file catalogue (<folder>/Database/LinvexDB.mdb).
    QString AppDir() const { return m_file ? m_file->AppDir() : QString(); }
    std::unique_ptr<CAdoDatabase> OpenStore() const;
    // Statements and selections on the catalogue directly, bypassing the store.
    void Exec(const QString& sql) const;
    QStringList Rows(const QString& sql) const;
    QString Scalar(const QString& sql) const { return Rows(sql).value(0); }
    // Makes every statement of the kind ("INSERT", "UPDATE", "DELETE") on the table fail at
    // the row whose column holds the value, on the store's connection (file) or in the
    // database (server).
    void FailAt(CAdoDatabase& store, const QString& kind, const QString& table,
                const QString& column, const QString& value) const;
    // Makes inserts of a site of that name fail.
    void FailSiteInsertsNamed(CAdoDatabase& store, const QString& name) const {
        FailAt(store, QStringLiteral("INSERT"), QStringLiteral("网址大全"),
               QStringLiteral("网站名称"), name);
    }
    // What "nothing changed" means on the engine: the file's bytes, the server's rows.
    QByteArray Snapshot() const;

private:
    Place m_engine;
    std::unique_ptr<TempCatalogue> m_file;
    QString m_database;
    QString m_dataSource;
};

class EngineTest : public testing::TestWithParam<Place> {};

// A catalogue of the rows on the engine of the test's parameter, with a store open on it, the
// catalogue's vocabulary on that store, and the messages recorded. (Public: the cases of a
// table reach them.)
class EngineStoreTest : public EngineTest {
protected:
    explicit EngineStoreTest(const QString& dataSql)
        : m_catalogue(GetParam(), dataSql), m_store(m_catalogue.OpenStore()) {}

public:
    EngineCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
    Catalogue m_words{m_store.get()};
    MessageRecorder m_messages;
};

// Every site as "channel|section|name|address|clicks" by the names of its channel and section,
// in the order of the ORDER BY terms given; alike on both engines.
QString NamedSitesSql(const QString& order);
