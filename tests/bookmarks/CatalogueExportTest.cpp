/*
 * Exports a prepared catalogue to a bookmark file and checks both the content and the handling of
 * the file on disk. One test imports the export into a second, empty catalogue and compares what
 * the two show. The other makes a write fail partway, then lets one succeed over the same path.
 * The fixture supplies the catalogue and a temporary folder that is removed after each test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "tests/bookmarks/CatalogueFixture.h"

using namespace bookmarks;

namespace {

// Channels and sections out of ID order among themselves, empty ones, names that need
// escaping, a section whose name looks like a path, equal click counts, a site whose section
// the tree does not show.
const char kCatalogue[] = R"(
    INSERT INTO "一级类" ("ID", "类名") VALUES (3, '新闻 & <时事>'), (5, '空频道'), (7, '技术');
    INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
        (20, '国内', '3'), (21, '开发 / 前端', '7'), (22, '空栏目', '7'), (23, '"引号"', '3');
    INSERT INTO "网址大全" VALUES
        ('3', '20', '人民网', 'http://www.people.com.cn/', 12),
        ('3', '20', 'A "quoted" & <b>', 'https://a.example/?x=1&y=2', 0),
        ('3', '20', '零点击', 'https://zero.example/', 0),
        ('3', '20', '新华网', 'http://www.xinhuanet.com/', 40),
        ('7', '21', 'MDN', 'https://developer.mozilla.org/', 3),
        ('3', '23', 'Tab	inside', 'https://tab.example/', 1),
        ('7', '99', '孤儿', 'https://orphan.example/', 9);
)";

class CatalogueExport : public CatalogueTest {
protected:
    // The literal holds UTF-8, so it is decoded once here before the base class runs it as SQL.
    CatalogueExport() : CatalogueTest(QString::fromUtf8(kCatalogue)) {}
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CatalogueExport, ExportThenImportIntoAnEmptyCatalogueReproducesTheCatalogue) {
    const QString path = m_dir.filePath("导出.html");
    const ExportOutcome exported = ExportBookmarkFile(Store(), path);
    ASSERT_TRUE(exported.exported) << qPrintable(exported.reason);
    // The data has seven sites, but one names section 99, which has no row, so six are counted.
    EXPECT_EQ(ExportSummaryLine(path, exported.summary),
              QStringLiteral("已导出到 %1：频道 3 个，栏目 4 个，网站 6 个").arg(path));

    // A second catalogue with a file and store of its own, so that nothing of the exported one can
    // help the import.
    ShownCatalogue empty;
    ImportOutcome imported = ImportBookmarkFile(empty.Store(), path);
    ASSERT_EQ(imported.status, ImportStatus::Imported) << qPrintable(imported.reason);
    QStringList expected = Shown();
    expected.removeAll("技术|<null>|孤儿|https://orphan.example/|9");
    // A name's inner white space is made one space on the way in.
    expected.replaceInStrings("Tab\tinside", "Tab inside");
    // Rows compare in order and with their click counts, so the counts have to survive the trip
    // through the file as well.
    EXPECT_EQ(empty.Shown(), expected);
    EXPECT_EQ(imported.summary.newSites, 6);
}

TEST_F(CatalogueExport, ReplacesAFileOfThatNameButAFailedWriteLeavesItUntouched) {
    const QString path = m_dir.filePath("bookmarks.html");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    // The file system refuses more than a few hundred bytes: the export fails halfway.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process; once it is ignored,
    // the write returns an error instead.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    rlimit small = saved;
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so just the export runs under it and both settings
    // are restored before the results are checked.
    const ExportOutcome failed = ExportBookmarkFile(Store(), path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(failed.exported);
    EXPECT_TRUE(failed.reason.startsWith(QStringLiteral("无法写入文件 %1: ").arg(path)))
        << qPrintable(failed.reason);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the old file");
    old.close();
    // The old file is the only one in the folder: the failed export left no partial or temporary
    // file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"bookmarks.html"});

    const ExportOutcome replaced = ExportBookmarkFile(Store(), path);
    ASSERT_TRUE(replaced.exported) << qPrintable(replaced.reason);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));

    // A missing parent folder makes the export fail; it is not created on the way.
    EXPECT_FALSE(ExportBookmarkFile(Store(), m_dir.filePath("no/such/folder.html")).exported);
}
