// Registration, connecting, reconnecting and disconnecting the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "model/Settings.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/StoreNames.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace {

// Takes CAdoDatabase through its connection states (never opened, open, dropped, failed, closed)
// and checks how the record operations behave in each. SevenOperations() supplies one table of
// calls, and the first three tests run every entry of it on a fresh two-channel catalogue, so that
// no operation sees the changes of another. The remaining tests look at Open and at what it
// depends on: the file's contents, the data source name, the path registered under that name and
// the stored settings. A registration lives in the application's settings and not in the store
// object, so each test that registers by hand picks its own name.
const char kTwoChannels[] = R"(INSERT INTO "一级类" ("类名") VALUES ('甲'), ('乙');)";

// Hidden entries are included so that no leftover escapes the comparison, and sorting by name lets
// two listings be compared with ==.
QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

StoreSettings SettingsFor(const QString& dataSource) {
    return {dataSource, QStringLiteral("KORVANT"), QString()};
}

// Makes an SQLite file that is not a catalogue, with the given statements.
void MakeSqliteFile(const QString& path, const char* sql) {
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, which is why it must be void; the calling
    // test carries on with the failure recorded.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection to a WAL database also removes its -wal file, so the caller's
    // first folder listing shows the database alone.
    sqlite3_close(db);
}

// Empty bytes still leave a file of length zero. That is a case of its own, because SQLite takes
// such a file for a valid empty database.
void MakeTextFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What one record operation returned, and whether its output was reset (always true for
// the operations without output).
struct Outcome {
    bool result;
    bool outputReset;
};

struct Operation {
    const char* name;
    // Title and text are the two halves of the one message expected when a reconnect fails; the
    // test joins them with '|', the form in which MessageRecorder returns them.
    const char* title;
    const char* text;
    std::function<Outcome(CAdoDatabase&)> run;
};

// The seven operations on the two-channel catalogue, each one that succeeds when connected.
const std::vector<Operation>& SevenOperations() {
    // Built once and shared. The lambdas capture nothing and make their own output variables, so
    // the only state carried between runs is in the store passed in.
    static const std::vector<Operation> operations = {
        {"GetFieldValue", "数据库读取", "读取失败",
         [](CAdoDatabase& s) {
             // The preset differs from the reset value, so an output left untouched is noticed.
             // After a success the output holds data and outputReset is false, so only tests that
             // expect a failure may look at it.
             QString value = "preset";
             const bool r = s.GetFieldValue(Query(store::kChannelTable, "\"类名\" = ?", "", {"甲"}),
                                            "ID", value);
             return Outcome{r, value.isEmpty()};
         }},
        {"GetRecords", "数据库读取", "读取失败",
         [](CAdoDatabase& s) {
             QStringList values{"preset"};
             const bool r = s.GetRecords(Query(store::kChannelTable), {"ID", "类名"}, values);
             return Outcome{r, values.isEmpty()};
         }},
        {"GetRecordCount", "数据库读取", "读取失败",
         [](CAdoDatabase& s) {
             // 7 is neither the reset value 0 nor the real count 2, so a stale value cannot pass
             // for either.
             int count = 7;
             const bool r = s.GetRecordCount(Query(store::kChannelTable), count);
             return Outcome{r, count == 0};
         }},
        {"SetFieldValue", "数据库写入", "写入失败",
         [](CAdoDatabase& s) {
             // Once this has succeeded no row is called 甲 any more, so a test should run an
             // operation to success only once per catalogue.
             return Outcome{s.SetFieldValue(Query(store::kChannelTable, "\"类名\" = ?", "", {"甲"}),
                                            "类名", "丙"),
                            true};
         }},
        {"SetFieldValues", "数据库写入", "写入失败",
         [](CAdoDatabase& s) {
             return Outcome{
                 s.SetFieldValues(Query(store::kChannelTable, "\"类名\" = ?", "", {"乙"}), {"类名"},
                                  {"丁"}),
                 true};
         }},
        {"AddRecord", "数据库插入", "插入失败",
         [](CAdoDatabase& s) {
             return Outcome{s.AddRecord(store::kChannelTable, {"类名"}, {"戊"}), true};
         }},
        {"DeleteRecords", "数据库删除", "删除失败",
         [](CAdoDatabase& s) {
             return Outcome{
                 s.DeleteRecords(Query(store::kChannelTable, "\"类名\" = ?", "", {"乙"})), true};
         }},
    };
    return operations;
}

// Ordered by ID so that lists taken before and after an operation can be compared directly. Rows()
// gives one entry per row, so its size also serves as the row count.
const char kAllChannels[] = R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")";

}  // namespace

