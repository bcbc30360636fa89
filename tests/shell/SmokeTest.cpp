// The real program: started on a copy of its delivered catalogue, ended by SIGTERM.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Every row of the three tables, and the file's own verdict on itself.
QStringList Dump(const QString& path) {
    // Failures are returned as rows too, so a database that cannot be read shows up as a
    // difference in the comparison.
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close_v2(db);
        return {QStringLiteral("cannot open")};
    }
    // The integrity check comes first, so row 0 is "ok" for a sound file. Ordering by ID makes two
    // dumps comparable line by line.
    const char* queries[] = {
        "PRAGMA integrity_check",
        "SELECT * FROM \"一级类\" ORDER BY \"ID\"",
        "SELECT * FROM \"二级类\" ORDER BY \"ID\"",
        "SELECT * FROM \"网址大全\" ORDER BY \"ID\"",
    };
    for (const char* sql : queries) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            // A failed prepare leaves no statement to finalize; the error text takes the place of
            // the table's rows.
            rows.append(QString::fromUtf8(sqlite3_errmsg(db)));
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                columns.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            rows.append(columns.join(QLatin1Char('|')));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return rows;
}

// The starting values mean failure, so a run that returns early cannot pass as a clean end.
struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString errors;
};

// Starts the program with home as its folder, lets it come up, and sends SIGTERM.
ProgramRun StartAndTerminate(const QString& home, const QString& config) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LINVEX_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", config);
    // The window's socket and cache in the test's own (0700) folder, never the machine's /tmp.
    env.insert("XDG_RUNTIME_DIR", config);
    env.insert("XDG_CACHE_HOME", config);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {});
    ProgramRun run;
    if (!program.waitForStarted(10000)) {
        run.errors = program.errorString();
        return run;
    }
    QThread::msleep(2000);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        run.errors = QStringLiteral("did not end on SIGTERM");
        return run;
    }
    run.exitCode = program.exitCode();
    run.status = program.exitStatus();
    run.errors += QString::fromUtf8(program.readAllStandardError());
    return run;
}

}  // namespace

TEST(Smoke, ProgramStartsOnItsCatalogueAndEndsCleanlyOnSigterm) {
    const QString delivered = QStringLiteral(LINVEX_BIN_DIR "/Database/LinvexDB.mdb");
    ASSERT_TRUE(QFile::exists(delivered));
    const QStringList before = Dump(delivered);
    // A damaged catalogue would make the later comparison worthless, so the test stops here.
    ASSERT_EQ(before.value(0), "ok");

    QTemporaryDir home, config;
    ASSERT_TRUE(QDir(home.path()).mkpath("Database"));
    const QString copy = home.path() + "/Database/LinvexDB.mdb";
    // The program works on a copy, which leaves the delivered file untouched and gives the dump
    // something to be compared with.
    ASSERT_TRUE(QFile::copy(delivered, copy));

    const ProgramRun run = StartAndTerminate(home.path(), config.path());
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(Dump(copy), before);
    // Closed: nothing of an open connection is left beside the file.
    EXPECT_FALSE(QFile::exists(copy + "-wal") && QFileInfo(copy + "-wal").size() > 0);
    // An empty -wal file is tolerated above, but a rollback journal must be gone altogether.
    EXPECT_FALSE(QFile::exists(copy + "-journal"));
}

TEST(Smoke, ProgramWithoutCatalogueStillEndsCleanlyOnSigterm) {
    // The start-up message about the missing file is still open when the signal comes.
    QTemporaryDir home, config;
    const ProgramRun run = StartAndTerminate(home.path(), config.path());
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The program must not put an empty catalogue in place of the missing one.
    EXPECT_FALSE(QFile::exists(home.path() + "/Database/LinvexDB.mdb"));
}
