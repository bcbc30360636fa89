/*
 * Gives each test its own settings, catalogue files and recorded message boxes. IsolateSettings
 * has to run before anything is registered, because RegisterServerSource writes to whatever
 * settings::Open returns. A TempCatalogue creates its file on construction; OpenStore then reaches
 * it through a data source, while Exec and Rows open short-lived SQLite connections of their own.
 * MessageRecorder works through process-wide handlers.
 */
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>
#include <atomic>

#include "model/Settings.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueFile.h"
#include "store/DataSource.h"
#include "store/StoreReporter.h"

void IsolateSettings() {
    // Static, so the folder outlasts this call and is removed at process exit; a second call
    // reuses it.
    static QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    settings::UseFolder(settingsDir.path());
    qunsetenv("LINVEX_HOME");
    // The site icon cache lives in the user's cache folder: this process's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(settingsDir.path() + QStringLiteral("/cache")));
    // And what the imports remember, in the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settingsDir.path() + QStringLiteral("/data")));
}

QString SchemaSql() { return ReadTextFile(QStringLiteral(LINVEX_SCHEMA_FILE)); }
QString StarterSql() { return ReadTextFile(QStringLiteral(LINVEX_STARTER_FILE)); }

TempCatalogue::TempCatalogue(const QString& dataSql) {
    static std::atomic<int> counter{0};
    // The counter keeps catalogues of one process apart: the first is VelqoraTest1, the next
    // VelqoraTest2.
    m_dataSource = QStringLiteral("VelqoraTest%1").arg(++counter);
    const CatalogueResult made = CreateCatalogueFile(Path(), SchemaSql(), dataSql);
    // ASSERT macros cannot be used in a constructor, so a failure is recorded and the object
    // exists all the same.
    EXPECT_TRUE(made) << made.Text().toStdString();
}

QString TempCatalogue::AppDir() const { return m_dir.path() + QLatin1Char('/'); }

QString TempCatalogue::Path() const { return AppDir() + QStringLiteral("Database/LinvexDB.mdb"); }

std::unique_ptr<CAdoDatabase> TempCatalogue::OpenStore() const {
    StoreSettings settings{m_dataSource, QStringLiteral("KORVANT"), QString()};
    // The store is given only the settings, not the path, so the name must be registered before
    // Open.
    RegisterDataSource(Path(), settings);
    auto store = std::make_unique<CAdoDatabase>(settings);
    EXPECT_TRUE(store->Open());
    return store;
}

void TempCatalogue::Exec(const QString& sql) const {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    ASSERT_EQ(sqlite3_open_v2(Path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close_v2(db);
}

QStringList TempCatalogue::Rows(const QString& sql) const {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // ASSERT macros need a void function, so the failure is added by hand and an empty list
        // returned.
        ADD_FAILURE() << "cannot open " << Path().toStdString();
        // SQLite usually hands out a connection even when opening fails, and it must be closed
        // too.
        sqlite3_close_v2(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled; anything after it is ignored.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // Tested first because the text of a NULL column is a null pointer. A row of 1,
                // NULL and '' becomes "1|<null>|".
                if (sqlite3_column_type(stmt, i) == SQLITE_NULL)
                    columns.append(QStringLiteral("<null>"));
                else
                    columns.append(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            }
            rows.append(columns.join(QLatin1Char('|')));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return rows;
}

// Gives the whole first row, so a query of several columns comes back joined. No rows gives a null
// string, whereas an SQL NULL gives "<null>".
QString TempCatalogue::Scalar(const QString& sql) const {
    const QStringList rows = Rows(sql);
    return rows.isEmpty() ? QString() : rows.first();
}

void RegisterServerSource(const QString& name, const ServerPlace& place) {
    QSettings s = settings::Open();
    // For a source named "x" the keys become DataSources/x/Driver, DataSources/x/Server and so on.
    s.beginGroup(QStringLiteral("DataSources/") + name);
    s.setValue(QStringLiteral("Driver"), QStringLiteral("PostgreSQL"));
    const std::pair<const char*, QString> parts[] = {{"Server", place.server},
                                                     {"Port", place.port},
                                                     {"Database", place.database},
                                                     {"UID", place.user}};
    for (const auto& [key, value] : parts)
        if (!value.isEmpty()) s.setValue(QString::fromUtf8(key), value);
    s.endGroup();
    s.sync();
}

MessageRecorder::MessageRecorder() {
    SetMessageHandler([this](const MessageRecord& record) {
        m_messages.append(record);
        // Scripted answers are used up in order, whatever buttons the box has. After Answer(IDNO)
        // the first box gets IDNO and a following yes/no box gets IDYES.
        if (!m_answers.isEmpty()) return m_answers.takeFirst();
        return record.buttons == MB_YESNO ? IDYES : IDOK;
    });
    // Store reports go through the same message box call, so they land in the same list and use up
    // a scripted answer too.
    SetStoreReporter([](const QString& title, const QString& text) {
        AfxMessageBox(nullptr, text, title, MB_OK);
    });
}

// The handler holds this pointer, so it must go with the object. Handlers are emptied, not
// restored, so two recorders must not overlap.
MessageRecorder::~MessageRecorder() {
    SetMessageHandler({});
    SetStoreReporter({});
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const MessageRecord& m : m_messages) texts.append(m.title + QLatin1Char('|') + m.text);
    return texts;
}