TEST(StoreConnection, NotConnectedEveryOperationFailsSilentlyAndResetsItsOutput) {
    const std::vector<std::pair<const char*, std::function<void(CAdoDatabase&, TempCatalogue&)>>>
        states = {
            {"never opened", [](CAdoDatabase&, TempCatalogue&) {}},
            {"open failed",
             [](CAdoDatabase& s, TempCatalogue& c) {
                 // The name is registered but its file is away, so Open fails. The file is put
                 // back at once: a store that wrongly tried to connect later would then succeed
                 // and be caught by the check on Handle().
                 QFile::rename(c.Path(), c.Path() + ".away");
                 EXPECT_FALSE(s.Open());
                 QFile::rename(c.Path() + ".away", c.Path());
             }},
            {"closed",
             [](CAdoDatabase& s, TempCatalogue&) {
                 EXPECT_TRUE(s.Open());
                 s.Close();
             }},
        };
    for (const auto& [stateName, enter] : states) {
        for (const Operation& op : SevenOperations()) {
            SCOPED_TRACE(std::string(stateName) + " / " + op.name);
            TempCatalogue catalogue(kTwoChannels);
            RegisterDataSource(catalogue.Path(), SettingsFor(catalogue.DataSource()));
            CAdoDatabase store(SettingsFor(catalogue.DataSource()));
            enter(store, catalogue);
            // Taken after the state is entered, because "open failed" moves the file away for a
            // while; the recorder likewise starts here, so that it sees the operation alone.
            const QStringList before = catalogue.Rows(kAllChannels);
            MessageRecorder messages;

            const Outcome outcome = op.run(store);
            EXPECT_FALSE(outcome.result);
            EXPECT_TRUE(outcome.outputReset);
            EXPECT_EQ(messages.Count(), 0);
            EXPECT_FALSE(store.IsConnected());
            EXPECT_EQ(store.Handle(), nullptr);  // no attempt to connect
            EXPECT_EQ(catalogue.Rows(kAllChannels), before);
        }
    }
}

TEST(StoreConnection, DroppedConnectionIsReopenedByTheNextOperation) {
    for (const Operation& op : SevenOperations()) {
        SCOPED_TRACE(op.name);
        TempCatalogue catalogue(kTwoChannels);
        auto store = catalogue.OpenStore();
        // Unlike Close, this leaves the store willing to connect again: the handle is gone, yet
        // the next operation reopens the file by itself.
        store->DropConnection();
        ASSERT_EQ(store->Handle(), nullptr);
        MessageRecorder messages;

        EXPECT_TRUE(op.run(*store).result);
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_TRUE(store->IsConnected());
        EXPECT_NE(store->Handle(), nullptr);
        // The store's count is compared with the catalogue's own, since the operation may have
        // changed it: 3 rows after AddRecord, 1 after DeleteRecords, 2 after the others.
        int count = 0;
        EXPECT_TRUE(store->GetRecordCount(Query(store::kChannelTable), count));
        EXPECT_EQ(count, catalogue.Rows(kAllChannels).size());
    }
}

TEST(StoreConnection, FailedReconnectIsReportedOnceAndLeavesTheStoreNotConnected) {
    for (const Operation& op : SevenOperations()) {
        SCOPED_TRACE(op.name);
        TempCatalogue catalogue(kTwoChannels);
        auto store = catalogue.OpenStore();
        store->DropConnection();
        // Moved only after the drop, when the store has no handle on the file, so the reconnect is
        // the first step to miss it.
        ASSERT_TRUE(QFile::rename(catalogue.Path(), catalogue.Path() + ".away"));
        MessageRecorder messages;

        const Outcome outcome = op.run(*store);
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(outcome.outputReset);
        // Comparing the whole list checks the wording and the number together: for AddRecord it
        // must be the single entry 数据库插入|插入失败.
        EXPECT_EQ(messages.Texts(), QStringList{QString(op.title) + "|" + op.text});
        EXPECT_FALSE(store->IsConnected());
        EXPECT_FALSE(QFile::exists(catalogue.Path()));  // the reconnect made no file

        // From now on the store is silent until it is opened again.
        messages.Clear();
        // With the file back in place another reconnect would succeed, so the failure that follows
        // comes from the store's state and not from the file. An explicit Open ends that state.
        ASSERT_TRUE(QFile::rename(catalogue.Path() + ".away", catalogue.Path()));
        EXPECT_FALSE(op.run(*store).result);
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_TRUE(store->Open());
        EXPECT_TRUE(op.run(*store).result);
    }
}

