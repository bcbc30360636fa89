// A change that the store reported as done survives the program being killed at any
// moment, and the file stays sound.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "store/AdoDatabase.h"
#include "store/StoreNames.h"
#include "tests/support/Fixtures.h"

namespace {

// Passed to the writer and expected as its count of changes when it is left to finish. It is far
// above the largest kill point, 101, so that the writer is still busy when it is killed.
const int kOperations = 2000;

// The sites as the writer's reported changes leave them: address -> "name|address|clicks".
class SiteModel {
public:
    // Takes one reported line split at tabs: index 1 is the kind, 2 the current address, and the
    // rest depends on the kind. A rename has the new name at 3 and the new address at 4. The
    // indexes are unchecked, so a line must carry every field its kind needs.
    void Apply(const QStringList& change) {
        const QString& kind = change[1];
        const QString& address = change[2];
        if (kind == "add") {
            m_sites[address] = {change[3], "0"};
        } else if (kind == "clicks") {
            // An unknown address would be created here with an empty name, and would then show as
            // a difference from the stored rows.
            m_sites[address].second = change[3];
        } else if (kind == "rename") {
            // The clicks are saved before the entry goes, and the old entry goes before the new
            // one is set. In the other order a rename that keeps its address would erase its own
            // result.
            const QString clicks = m_sites[address].second;
            m_sites.erase(address);
            m_sites[change[4]] = {change[3], clicks};
        } else if (kind == "delete") {
            m_sites.erase(address);
        } else {
            ADD_FAILURE() << "unknown change " << kind.toStdString();
        }
    }
    QStringList Rows() const {
        QStringList rows;
        for (const auto& [address, site] : m_sites)
            rows.append(site.first + "|" + address + "|" + site.second);
        // The map orders by address but the test compares whole lines, so both sides are sorted as
        // text.
        rows.sort();
        return rows;
    }

private:
    std::map<QString, std::pair<QString, QString>> m_sites;
};

// killed means that the writer was still running just before the kill was sent; exitCode stays -1
// unless it ended normally.
struct WriterRun {
    QStringList lines;
    bool killed = false;
    int exitCode = -1;
};

// Starts the writer on the catalogue and kills it (SIGKILL) once it has reported
// killAfter changes; with killAfter 0 at once, with -1 never.
WriterRun RunWriter(const QString& catalogue, int killAfter) {
    // Declared before the process, so it is removed only after the process object is gone.
    QTemporaryDir settingsDir;
    QProcess writer;
    writer.setProgram(QStringLiteral(LINVEX_TOOLS_DIR "/linvex_store_writer"));
    writer.setArguments({settingsDir.path(), catalogue, QString::number(kOperations)});
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    writer.start();
    WriterRun run;
    if (!writer.waitForStarted(10000)) {
        ADD_FAILURE() << "the writer did not start: " << writer.errorString().toStdString();
        return run;
    }
    QByteArray output;
    if (killAfter >= 0) {
        // Counts finished reports, not lines. Output arrives in chunks, so more changes than
        // killAfter may be in by the time the loop ends. It also ends if the writer exits early.
        while (output.count("done\n") < killAfter && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(10000);
            output += writer.readAllStandardOutput();
        }
        // Read before the kill, because afterwards the state no longer tells whether the writer
        // had ended by itself.
        run.killed = writer.state() == QProcess::Running;
        writer.kill();
    }
    writer.waitForFinished(60000);
    // Reports written before the kill may still be waiting in the pipe; without them, changes
    // reported as done would be missing from the model. With killAfter -1 this is where the whole
    // output is read.
    output += writer.readAllStandardOutput();
    run.exitCode = writer.exitStatus() == QProcess::NormalExit ? writer.exitCode() : -1;
    const QByteArray errors = writer.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    run.lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    return run;
}

QString IntegrityCheck(const QString& path) {
    // Read-write, so that a change the kill interrupted is rolled back from its journal.
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    // No result row means that a step failed, so SQLite's own message is returned and appears in
    // the failed assertion.
    if (result.isEmpty()) result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return result;
}

// Gives the first column of the first row, or an empty text on failure. It takes the store's own
// handle because settings such as synchronous belong to a connection, and a second connection
// would answer with its own.
QString Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

}  // namespace

