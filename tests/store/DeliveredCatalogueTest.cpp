// The catalogue file that the build delivers beside the program, and the tool that makes it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/StoreNames.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace {

// Checks the delivered catalogue file and the linvex_mkdb tool that makes such files. Tables,
// columns and marks are read straight from the file over a read-only SQLite connection, while the
// contents are read through the store from a copy and compared with a catalogue built afresh from
// the starter SQL. The tool runs as a separate process and is judged by its exit code, the bytes
// of the target and the folder listing.
const QString kDelivered = QStringLiteral(LINVEX_BIN_DIR "/Database/LinvexDB.mdb");

// Gives one string per row with the columns joined by '|'. A file that does not open or a
// statement that does not compile yields an empty list and no failure of its own, so callers
// should compare with a list that is not empty.
QStringList ReadOnlyRows(const QString& path, const QString& sql) {
    QStringList rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and is not made as an empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList columns;
                // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty
                // text.
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    columns.append(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
                rows.append(columns.join('|'));
            }
        }
        // Does nothing for the null statement left by a failed prepare.
        sqlite3_finalize(stmt);
    }
    // Needed even when opening failed, since SQLite usually hands out a handle in that case too.
    sqlite3_close_v2(db);
    return rows;
}

// Everything the program reads, through the store: channels, the sections of each channel
// and the sites of each section, most clicked first.
QStringList CatalogueThroughStore(CAdoDatabase& store) {
    QStringList all;
    QStringList channels;
    EXPECT_TRUE(store.GetRecords(Query(store::kChannelTable), {"ID", "类名"}, channels));
    // GetRecords returns the fields of all rows in one flat list, here ID, name, ID, name, so the
    // loop steps by 2 and channels[c + 1] is the name belonging to channels[c].
    for (qsizetype c = 0; c + 1 < channels.size(); c += 2) {
        all.append("频道 " + channels[c] + " " + channels[c + 1]);
        QStringList sections;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(
            store.GetRecords(Query(store::kSectionTable, "\"一级ID\" = ?", "", {channels[c]}),
                             {"ID", "类名"}, sections));
        for (qsizetype s = 0; s + 1 < sections.size(); s += 2) {
            all.append("栏目 " + sections[s] + " " + sections[s + 1]);
            QStringList sites;
            EXPECT_TRUE(
                store.GetRecords(Query(store::kSiteTable, "\"一级ID\" = ? AND \"二级ID\" = ?",
                                       "\"点击率\" DESC", {channels[c], sections[s]}),
                                 {"网站名称", "网址", "点击率"}, sites));
            // Sites go in as three bare strings each; only channel and section lines carry a
            // prefix, by which the test counts them.
            all.append(sites);
        }
    }
    return all;
}

// Returns the tool's exit code, or -1 if it did not start, crashed or ran longer than 30 seconds.
// That keeps such failures apart from the expected codes 0 and 1.
int RunMkdb(const QStringList& arguments) {
    QProcess mkdb;
    mkdb.start(QStringLiteral(LINVEX_TOOLS_DIR "/linvex_mkdb"), arguments);
    if (!mkdb.waitForFinished(30000)) return -1;
    return mkdb.exitStatus() == QProcess::NormalExit ? mkdb.exitCode() : -1;
}

}  // namespace

