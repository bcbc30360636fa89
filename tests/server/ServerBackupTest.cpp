// Backup of a server catalogue to a local file and restore of a file onto the server.
#include <QFile>

#include "store/Catalogue.h"
#include "store/CatalogueBackup.h"
#include "tests/server/EngineFixture.h"

namespace {

// IDs with gaps, one count that is NULL and one name that is NULL: the backup has to carry them
// over as they are, not as 0 or an empty text.
const char kServerRows[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (2, '新闻'), (5, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (3, '综合', '5'), (4, '要闻', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('5', '3', '中', 'http://b/', 7),
    ('2', '4', '空', 'http://null/', NULL),
    ('2', '4', NULL, 'http://unnamed/', 1);
)";

// A file as a user's catalogue may be: counts written as text by the record operations.
const char kFileRows[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '工具'), (9, '娱乐');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (6, '下载', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '6', '甲', 'http://a/', 12),
    ('1', '6', '乙', 'http://c/', ' '),
    ('1', '6', '丙', 'http://d/', '15abc');
)";

// The fixed orders let the rows of two catalogues be compared as plain lists, whatever order each
// engine would return them in.
const char kChannels[] = R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")";
const char kSections[] = R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")";
const char kSites[] =
    R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY "网址")";

}  // namespace

TEST(ServerBackup, ABackupIsACatalogueFileOfTheServersRows) {
    EngineCatalogue server(Place::Server, kServerRows);
    auto store = server.OpenStore();
    QTemporaryDir folder;
    const QString target = folder.filePath("备份.mdb");
    // A server store has no database file, so the path given for one must stay unused: the folder
    // listing below expects the target alone.
    ASSERT_EQ(BackupCatalogue(store.get(), folder.filePath("unused.mdb"), target).Code(),
              CatalogueStatus::Ok);
    EXPECT_EQ(CheckCatalogueFile(target).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"备份.mdb"}));

    // The backup takes the place of a temporary catalogue's file so that its Rows can read it. The
    // old file goes first because QFile::copy does not overwrite.
    TempCatalogue copy;
    QFile::remove(copy.Path());
    ASSERT_TRUE(QFile::copy(target, copy.Path()));
    for (const char* sql : {kChannels, kSections, kSites})
        EXPECT_EQ(copy.Rows(sql), server.Rows(sql)) << sql;
}

TEST(ServerBackup, ARestoreReplacesTheServersRowsAndIdsGoOnAfterTheHighest) {
    EngineCatalogue server(Place::Server, kServerRows);
    auto store = server.OpenStore();
    // Of the three counts 12 stays 12, a blank becomes 0 and '15abc' becomes 15, its leading
    // digits. The server's column holds integers, so the texts cannot go over as they are.
    TempCatalogue file(kFileRows);
    MessageRecorder messages;
    ASSERT_EQ(RestoreCatalogue(store.get(), QString(), file.Path()).Code(), CatalogueStatus::Ok);
    EXPECT_EQ(server.Rows(kChannels), file.Rows(kChannels));
    EXPECT_EQ(server.Rows(kSections), file.Rows(kSections));
    // A count kept as text is read as the program reads a count.
    EXPECT_EQ(server.Rows(kSites),
              QStringList({"1|6|甲|http://a/|12", "1|6|乙|http://c/|0", "1|6|丙|http://d/|15"}));
    // The store is opened before the next write, so the test does not depend on the state the
    // restore leaves it in.
    ASSERT_TRUE(store->Open());
    qint64 id = 0;
    ASSERT_TRUE(Catalogue(store.get()).AddChannel("新", id));
    // The file's highest channel is 9. The server's own highest was 5, so a numbering that had not
    // followed the restore would not give 10.
    EXPECT_EQ(id, 10);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(ServerBackup, ARefusedFileLeavesTheServerAsItWas) {
    EngineCatalogue server(Place::Server, kServerRows);
    auto store = server.OpenStore();
    // One snapshot serves all three refusals: none of them may have changed anything by the end.
    const QByteArray before = server.Snapshot();
    QTemporaryDir folder;
    const QString text = folder.filePath("notes.mdb");
    {
        // The block closes the file, which puts the text on disk before the restore looks at it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("一级类,二级类\n");
    }
    // A real SQLite database marked with another application's number, so it is refused as
    // Foreign, where the text file is no database at all.
    TempCatalogue foreign("PRAGMA application_id = 42");
    EXPECT_EQ(RestoreCatalogue(store.get(), QString(), text).Code(), CatalogueStatus::NotDatabase);
    EXPECT_EQ(RestoreCatalogue(store.get(), QString(), foreign.Path()).Code(),
              CatalogueStatus::Foreign);
    EXPECT_EQ(RestoreCatalogue(store.get(), QString(), folder.filePath("none.mdb")).Code(),
              CatalogueStatus::Missing);
    EXPECT_EQ(server.Snapshot(), before);
}