TEST(StoreDurability, EveryReportedChangeSurvivesAKillAtAnyMoment) {
    for (const int killAfter : {0, 1, 2, 3, 6, 17, 42, 101, -1}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter));
        TempCatalogue catalogue(R"(INSERT INTO "一级类" ("类名") VALUES ('频道');)");
        const WriterRun run = RunWriter(catalogue.Path(), killAfter);

        SiteModel reported;
        QStringList inFlight;
        int done = 0;
        // The writer names a change first and prints "done" after it. For the lines A, done, B the
        // model holds A, done is 1 and B is left in flight.
        for (const QString& line : run.lines) {
            ASSERT_FALSE(line.startsWith("failed")) << line.toStdString();
            if (line == "done") {
                ASSERT_FALSE(inFlight.isEmpty());
                reported.Apply(inFlight);
                inFlight.clear();
                ++done;
            } else {
                inFlight = line.split('\t');
            }
        }
        if (killAfter < 0) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(done, kOperations);
        } else {
            EXPECT_TRUE(run.killed);  // still writing when it died
            // The writer goes on working between its last counted report and the kill, so the
            // number can be higher than asked for.
            EXPECT_GE(done, killAfter);
        }

        // Comes before the rows are read, so that any rollback from the journal has already
        // happened, and ends the test if the file is damaged.
        ASSERT_EQ(IntegrityCheck(catalogue.Path()), "ok");
        // The change in flight when the writer died may or may not have been stored.
        const QStringList stored = [&] {
            QStringList rows =
                catalogue.Rows(R"(SELECT "网站名称", "网址", "点击率" FROM "网址大全")");
            rows.sort();
            return rows;
        }();
        SiteModel withInFlight = reported;
        if (!inFlight.isEmpty()) withInFlight.Apply(inFlight);
        // Only two states are acceptable: the change in flight is stored whole or not at all.
        // After a rename cut short, the new name with the old address would match neither list.
        EXPECT_TRUE(stored == reported.Rows() || stored == withInFlight.Rows())
            << "stored: " << stored.join(", ").toStdString()
            << "\nreported: " << reported.Rows().join(", ").toStdString();

        // A sound file is not enough: the store must also open it, count the same rows and accept
        // a new one.
        auto store = catalogue.OpenStore();
        int count = -1;
        EXPECT_TRUE(store->GetRecordCount(Query(store::kSiteTable), count));
        EXPECT_EQ(count, stored.size());
        EXPECT_TRUE(store->AddRecord(store::kSiteTable, {"网址"}, {"http://afterwards/"}));
    }
}

TEST(StoreDurability, TheConnectionJournalsEveryCommitAndTrustsNoSchemaCode) {
    TempCatalogue catalogue;
    auto store = catalogue.OpenStore();
    ASSERT_NE(store->Handle(), nullptr);
    EXPECT_EQ(Pragma(store->Handle(), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Pragma(store->Handle(), "PRAGMA synchronous"), "3");  // EXTRA
    EXPECT_EQ(Pragma(store->Handle(), "PRAGMA trusted_schema"), "0");
    EXPECT_EQ(Pragma(store->Handle(), "PRAGMA foreign_keys"), "0");
    // Reconnecting sets them up again.
    store->DropConnection();
    int count = 0;
    // This call is what reconnects after the drop, so it has to come before the handle is asked
    // for its settings.
    ASSERT_TRUE(store->GetRecordCount(Query(store::kChannelTable), count));
    EXPECT_EQ(Pragma(store->Handle(), "PRAGMA synchronous"), "3");
}
