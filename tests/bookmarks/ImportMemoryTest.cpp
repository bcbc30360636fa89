// A second import of a source respects what the user did with what the first brought in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bookmarks/CatalogueImport.h"
#include "bookmarks/ImportMemory.h"
#include "tests/bookmarks/CatalogueFixture.h"

using namespace bookmarks;

namespace {

// Gives 0 when stat fails, so a missing file cannot pass for one with the expected mode. The mask
// drops the file type and keeps the permission bits with setuid, setgid and sticky.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Starts each test with no import memory and a source of four links in two folders.
class ImportMemoryTest : public CatalogueTest {
protected:
    ImportMemoryTest() {
        // The memory is a file outside the temporary catalogue, shared by several catalogues, so
        // what an earlier test left there has to go first.
        QFile::remove(ImportMemoryPath());
        m_file = m_dir.filePath("bookmarks.html");
        Write(R"(<DT><H3>新闻</H3><DL><p>
                   <DT><A HREF="https://weibo.example/">微博</A>
                   <DT><A HREF="https://news.example/">新闻</A>
                   <DT><A HREF="https://gone.example/">删掉的</A>
                 </DL><p>
                 <DT><H3>搜索</H3><DL><p>
                   <DT><A HREF="https://baidu.example/">百度</A>
                 </DL><p>)");
    }
    // Rewrites the same path on purpose: the memory is looked up by the source's path, so new
    // content here counts as a later state of the same source.
    void Write(const QByteArray& html) {
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(html);
    }
    ImportOutcome Import() { return ImportBookmarkFile(Store(), m_file); }

    QTemporaryDir m_dir;
    QString m_file;
};

}  // namespace

TEST_F(ImportMemoryTest, AReimportAfterAMoveAMergeAndADeleteChangesNothingButBringsWhatIsNew) {
    // Names all tables, indexes and triggers, so a memory kept inside the catalogue would show up.
    const char* tables = R"(SELECT name FROM sqlite_master ORDER BY name)";
    const QStringList schema = m_catalogue.Rows(tables);
    ASSERT_EQ(Import().Code(), ImportStatus::Imported);
    // The memory is the user's alone, and the catalogue has no table more.
    EXPECT_EQ(ModeOf(ImportMemoryPath()), 0600u);
    EXPECT_EQ(ModeOf(QFileInfo(ImportMemoryPath()).absolutePath()), 0700u);
    EXPECT_EQ(m_catalogue.Rows(tables), schema);

    // The user moves 微博 to 搜索, merges a copy of 百度 away and deletes one.
    m_catalogue.Exec(R"(
        UPDATE "网址大全" SET "一级ID" = (SELECT "一级ID" FROM "网址大全" WHERE "网站名称" = '百度'),
            "二级ID" = (SELECT "二级ID" FROM "网址大全" WHERE "网站名称" = '百度')
            WHERE "网站名称" = '微博';
        DELETE FROM "网址大全" WHERE "网站名称" IN ('删掉的', '百度');
        INSERT INTO "网址大全" SELECT "一级ID", "二级ID", '百度（合并）', 'https://baidu.example', 7
            FROM "网址大全" WHERE "网站名称" = '微博';)");
    // Taken after the user's changes, as these are what the next import has to leave alone.
    const QStringList tidied = Shown();
    const QByteArray before = FileBytes();
    ImportOutcome again = Import();
    ASSERT_EQ(again.Code(), ImportStatus::Imported);
    ImportSummary expected;
    // All four links count as remembered, whether their site stayed, moved, was merged or was
    // deleted; none counts as a duplicate or as new.
    expected.remembered = 4;
    EXPECT_EQ(again.Value(), expected);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Shown(), tidied);
    EXPECT_TRUE(ImportSummaryMessage(again.Value()).contains("\n以前导入过：4 个"));

    // What is new in the file since comes in; a count that grew raises the moved site.
    Write(R"(<DT><H3>新闻</H3><DL><p>
               <DT><A HREF="https://weibo.example/" LAST_VISIT="1">微博</A>
               <DT><A HREF="https://new.example/">新的</A>
             </DL><p>)");
    again = Import();
    ASSERT_EQ(again.Code(), ImportStatus::Imported);
    EXPECT_EQ(again.Value().newSites, 1);
    EXPECT_EQ(again.Value().remembered, 1);
    EXPECT_EQ(Shown().size(), tidied.size() + 1);
    // The link that was new a moment ago is now remembered like 微博.
    EXPECT_EQ(Import().Value().remembered, 2);

    // Another catalogue has a memory of its own; deleting the file forgets everything.
    ShownCatalogue other;
    // The source is known to the first catalogue only, so both its links are new here.
    EXPECT_EQ(ImportBookmarkFile(other.Store(), m_file).Value().newSites, 2);
    ASSERT_TRUE(QFile::remove(ImportMemoryPath()));
    m_catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "网站名称" = '新的')");
    // With the memory gone, the deleted 新的 comes back. 微博 is still in the catalogue and is
    // recognised there by its address, so it is not new.
    EXPECT_EQ(Import().Value().newSites, 1);
}

TEST_F(ImportMemoryTest, ForgettingACatalogueLeavesTheOthers) {
    ASSERT_EQ(Import().Code(), ImportStatus::Imported);
    ShownCatalogue other;
    ASSERT_EQ(ImportBookmarkFile(other.Store(), m_file).Code(), ImportStatus::Imported);
    const QString source = SourceMemoryKey(m_file);
    // Both catalogues imported the same source, so only the catalogue's key can tell their entries
    // apart.
    ForgetImports(CatalogueMemoryKey(Store()));
    EXPECT_FALSE(RecallImport(CatalogueMemoryKey(Store()), source).known);
    const Recalled kept = RecallImport(CatalogueMemoryKey(other.Store()), source);
    EXPECT_TRUE(kept.known);
    EXPECT_EQ(kept.addresses, QSet<QString>({"https://weibo.example", "https://news.example",
                                             "https://gone.example", "https://baidu.example"}));
}
