/*
 * Runs RestoreDatabase from the path dialog to the reopened store and judges it by the messages
 * shown, the bytes on disk and the rows read back. The fixture holds a live catalogue with its
 * store, a saved catalogue to restore from and a scratch folder for made-up files. An answer for
 * the dialog has to be queued before Restore is called, because the dialog runs inside that call.
 * Successful restores must show the saved rows through the same store object, while refused ones
 * must leave the catalogue and the chosen file byte for byte as they were.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "store/CatalogueBackup.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace {

using namespace maint;

// The text only inserts, so it relies on TempCatalogue having made the tables first. The '1'
// values point at the channel and the column inserted just before, each the first row of its
// table.
const char kSavedData[] =
    "INSERT INTO \"一级类\" (\"类名\") VALUES ('恢复的频道');"
    "INSERT INTO \"二级类\" (\"类名\", \"一级ID\") VALUES ('恢复的栏目', '1');"
    "INSERT INTO \"网址大全\" VALUES ('1', '1', '恢复的网站', 'http://saved.example', 3);";

// Base of the restore tests. They look at messages and files instead of the result of
// RestoreDatabase, which Restore drops.
class RestoreTest : public MaintenanceTest {
protected:
    // Takes the store as an argument so that a test can restore into one of its own, as the failed
    // reopen does with its separate data source.
    void Restore(CAdoDatabase* store) { RestoreDatabase(&m_frame, m_catalogue.AppDir(), store); }
    void Restore() { Restore(m_store.get()); }
    QString DatabaseFolder() const { return m_catalogue.AppDir() + QStringLiteral("Database"); }
    // Nothing but the catalogue in its folder: no copy, no journal left behind.
    void ExpectOnlyTheCatalogue() const {
        EXPECT_EQ(OtherFiles(DatabaseFolder(), {"LinvexDB.mdb"}), QStringList());
    }

    // The order of these members matters: the store is opened from the catalogue, so it must be
    // declared after it, and as members are destroyed in reverse, the store goes before the
    // catalogue it reads.
    TempCatalogue m_catalogue{StarterSql()};
    std::unique_ptr<CAdoDatabase> m_store = m_catalogue.OpenStore();
    TempCatalogue m_saved{QString::fromUtf8(kSavedData)};
    QTemporaryDir m_files;
};

// The parameter says whether the store is open when the restore starts: true leaves it as the
// fixture opened it, false closes it first. Either way the restore must end with a connected
// store.
class RestoreIntoStoreTest : public RestoreTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) m_store->Close();  // e.g. the catalogue could not be opened at start
    }
};

TEST_P(RestoreIntoStoreTest, ReplacesTheCatalogueAndTheStoreReadsItAtOnce) {
    const QStringList saved = AllSites(m_saved.Path());
    // Taken before the restore, to show afterwards that the chosen file was only read.
    const QByteArray savedBytes = FileBytes(m_saved.Path());
    // The blanks before the path and the blank and tab after it must be dropped by the restore;
    // kept, they would name a file that does not exist.
    TypeRestorePath(QStringLiteral("  ") + m_saved.Path() + QStringLiteral(" \t"));
    Restore();
    EXPECT_EQ(m_messages.Count(), 0) << m_messages.Texts().join("\n").toStdString();
    EXPECT_TRUE(m_store->IsConnected());
    EXPECT_EQ(ChannelNames(m_store.get()), QStringList{"恢复的频道"});
    EXPECT_EQ(AllSites(m_catalogue.Path()), saved);
    EXPECT_EQ(IntegrityOf(m_catalogue.Path()), QStringLiteral("ok"));
    EXPECT_EQ(FileBytes(m_saved.Path()), savedBytes);
    ExpectOnlyTheCatalogue();
    // The restored catalogue takes changes like the old one.
    EXPECT_TRUE(m_store->AddRecord(store::kChannelTable, {"类名"}, {"之后加的"}));
    EXPECT_EQ(ChannelNames(m_store.get()), (QStringList{"恢复的频道", "之后加的"}));
}

TEST_P(RestoreIntoStoreTest, AJournalACrashLeftIsNeverReplayedOntoTheRestoredFile) {
    const QStringList saved = AllSites(m_saved.Path());
    // The journal belongs to the old catalogue but is found by file name. If it still lay there
    // once the new file was in place, SQLite would roll old pages back into the restored data at
    // the next open. So it has to be there before Restore runs and gone afterwards.
    LeaveHotJournal(m_catalogue.Path());
    TypeRestorePath(m_saved.Path());
    Restore();
    EXPECT_EQ(m_messages.Count(), 0) << m_messages.Texts().join("\n").toStdString();
    EXPECT_FALSE(HasHotJournal(m_catalogue.Path()));
    EXPECT_EQ(IntegrityOf(m_catalogue.Path()), QStringLiteral("ok"));
    EXPECT_EQ(AllSites(m_catalogue.Path()), saved);
    EXPECT_EQ(ChannelNames(m_store.get()), QStringList{"恢复的频道"});
    ExpectOnlyTheCatalogue();
    // A new connection, as at the next start, finds the restored catalogue as well.
    auto later = StoreOn(m_catalogue.Path(), QStringLiteral("MaintRestoreLater"));
    EXPECT_EQ(ChannelNames(later.get()), QStringList{"恢复的频道"});
}

// Bool() gives false and true, so both tests above run once with a closed store and once with an
// open one.
INSTANTIATE_TEST_SUITE_P(StoreOpenOrClosed, RestoreIntoStoreTest, testing::Bool());

TEST_F(RestoreTest, CancelOrTheDatabaseFileItselfDoNothing) {
    const QByteArray before = FileBytes(m_catalogue.Path());
    PushModalDriver([](CDialog& dialog) { dialog.PressButton(IDCANCEL); });
    Restore();
    PushModalDriver([](CDialog& dialog) { dialog.close(); });  // the close box
    Restore();
    Restore();  // no driver: the dialog is cancelled at once
    // The catalogue's own path, once trimmed, counts as nothing to do and shows no message. The
    // same file spelled with "/./" is refused with a message instead; the table of refusals below
    // covers that.
    TypeRestorePath(QStringLiteral(" ") + m_catalogue.Path() + QStringLiteral(" "));
    Restore();
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    // The starter data has four channels and the saved catalogue one, so the count also tells
    // which of them the store is reading.
    EXPECT_EQ(ChannelNames(m_store.get()).size(), 4);
}

TEST_F(RestoreTest, APathDifferingOnlyInLetterCaseIsAnotherFile) {
    // Needs a file system that tells letter case apart: "database" becomes a second folder beside
    // "Database". Where the two are one folder, the copy below fails, because QFile::copy does not
    // overwrite an existing file.
    const QString other = m_catalogue.AppDir() + QStringLiteral("database/LinvexDB.mdb");
    ASSERT_TRUE(QDir().mkpath(m_catalogue.AppDir() + QStringLiteral("database")));
    ASSERT_TRUE(QFile::copy(m_saved.Path(), other));
    TypeRestorePath(other);
    Restore();
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(ChannelNames(m_store.get()), QStringList{"恢复的频道"});
}

TEST_F(RestoreTest, AFileThatIsNoCatalogueOfOursIsRefusedAndNothingChanges) {
    const QString folder = m_files.path() + QLatin1Char('/');
    const QByteArray savedBytes = FileBytes(m_saved.Path());
    // Builds a full catalogue, applies the extra SQL and keeps only a copy of the file in the
    // scratch folder; the copy is made before the TempCatalogue is deleted. It uses EXPECT because
    // the ASSERT macros return without a value, which a lambda returning a path cannot do.
    auto catalogueWith = [&](const char* name, const QString& sql) {
        TempCatalogue* made = new TempCatalogue(sql);
        const QString path = folder + QLatin1String(name);
        EXPECT_TRUE(QFile::copy(made->Path(), path));
        delete made;
        return path;
    };
    auto fileWith = [&](const char* name, const QByteArray& bytes) {
        WriteBytes(folder + QLatin1String(name), bytes);
        return folder + QLatin1String(name);
    };

    // Another program's database: an SQLite file without our mark.
    const QString foreign = folder + QStringLiteral("foreign.mdb");
    {
        sqlite3* db = nullptr;
        sqlite3_open(foreign.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('x');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // A catalogue with one page of its site table overwritten.
    QByteArray damaged = savedBytes;
    // Page size and root page are read from the file itself, so the damage lands on the site table
    // whatever the layout.
    const int pageSize = RowsOf(m_saved.Path(), "PRAGMA page_size").value(0).toInt();
    const int root =
        RowsOf(m_saved.Path(), "SELECT rootpage FROM sqlite_master WHERE name = '网址大全'")
            .value(0)
            .toInt();
    ASSERT_GT(pageSize, 0);
    // Page 1 holds the file header and the schema. A root above 1 leaves both intact, so the file
    // still passes as a catalogue and is refused for its damage, not for its header.
    ASSERT_GT(root, 1);
    // SQLite numbers pages from 1, so page root starts at (root - 1) * pageSize: with 4096-byte
    // pages and root 5, bytes 16384 to 20479 are overwritten. Writing to damaged detaches it from
    // savedBytes, which the truncated cases below still need whole.
    for (int i = 0; i < pageSize; ++i) damaged[(root - 1) * pageSize + i] = char(0x5a ^ i);
    // A copy of the saved catalogue cut off by a crash in the middle of a change.
    const QString halfWritten = catalogueWith("half.mdb", QString::fromUtf8(kSavedData));
    LeaveHotJournal(halfWritten);
    // An index that lost track of its table: quick_check passes it, integrity_check does not.
    const QString staleIndex = catalogueWith("index.mdb", QString::fromUtf8(kSavedData));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(staleIndex.toUtf8().constData(), &db), SQLITE_OK);
        // Defensive mode forbids writing to sqlite_master even with writable_schema on, so it is
        // switched off for this connection.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        // Only the stored definition changes; the entries already in the index stay as they were
        // built, so they no longer agree with the column the definition now names.
        EXPECT_EQ(sqlite3_exec(db,
                               "PRAGMA writable_schema = ON;"
                               "UPDATE sqlite_master SET sql = 'CREATE INDEX \"网址大全_网址\" "
                               "ON \"网址大全\" (\"网站名称\")' WHERE name = '网址大全_网址';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // These two checks test the made-up file, not the restore: they prove that only the full
    // integrity check can tell it from a sound catalogue.
    EXPECT_EQ(RowsOf(staleIndex, "PRAGMA quick_check"), QStringList{"ok"});
    EXPECT_NE(RowsOf(staleIndex, "PRAGMA integrity_check"), QStringList{"ok"});
    const QString unreadable = folder + QStringLiteral("unreadable.mdb");
    // Reading fails for every user, root included.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("folder.mdb")));

    // The name only labels failures. The reason is a fragment that must occur in the message after
    // its fixed opening, so the wording around it may change.
    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    // The files are made while this table is being initialised, so they all exist before the loop
    // starts. The header-only case keeps 100 bytes, exactly the length of an SQLite header. The
    // missing-column case drops two indexes first, because SQLite refuses to drop a column that an
    // index still uses.
    const Case cases[] = {
        {"a text file", fileWith("a.mdb.txt", "网址\n"), "不是数据库文件"},
        {"an empty file", fileWith("empty.mdb", QByteArray()), "不是数据库文件"},
        {"a truncated copy", fileWith("cut.mdb", savedBytes.left(savedBytes.size() / 2)),
         "不是数据库文件"},
        {"a header only", fileWith("header.mdb", savedBytes.left(100)), "不是数据库文件"},
        {"another program's database", foreign, "其他程序的数据库"},
        {"our tables without our mark",
         catalogueWith("unmarked.mdb", QStringLiteral("PRAGMA application_id = 0")),
         "其他程序的数据库"},
        {"a newer layout",
         catalogueWith("newer.mdb",
                       QStringLiteral("PRAGMA user_version = %1").arg(store::kUserVersion + 1)),
         "更新版本"},
        {"a missing column",
         catalogueWith("column.mdb",
                       QStringLiteral("DROP INDEX \"网址大全_分类\";"
                                      "DROP INDEX \"网址大全_点击率\";"
                                      "ALTER TABLE \"网址大全\" DROP COLUMN \"点击率\"")),
         "缺少本程序数据库的表或字段"},
        {"a view in place of a table",
         catalogueWith("view.mdb",
                       QStringLiteral("ALTER TABLE \"一级类\" RENAME TO \"旧\";"
                                      "CREATE VIEW \"一级类\" AS SELECT * FROM \"旧\"")),
         "缺少本程序数据库的表或字段"},
        {"a damaged catalogue", fileWith("damaged.mdb", damaged), "已损坏"},
        {"an index that does not match its table", staleIndex, "已损坏"},
        {"a layout number below zero",
         catalogueWith("negative.mdb", QStringLiteral("PRAGMA user_version = -1")), "版本号无效"},
        {"a site table without rowid",
         catalogueWith("norowid.mdb",
                       QStringLiteral("DROP TABLE \"网址大全\";"
                                      "CREATE TABLE \"网址大全\" (\"一级ID\" TEXT, \"二级ID\" TEXT,"
                                      " \"网站名称\" TEXT, \"网址\" TEXT PRIMARY KEY,"
                                      " \"点击率\" INTEGER) WITHOUT ROWID")),
         "本程序无法使用"},
        {"an ID that is not the rowid",
         catalogueWith("textid.mdb",
                       QStringLiteral("DROP TABLE \"一级类\";"
                                      "CREATE TABLE \"一级类\" (\"ID\" TEXT PRIMARY KEY,"
                                      " \"类名\" TEXT)")),
         "本程序无法使用"},
        {"a copy left in the middle of a change", halfWritten, "上次修改未正常结束"},
        {"a folder", folder + QStringLiteral("folder.mdb"), "不是一个文件"},
        {"an unreadable file", unreadable, "无法读取"},
        // Typed by hand, naming nothing; differs from the catalogue only in letter case.
        {"no file", m_catalogue.AppDir() + QStringLiteral("database/LinvexDB.mdb"), "找不到文件"},
        {"the catalogue under another name", DatabaseFolder() + QStringLiteral("/./LinvexDB.mdb"),
         "就是当前的数据库文件"},
    };

    // One snapshot serves all cases: the catalogue is not rebuilt between them, so a change made
    // by any refusal shows up in that round's comparison.
    const QByteArray before = FileBytes(m_catalogue.Path());
    const QStringList channels = ChannelNames(m_store.get());
    for (const Case& c : cases) {
        const QByteArray candidate = FileBytes(c.path);
        // Cleared in each round, so that the count of one below belongs to this case alone.
        m_messages.Clear();
        TypeRestorePath(c.path);
        Restore();
        ASSERT_EQ(m_messages.Count(), 1)
            << c.name << ": " << m_messages.Texts().join("\n").toStdString();
        const MessageRecord& message = m_messages.Messages()[0];
        EXPECT_EQ(message.owner, &m_frame) << c.name;
        EXPECT_EQ(message.title, QStringLiteral("数据库恢复")) << c.name;
        EXPECT_EQ(message.buttons, MB_OK) << c.name;
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("恢复失败：")) &&
                    message.text.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << message.text.toStdString();
        EXPECT_EQ(FileBytes(m_catalogue.Path()), before) << c.name;
        EXPECT_EQ(FileBytes(c.path), candidate) << c.name;
        EXPECT_EQ(ChannelNames(m_store.get()), channels) << c.name;
        ExpectOnlyTheCatalogue();
    }
    EXPECT_TRUE(HasHotJournal(halfWritten));  // the chosen file's journal was never replayed
    // The counterpart to the refusals: the unaltered file from which the cut and damaged copies
    // were made passes the check, so it is the alterations that get them refused.
    EXPECT_EQ(CheckCatalogueFile(m_saved.Path()).Code(), CatalogueStatus::Ok);
}

// A big file is judged by its header before anything of it is copied: refused at once, with
// nothing staged beside the catalogue.
TEST_F(RestoreTest, ABigFileThatIsNoCatalogueIsRefusedByItsHeader) {
    // The cast comes before the shift: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
    const qint64 big = qint64(2) << 30;
    const QString zeros = m_files.filePath(QStringLiteral("zeros.mdb"));
    const QString padded = m_files.filePath(QStringLiteral("padded.mdb"));
    {
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(big));  // sparse
    }
    ASSERT_TRUE(QFile::copy(m_saved.Path(), padded));
    {
        QFile file(padded);
        // Unlike the file of zeros, this one begins with the bytes of a genuine catalogue; only
        // its length, stretched to 2 GiB, is wrong for what the header describes.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(big));
    }
    const QByteArray before = FileBytes(m_catalogue.Path());
    for (const QString& path : {zeros, padded}) {
        m_messages.Clear();
        TypeRestorePath(path);
        QElapsedTimer timer;
        // Started after the files are made and the path is queued, so the limit of two seconds
        // covers the restore alone.
        timer.start();
        Restore();
        EXPECT_LT(timer.elapsed(), 2000) << path.toStdString();
        ASSERT_EQ(m_messages.Count(), 1);
        EXPECT_TRUE(m_messages.Messages()[0].text.contains(QStringLiteral("不是数据库文件")))
            << m_messages.Messages()[0].text.toStdString();
        EXPECT_EQ(QFileInfo(path).size(), big);
        ExpectOnlyTheCatalogue();
    }
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

TEST_F(RestoreTest, AFailedReopenAsksTheUserToStartAgain) {
    // The data source stops pointing at the catalogue: the re-open after the copy fails.
    const StoreSettings settings{QStringLiteral("MaintRelogin"), QStringLiteral("KORVANT"),
                                 QString()};
    // A store with a data source of its own, so that redirecting it below leaves the fixture's
    // store alone.
    auto store = StoreOn(m_catalogue.Path(), settings.dataSource);
    ASSERT_TRUE(store->IsConnected());
    // Done only after the store has connected. The open connection is not affected; the new path
    // counts when the restore opens the store again, and no file was ever made there.
    RegisterDataSource(m_files.filePath(QStringLiteral("gone.mdb")), settings);

    TypeRestorePath(m_saved.Path());
    Restore(store.get());
    ASSERT_EQ(m_messages.Count(), 1);
    // Texts() joins title and text with a bar, so one comparison covers both.
    EXPECT_EQ(m_messages.Texts()[0], QStringLiteral("数据库恢复|请退出重新登录!"));
    EXPECT_EQ(m_messages.Messages()[0].owner, &m_frame);
    EXPECT_EQ(m_messages.Messages()[0].buttons, MB_OK);
    // The copy itself succeeded: the file already holds the saved sites, and only the connection
    // is missing.
    EXPECT_EQ(AllSites(m_catalogue.Path()), AllSites(m_saved.Path()));
}

TEST_F(RestoreTest, ACopyThatCannotBePutInPlaceIsReportedBeforeTheReopen) {
    m_store->Close();
    // Without its folder the catalogue cannot be replaced, and there is no file left to reopen
    // either. That is why two messages follow, the failed replacement first and the request to
    // start again second.
    ASSERT_TRUE(QDir(DatabaseFolder()).removeRecursively());
    TypeRestorePath(m_saved.Path());
    Restore();
    const QStringList texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 2) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("数据库恢复|恢复失败：无法替换数据库文件")));
    EXPECT_EQ(texts[1], QStringLiteral("数据库恢复|请退出重新登录!"));
}

}  // namespace
