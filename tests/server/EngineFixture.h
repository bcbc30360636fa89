#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "store/AdoDatabase.h"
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
    // Makes inserts of a site of that name fail, on the store's connection (file) or in
    // the database (server).
    void FailSiteInsertsNamed(CAdoDatabase& store, const QString& name) const;
    // What "nothing changed" means on the engine: the file's bytes, the server's rows.
    QByteArray Snapshot() const;

private:
    Place m_engine;
    std::unique_ptr<TempCatalogue> m_file;
    QString m_database;
    QString m_dataSource;
};

class EngineTest : public testing::TestWithParam<Place> {};
