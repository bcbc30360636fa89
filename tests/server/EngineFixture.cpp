/*
 * Gives a test the same catalogue on a local SQLite file or in a PostgreSQL database, behind one
 * set of calls. The constructor chooses the engine, and from then on a set m_file means the file:
 * each operation asks for it first and otherwise goes to the shared test cluster with the
 * catalogue's own database name. Tests change and read rows directly through Exec and Rows, while
 * the store from OpenStore takes the program's own path to the same data. FailAt and Snapshot
 * serve together to show that a write broken off halfway left nothing behind.
 */
#include "tests/server/EngineFixture.h"

#include <sqlite3.h>

#include <atomic>

#include "model/Settings.h"
#include "store/ServerEngine.h"
#include "tests/server/ServerCluster.h"
#include "tests/support/Files.h"

// Reads the parameter and not the index, so a test can also call it with a made-up index to get
// the engine's name.
std::string EngineName(const testing::TestParamInfo<Place>& info) {
    return info.param == Place::File ? "File" : "Server";
}

EngineCatalogue::EngineCatalogue(Place engine, const QString& dataSql) : m_engine(engine) {
    if (engine == Place::File) {
        m_file = std::make_unique<TempCatalogue>(dataSql);
        m_dataSource = m_file->DataSource();
        return;
    }
    // Counts through the whole process, so two server catalogues alive at once do not share an
    // entry in the settings.
    static std::atomic<int> counter{0};
    m_dataSource = QStringLiteral("VelqoraServer%1").arg(++counter);
    ServerCluster* cluster = ServerCluster::Get();
    if (!cluster) return;
    m_database = cluster->NewDatabase();
    const ServerSource source{cluster->SocketFolder(), QString(), m_database, cluster->User(),
                              QString()};
    const Result<ServerInit> made = InitServerCatalogue(source, QString());
    // An ASSERT cannot be used in a constructor, since it returns from the function; EXPECT
    // records the failure and goes on.
    EXPECT_TRUE(made) << made.Text().toStdString();
    // The rows must be in before the identities are moved. With 5 as the highest ID the next one
    // handed out is 6, because setval with false gives the number itself first; an empty table
    // starts at 1.
    if (!dataSql.isEmpty()) Exec(dataSql);
    // Rows given with their IDs leave the identity behind: it goes on after the highest.
    Exec(
        R"(SELECT setval(pg_get_serial_sequence('"一级类"', 'ID'), coalesce(max("ID"), 0) + 1, false) FROM "一级类";
            SELECT setval(pg_get_serial_sequence('"二级类"', 'ID'), coalesce(max("ID"), 0) + 1, false) FROM "二级类";)");
    RegisterServerSource(m_dataSource, {cluster->SocketFolder(), m_database, {}, cluster->User()});
}

// Takes back the registration in the settings, with all the keys below it. A file catalogue has
// none there.
EngineCatalogue::~EngineCatalogue() {
    if (m_engine == Place::Server) {
        QSettings s = settings::Open();
        s.remove("DataSources/" + m_dataSource);
    }
}

std::unique_ptr<CAdoDatabase> EngineCatalogue::OpenStore() const {
    if (m_file) return m_file->OpenStore();
    auto store = std::make_unique<CAdoDatabase>(
        StoreSettings{m_dataSource, QStringLiteral("KORVANT"), QString()});
    EXPECT_TRUE(store->Open());
    return store;
}

void EngineCatalogue::Exec(const QString& sql) const {
    if (m_file) return m_file->Exec(sql);
    QString error;
    EXPECT_TRUE(ServerCluster::Get()->Exec(m_database, sql, &error)) << error.toStdString();
}

QStringList EngineCatalogue::Rows(const QString& sql) const {
    if (m_file) return m_file->Rows(sql);
    return ServerCluster::Get()->Rows(m_database, sql);
}

// For DELETE, 网址大全, 网站名称 and 乙, the trigger fires before a deletion on that table and raises when
// OLD."网站名称" is 乙. The trigger's name is fixed, so a store on a file, or a database on the server,
// takes one fault.
void EngineCatalogue::FailAt(CAdoDatabase& store, const QString& kind, const QString& table,
                             const QString& column, const QString& value) const {
    // An insert has only the new row, the others the row as it was.
    const QString row =
        kind == QLatin1String("INSERT") ? QStringLiteral("NEW") : QStringLiteral("OLD");
    // A temporary trigger belongs to the connection that made it, so it has to be created through
    // the store's own handle; another connection would not meet it. It leaves the file's bytes
    // alone.
    if (m_file) {
        const QString sql = QStringLiteral(R"(CREATE TEMP TRIGGER "fault" BEFORE %1 ON main."%2" )"
                                           R"(WHEN %5."%3" = '%4' )"
                                           R"(BEGIN SELECT RAISE(ABORT, 'injected'); END)")
                                .arg(kind, table, column, value, row);
        ASSERT_EQ(sqlite3_exec(store.Handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        return;
    }
    // The trigger is part of the database and strikes on any connection. The function must return
    // OLD for a deletion: NEW is null there, and a null from a BEFORE trigger would silently skip
    // the row. The cast to text lets the value be compared with a column of numbers as well.
    Exec(QStringLiteral(R"(CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN IF %5."%3"::text = '%4' THEN RAISE EXCEPTION 'injected'; END IF;
            IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$;
            CREATE TRIGGER fault BEFORE %1 ON "%2" FOR EACH ROW EXECUTE FUNCTION fault();)")
             .arg(kind, table, column, value, row));
}

// Sites hold the IDs as text, hence the casts. The joins are inner ones, so a site whose channel
// or section does not exist is missing from the result.
QString NamedSitesSql(const QString& order) {
    return QStringLiteral(
               R"(SELECT c."类名", s."类名", w."网站名称", w."网址", w."点击率" FROM "网址大全" w
       JOIN "一级类" c ON CAST(c."ID" AS TEXT) = w."一级ID"
       JOIN "二级类" s ON CAST(s."ID" AS TEXT) = w."二级ID" ORDER BY %1)")
        .arg(order);
}

// The server promises no order of its own, so each table is read in a fixed one; otherwise two
// snapshots of the same rows could differ.
QByteArray EngineCatalogue::Snapshot() const {
    if (m_file) return FileBytes(m_file->Path());
    QStringList all;
    all += Rows(R"(SELECT * FROM "一级类" ORDER BY "ID")");
    all += Rows(R"(SELECT * FROM "二级类" ORDER BY "ID")");
    all += Rows(R"(SELECT * FROM "网址大全" ORDER BY "rowid")");
    return all.join('\n').toUtf8();
}