TEST(StoreDeliveredCatalogue, HasExactlyTheThreeTablesWithTheirColumnsAndItsMarks) {
    ASSERT_TRUE(QFile::exists(kDelivered)) << kDelivered.toStdString();
    // SQLite creates sqlite_sequence itself for tables with AUTOINCREMENT, so it is left out of
    // the list.
    EXPECT_EQ(ReadOnlyRows(kDelivered,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                           "'sqlite_sequence' ORDER BY name"),
              (QStringList{"一级类", "二级类", "网址大全"}));
    struct Table {
        const char* name;
        QStringList columns;  // name|type|primary key position
    };
    // The last part is 0 for a column outside the primary key. 网址大全 has no key column of its own,
    // which is why only two tables use AUTOINCREMENT.
    const Table tables[] = {
        {"一级类", {"ID|INTEGER|1", "类名|TEXT|0"}},
        {"二级类", {"ID|INTEGER|1", "类名|TEXT|0", "一级ID|TEXT|0"}},
        {"网址大全",
         {"一级ID|TEXT|0", "二级ID|TEXT|0", "网站名称|TEXT|0", "网址|TEXT|0", "点击率|INTEGER|0"}},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(ReadOnlyRows(kDelivered, QString("SELECT name, type, pk FROM "
                                                   "pragma_table_info('%1') ORDER BY cid")
                                               .arg(table.name)),
                  table.columns);
    }
    // IDs are never given twice.
    EXPECT_EQ(ReadOnlyRows(kDelivered,
                           "SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                           "'%AUTOINCREMENT%'"),
              QStringList{"2"});
    EXPECT_EQ(ReadOnlyRows(kDelivered, "PRAGMA application_id"),
              QStringList{QString::number(store::kApplicationId)});
    // Pins the number itself: if the constant and the schema changed together, the check above
    // would still pass, but the store would refuse files carrying the earlier mark.
    EXPECT_EQ(store::kApplicationId, 0x4C4E5658);
    EXPECT_EQ(ReadOnlyRows(kDelivered, "PRAGMA user_version"), QStringList{"1"});
    EXPECT_EQ(ReadOnlyRows(kDelivered, "PRAGMA integrity_check"), QStringList{"ok"});
}

TEST(StoreDeliveredCatalogue, HoldsTheStarterCatalogueAndLoadsThroughTheStore) {
    ASSERT_TRUE(QFile::exists(kDelivered));
    // A copy, so that the delivered file itself is never opened for writing by a test.
    QTemporaryDir dir;
    const QString copy = dir.path() + "/Database/LinvexDB.mdb";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/Database"));
    ASSERT_TRUE(QFile::copy(kDelivered, copy));
    const StoreSettings settings{"VelqoraDelivered", "KORVANT", QString()};
    ASSERT_TRUE(RegisterDataSource(copy, settings));
    CAdoDatabase delivered(settings);
    ASSERT_TRUE(delivered.Open());

    // Both sides are read by the same function, so the comparison covers IDs, order and clicks
    // alike.
    TempCatalogue fresh(StarterSql());
    auto expected = fresh.OpenStore();
    const QStringList loaded = CatalogueThroughStore(delivered);
    EXPECT_EQ(loaded, CatalogueThroughStore(*expected));
    // Fixed counts are needed besides the comparison, which would also hold if both catalogues
    // were empty.
    EXPECT_EQ(loaded.filter(QRegularExpression("^频道 ")).size(), 4);
    EXPECT_EQ(loaded.filter(QRegularExpression("^栏目 ")).size(), 12);
    // The first section, most clicked first.
    EXPECT_EQ(loaded.mid(0, 5), (QStringList{"频道 1 综合门户", "栏目 1 门户网站", "新浪",
                                             "https://www.sina.com.cn/", "12"}));
}

TEST(StoreDeliveredCatalogue, MakingToolNeverOverwritesAnExistingFile) {
    const QString schema = QStringLiteral(LINVEX_SCHEMA_FILE);
    const QString starter = QStringLiteral(LINVEX_STARTER_FILE);
    struct Case {
        const char* name;
        bool keep;
        const char* existing;  // null: an existing catalogue with the user's own data
        int exitCode;
    };
    // With --keep an existing file counts as success whatever it contains, even plain text;
    // without it the same situation is an error. The file must stay untouched either way.
    const Case cases[] = {
        {"the user's catalogue, --keep", true, nullptr, 0},
        {"a text file, --keep", true, "not a catalogue\n", 0},
        {"the user's catalogue, without --keep", false, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue(R"(INSERT INTO "一级类" ("类名") VALUES ('我的频道');)");
        // The block closes the file at its end, so the text is written out before the bytes are
        // read and the tool starts.
        if (c.existing) {
            QFile file(catalogue.Path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.existing);
        }
        const QByteArray before = FileBytes(catalogue.Path());
        QStringList arguments{catalogue.Path(), schema, starter};
        if (c.keep) arguments.prepend("--keep");
        EXPECT_EQ(RunMkdb(arguments), c.exitCode);
        EXPECT_EQ(FileBytes(catalogue.Path()), before);
        // The listing would show a temporary file or a backup left beside the target.
        EXPECT_EQ(QDir(catalogue.AppDir() + "Database").entryList(QDir::Files),
                  QStringList{"LinvexDB.mdb"});
    }

    // Where there is no file, it makes the catalogue.
    QTemporaryDir dir;
    const QString target = dir.path() + "/Database/LinvexDB.mdb";
    // The Database folder does not exist yet either, so the tool has to create it along with the
    // file.
    EXPECT_EQ(RunMkdb({"--keep", target, schema, starter}), 0);
    EXPECT_EQ(ReadOnlyRows(target, "SELECT count(*) FROM \"网址大全\""), QStringList{"51"});
    EXPECT_EQ(ReadOnlyRows(target, "PRAGMA application_id"),
              QStringList{QString::number(store::kApplicationId)});
    EXPECT_EQ(QDir(dir.path() + "/Database").entryList(QDir::Files), QStringList{"LinvexDB.mdb"});
}