TEST(StoreConnection, OpenRefusesFilesThatAreNoCatalogueAndLeavesThemAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;  // null: no file at all
    };
    const std::vector<Case> cases = {
        {"missing file", nullptr},
        {"text file", [](const QString& p) { MakeTextFile(p, "一级类,二级类\nnot a database\n"); }},
        {"empty file", [](const QString& p) { MakeTextFile(p, QByteArray()); }},
        {"SQLite file without the tables",
         [](const QString& p) { MakeSqliteFile(p, "CREATE TABLE notes (x TEXT);"); }},
        {"SQLite file in WAL mode without the tables",
         [](const QString& p) {
             // WAL mode is recorded in the file itself, so merely reading such a file can create
             // -wal and -shm files beside it. The folder listing below would show any that stayed
             // behind.
             MakeSqliteFile(p, "PRAGMA journal_mode = WAL; CREATE TABLE notes (x TEXT);");
         }},
        {"catalogue without the click count",
         [](const QString& p) {
             // All three tables exist and only 点击率 is lacking in 网址大全, so a check of table names
             // alone would let this file through.
             MakeSqliteFile(p,
                            "CREATE TABLE \"一级类\" (\"ID\" INTEGER PRIMARY KEY, \"类名\" TEXT);"
                            "CREATE TABLE \"二级类\" (\"ID\" INTEGER PRIMARY KEY, \"类名\" TEXT,"
                            " \"一级ID\" TEXT);"
                            "CREATE TABLE \"网址大全\" (\"一级ID\" TEXT, \"二级ID\" TEXT,"
                            " \"网站名称\" TEXT, \"网址\" TEXT);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Database";
        const QString path = folder + "/LinvexDB.mdb";
        QDir().mkpath(folder);
        // An empty std::function tests as false; calling it would throw.
        if (c.make) c.make(path);
        // Kept besides the bytes, which alone may not tell a missing file from an empty one.
        const bool existed = QFile::exists(path);
        const QByteArray bytes = FileBytes(path);
        const QStringList entries = FolderEntries(folder);
        // A name derived from the case keeps the registrations of the cases apart.
        const QString name = "VelqoraOpen" + QString::number(qHash(QString(c.name)));
        // Registering succeeds for the missing file too, so the refusal has to come from Open.
        ASSERT_TRUE(RegisterDataSource(path, SettingsFor(name)));
        MessageRecorder messages;

        CAdoDatabase store(SettingsFor(name));
        EXPECT_FALSE(store.Open());
        EXPECT_FALSE(store.IsConnected());
        EXPECT_EQ(store.Handle(), nullptr);
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_EQ(QFile::exists(path), existed);
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(FolderEntries(folder), entries);
    }
}

// Whatever name registers also connects: the connection string quotes what it would
// otherwise split or trim.
TEST(StoreConnection, EveryDataSourceNameThatRegistersAlsoOpens) {
    TempCatalogue catalogue(kTwoChannels);
    // Left unquoted, "Velqora;Extra=1" would read as the name Velqora followed by a separate key
    // Extra; the other names try outer blanks, both kinds of quote and bare separators.
    for (const QString& name :
         {QStringLiteral("Velqora;Extra=1"), QStringLiteral("  前后有空格 "),
          QStringLiteral("引\"号\"\""), QStringLiteral("单'引;号"), QStringLiteral("=;=")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(RegisterDataSource(catalogue.Path(), SettingsFor(name)));
        CAdoDatabase store(SettingsFor(name));
        ASSERT_TRUE(store.Open());
        EXPECT_EQ(store.DatabasePath(), catalogue.Path());
        QStringList names;
        EXPECT_TRUE(store.GetRecords(Query(store::kChannelTable), {"类名"}, names));
        EXPECT_EQ(names, (QStringList{"甲", "乙"}));
    }
}

TEST(StoreConnection, OpenWithoutRegistrationFails) {
    // This name must stay unregistered in every test, or Open would find a path for it.
    CAdoDatabase store(SettingsFor("VelqoraNeverRegistered"));
    EXPECT_FALSE(store.Open());
    EXPECT_FALSE(store.IsConnected());
}

TEST(StoreConnection, OpenWhileConnectedSwitchesToTheNewlyRegisteredFile) {
    TempCatalogue first(R"(INSERT INTO "一级类" ("类名") VALUES ('第一个');)");
    TempCatalogue second(R"(INSERT INTO "一级类" ("类名") VALUES ('第二个');)");
    const StoreSettings settings = SettingsFor("VelqoraSwitch");
    ASSERT_TRUE(RegisterDataSource(first.Path(), settings));
    CAdoDatabase store(settings);
    ASSERT_TRUE(store.Open());
    QStringList names;
    ASSERT_TRUE(store.GetRecords(Query(store::kChannelTable), {"类名"}, names));
    EXPECT_EQ(names, QStringList{"第一个"});

    // The same name now leads to the second file. Open has to read the registration again,
    // although the store already has a working connection.
    ASSERT_TRUE(RegisterDataSource(second.Path(), settings));
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(store.DatabasePath(), second.Path());
    ASSERT_TRUE(store.GetRecords(Query(store::kChannelTable), {"类名"}, names));
    EXPECT_EQ(names, QStringList{"第二个"});
    // A write shows which file the store really uses: the second gains a row and the first keeps
    // its single one.
    ASSERT_TRUE(store.AddRecord(store::kChannelTable, {"类名"}, {"新加"}));
    EXPECT_EQ(second.Rows(R"(SELECT "类名" FROM "一级类" ORDER BY "ID")"),
              (QStringList{"第二个", "新加"}));
    EXPECT_EQ(first.Rows(R"(SELECT "类名" FROM "一级类")"), QStringList{"第一个"});

    // A switch to a file that is gone leaves the store not connected, silently.
    ASSERT_TRUE(RegisterDataSource(second.AppDir() + "Database/missing.mdb", settings));
    MessageRecorder messages;
    EXPECT_FALSE(store.Open());
    EXPECT_FALSE(store.IsConnected());
    // names still holds 第二个 from the earlier read, so an empty list proves that the failed call
    // reset it and that the old connection no longer answers.
    EXPECT_FALSE(store.GetRecords(Query(store::kChannelTable), {"类名"}, names));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(messages.Count(), 0);
}

TEST(StoreConnection, RegistrationPointsTheDataSourceAtTheCurrentPathAndNeverHoldsThePassword) {
    const QString name = "VelqoraRegister";
    const QString password = "s3cret-口令";
    const StoreSettings settings{name, "某用户", password};
    {
        // A password left in the registration by some earlier program goes.
        QSettings s = settings::Open();
        // Planting the key first makes the check below prove its removal and not just its absence.
        // Leaving the block destroys the QSettings object, which writes out pending changes before
        // the registration runs.
        s.setValue("DataSources/" + name + "/PWD", password);
    }
    // Neither path needs to exist, as registering only records it; the second call must replace
    // the first path and add no further entry.
    ASSERT_TRUE(RegisterDataSource("/old/place/Database/LinvexDB.mdb", settings));
    ASSERT_TRUE(RegisterDataSource("/new/place/Database/LinvexDB.mdb", settings));
    EXPECT_EQ(DataSourcePath(name), "/new/place/Database/LinvexDB.mdb");

    QSettings s = settings::Open();
    s.beginGroup("DataSources/" + name);
    QStringList pairs;
    // Every key of the group is collected, so the comparison with five pairs also fails on an
    // unexpected extra key. Sorting makes it independent of the storage order.
    for (const QString& key : s.allKeys()) pairs.append(key + "=" + s.value(key).toString());
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{"DBQ=/new/place/Database/LinvexDB.mdb", "DSN=VelqoraRegister",
                                  "FIL=MS Access", "Tessaly=Velqora", "UID=某用户"}));
    s.endGroup();
    // Searches the values as well, in case the password were to appear under another key.
    EXPECT_FALSE(pairs.join('\n').contains(password));
    EXPECT_FALSE(RegisterDataSource("/any/path", StoreSettings{QString(), "KORVANT", QString()}));
}

TEST(StoreConnection, SettingsDefaultToVelqoraKorvantAndAnEmptyPassword) {
    QSettings s = settings::Open();
    // Removes the whole group, so that Load finds no stored value and has to fall back on its
    // defaults.
    s.remove("Store");
    s.sync();
    StoreSettings loaded = StoreSettings::Load();
    EXPECT_EQ(loaded.dataSource, "Velqora");
    EXPECT_EQ(loaded.userId, "KORVANT");
    // Qt treats a null and an empty QString as equal, so either passes.
    EXPECT_EQ(loaded.password, QString());

    s.setValue(settings::kDataSourceKey, "另一个");
    s.setValue(settings::kUserIdKey, "用户");
    s.setValue(settings::kPasswordKey, "口令");
    s.sync();
    loaded = StoreSettings::Load();
    EXPECT_EQ(loaded.dataSource, "另一个");
    EXPECT_EQ(loaded.userId, "用户");
    EXPECT_EQ(loaded.password, "口令");
    // Puts the defaults back for whatever loads the settings next. The checks above are EXPECTs,
    // which do not leave the test, so this line is reached even when one of them fails.
    s.remove("Store");
}
