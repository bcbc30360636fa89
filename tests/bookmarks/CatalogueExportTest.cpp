/*
 * Exercises the export of a catalogue database to a bookmark file. The first tests build
 * catalogues from SQL text, export them to a temporary folder and read the result back, as an
 * outline or by importing it into an empty catalogue. The later ones turn to the target path: what
 * happens to an existing file when a write fails or succeeds, and which targets are refused while
 * they and the folders around them stay unchanged.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "tests/bookmarks/BookmarkOutline.h"
#include "tests/bookmarks/CatalogueFixture.h"
#include "tests/support/Files.h"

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

bool WriteTo(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Follows links and keeps the permission bits with the set-ID and sticky bits. A path that cannot
// be examined gives 0, which equals neither mode the tests expect.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class CatalogueExport : public CatalogueTest {
protected:
    CatalogueExport() : CatalogueTest(QString::fromUtf8(kCatalogue)) {}
    // Exports go here and not beside the catalogue, where a new file is refused.
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CatalogueExport, ExportThenImportIntoAnEmptyCatalogueReproducesTheCatalogue) {
    const QString path = m_dir.filePath("导出.html");
    const ExportOutcome exported = ExportBookmarkFile(Store(), path);
    ASSERT_TRUE(exported.Ok()) << qPrintable(exported.Text());
    // Seven site rows go in and six come out: the row that names section 99 has no section to be
    // listed under.
    EXPECT_EQ(ExportSummaryLine(path, exported.Value()),
              QStringLiteral("已导出到 %1：频道 3 个，栏目 4 个，网站 6 个").arg(path));

    ShownCatalogue empty;
    ImportOutcome imported = ImportBookmarkFile(empty.Store(), path);
    ASSERT_EQ(imported.Code(), ImportStatus::Imported) << qPrintable(imported.Text());
    QStringList expected = Shown();
    // The orphan is shown in the source catalogue with a null section but was not exported, so it
    // cannot come back.
    expected.removeAll("技术|<null>|孤儿|https://orphan.example/|9");
    // A name's inner white space is made one space on the way in.
    expected.replaceInStrings("Tab\tinside", "Tab inside");
    EXPECT_EQ(empty.Shown(), expected);
    EXPECT_EQ(imported.Value().newSites, 6);
}

TEST(CatalogueExportFolders, AreTheFoldersABrowserShowsAndComeBackRowForRow) {
    // Channel and section names decide the folders. Two of the channels become the browser's
    // toolbar and unfiled folders, and the links of the third go to the top level. A section named
    // 未分类 adds no folder, so its links sit directly in the channel's, and a name such as 工具 / 编辑
    // is split at the slash into a folder within a folder.
    ShownCatalogue catalogue(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '书签工具栏'), (2, '其他书签'),
                                                 (3, '导入的书签'), (4, 'Web');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
            (10, '未分类', '1'), (11, '工具 / 编辑', '1'), (20, '未分类', '2'),
            (30, '未分类', '3'), (40, '前端', '4'), (41, '前端 / 框架', '4'), (42, '空', '4');
        INSERT INTO "网址大全" VALUES
            ('1', '10', '百度', 'https://www.baidu.com/', 5),
            ('1', '11', '编辑器', 'https://edit.example/', 0),
            ('2', '20', '其他', 'https://other.example/', 0),
            ('3', '30', '菜单里的', 'https://menu.example/', 0),
            ('4', '40', 'FE', 'https://fe.example/', 2),
            ('4', '41', 'Vue', 'https://vue.example/', 1),
            ('4', '41', '百度', 'https://www.baidu.com/', 3),
            ('4', '40', '无协议', 'www.example.org/a', 4),
            ('4', '40', '邮件', 'mailto:me@example.org', 0);
    )"));
    QTemporaryDir dir;
    const QString path = dir.filePath("out.html");
    ASSERT_TRUE(ExportBookmarkFile(catalogue.Store(), path).Ok());
    const BookmarkFileContents contents = ReadBookmarkFile(::FileBytes(path));
    // The outline prints a folder's subfolders before its links, whatever their order in the file.
    // Links run by falling click count: 4, 2, 0 under 前端.
    EXPECT_EQ(Outline(contents.tree), QStringList({
                                          "+ 书签工具栏 [toolbar]",
                                          "  + 工具",
                                          "    + 编辑",
                                          "      - 编辑器 | https://edit.example/ {0}",
                                          "  - 百度 | https://www.baidu.com/ {5}",
                                          "+ 其他书签 [unfiled]",
                                          "  - 其他 | https://other.example/ {0}",
                                          "+ Web",
                                          "  + 前端",
                                          "    + 框架",
                                          "      - 百度 | https://www.baidu.com/ {3}",
                                          "      - Vue | https://vue.example/ {1}",
                                          "    - 无协议 | www.example.org/a {4}",
                                          "    - FE | https://fe.example/ {2}",
                                          "    - 邮件 | mailto:me@example.org {0}",
                                          "  + 空",
                                          "- 菜单里的 | https://menu.example/ {0}",
                                      }));
    // A browser opens the address without a scheme as http://; the file keeps it as stored.
    EXPECT_TRUE(::FileBytes(path).contains(
        R"(HREF="http://www.example.org/a" LINVEX_ADDRESS="www.example.org/a")"));
    // The program's own export comes back as it was, two sites of one address, an address
    // without a scheme and one no browser opens included, and a second time adds nothing.
    ShownCatalogue copy;
    const ImportOutcome imported = ImportBookmarkFile(copy.Store(), path);
    ASSERT_EQ(imported.Code(), ImportStatus::Imported);
    EXPECT_EQ(imported.Value().newSites, 9);
    // Every row as it was; "未分类" and the top level's links come after the folders.
    QStringList rows = copy.Shown();
    QStringList original = catalogue.Shown();
    rows.sort();
    original.sort();
    EXPECT_EQ(rows, original);
    const QByteArray before = copy.FileBytes();
    EXPECT_EQ(ImportBookmarkFile(copy.Store(), path).Value().duplicates, 9);
    // Equal bytes ask more than equal rows: an import that finds nothing new has to leave the
    // database file itself as it was.
    EXPECT_EQ(copy.FileBytes(), before);
}

TEST(CatalogueExportOrder, ManySitesOfInterleavedSectionsComeOutEachSectionMostClickedFirst) {
    // More lines than one gathered write takes, of two sections read in turns, so that no two
    // lines that follow in the file follow in the order they were read.
    constexpr int kSites = 3000;
    QString sql = QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '频道');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '甲', '1'), (11, '乙', '1');
        INSERT INTO "网址大全" VALUES )");
    QStringList expectedA, expectedB;
    std::vector<std::pair<int, QString>> a, b;
    for (int i = 0; i < kSites; ++i) {
        // Counts run from 0 to 10, so ties are plentiful: sites 0 and 22 both get 0, since 22 * 7
        // = 154 = 14 * 11, and both are in the first section.
        const int clicks = (i * 7) % 11;
        const QString name = QStringLiteral("站%1").arg(i);
        const QString url = QStringLiteral("https://s%1.example/").arg(i);
        sql += QStringLiteral("%1('1', '%2', '%3', '%4', %5)")
                   .arg(i ? QStringLiteral(", ") : QString(),
                        i % 2 ? QStringLiteral("11") : QStringLiteral("10"), name, url,
                        QString::number(clicks));
        (i % 2 ? b : a)
            .push_back({clicks, QStringLiteral("    - %1 | %2 {%3}").arg(name, url).arg(clicks)});
    }
    sql += u';';
    // A stable sort leaves equal counts in insertion order, so the export has to list site 0
    // before site 22 too.
    for (auto* list : {&a, &b})
        std::stable_sort(list->begin(), list->end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
    QStringList expected({QStringLiteral("+ 频道"), QStringLiteral("  + 甲")});
    for (const auto& line : a) expected.append(line.second);
    expected.append(QStringLiteral("  + 乙"));
    for (const auto& line : b) expected.append(line.second);

    ShownCatalogue catalogue(sql);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.html");
    ASSERT_TRUE(ExportBookmarkFile(catalogue.Store(), path).Ok());
    EXPECT_EQ(Outline(ReadBookmarkFile(::FileBytes(path)).tree), expected);
}

TEST(CatalogueExportSections, TakeTheSitesWhoseIdTextsAreTheirsAsTheListSelectsThem) {
    // IDs of every kind the texts can name, and sites whose texts only look like them.
    ShownCatalogue catalogue(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (3, '正'), (-2, '负');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
            (20, '甲', '3'), (0, '零', '3'), (21, '乙', '-2');
        INSERT INTO "网址大全" VALUES
            ('3', '20', 'a', 'https://a.example/', 1),
            ('-2', '21', 'b', 'https://b.example/', 2),
            ('3', '0', 'c', 'https://c.example/', 3),
            ('03', '20', 'x', 'https://x.example/', 0),
            ('3', '020', 'x', 'https://x.example/', 0),
            ('+3', '20', 'x', 'https://x.example/', 0),
            ('3 ', '20', 'x', 'https://x.example/', 0),
            ('3', '-0', 'x', 'https://x.example/', 0),
            ('-02', '21', 'x', 'https://x.example/', 0),
            ('-2', '20', 'x', 'https://x.example/', 0),
            ('18446744073709551619', '20', 'x', 'https://x.example/', 0),
            ('3', '', 'x', 'https://x.example/', 0),
            (NULL, NULL, 'x', 'https://x.example/', 0);
    )"));
    QTemporaryDir dir;
    const QString path = dir.filePath("out.html");
    const ExportOutcome exported = ExportBookmarkFile(catalogue.Store(), path);
    ASSERT_TRUE(exported.Ok());
    EXPECT_EQ(exported.Value().sites, 3);
    // Channels and sections follow their IDs as numbers: -2 before 3, and 0 before 20, though they
    // were inserted the other way round.
    EXPECT_EQ(Outline(ReadBookmarkFile(::FileBytes(path)).tree),
              QStringList({"+ 负", "  + 乙", "    - b | https://b.example/ {2}", "+ 正", "  + 零",
                           "    - c | https://c.example/ {3}", "  + 甲",
                           "    - a | https://a.example/ {1}"}));
}

TEST_F(CatalogueExport, ReplacesABookmarkFileButAFailedWriteLeavesItUntouched) {
    const QString path = m_dir.filePath("bookmarks.html");
    // The old file has to look like a bookmark file; otherwise the export is refused and the
    // failing write is not reached.
    const QByteArray oldBytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>the old file</TITLE>";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
    }
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    // The file system refuses more than a few hundred bytes: the export fails halfway.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the export can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit goes down. Lowering the hard one could not be undone without privileges.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ExportOutcome failed = ExportBookmarkFile(Store(), path);
    // The limit covers every file the process writes, so limit and signal handling are put back
    // before any check can leave the function.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(failed.Ok());
    EXPECT_TRUE(failed.Text().startsWith(QStringLiteral("无法写入文件 %1: ").arg(path)))
        << qPrintable(failed.Text());
    EXPECT_EQ(::FileBytes(path), oldBytes);
    // Hidden files are listed too, so a temporary file left behind by the failed export would
    // show.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"bookmarks.html"});

    // A replaced file keeps its mode, a new one is the user's alone.
    const ExportOutcome replaced = ExportBookmarkFile(Store(), path);
    ASSERT_TRUE(replaced.Ok()) << qPrintable(replaced.Text());
    EXPECT_TRUE(::FileBytes(path).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    EXPECT_EQ(ModeOf(path), 0640);
    const QString fresh = m_dir.filePath("new.html");
    ASSERT_TRUE(ExportBookmarkFile(Store(), fresh).Ok());
    EXPECT_EQ(ModeOf(fresh), 0600);
    // A second export onto its own output replaces it.
    EXPECT_TRUE(ExportBookmarkFile(Store(), fresh).Ok());

    EXPECT_FALSE(ExportBookmarkFile(Store(), m_dir.filePath("no/such/folder.html")).Ok());
}

// Sets up targets that must not be overwritten, records their state and the folder listings, tries
// each one and compares afterwards. The targets fall into four groups: other ways to reach the
// catalogue, files in its folder or the backups folder, existing files with other contents, and
// paths that are no regular file, a link to nothing among them.
TEST_F(CatalogueExport, RefusesWhatIsNoBookmarkFileAndLeavesItAsItWas) {
    const QString catalogue = m_catalogue.Path();
    const QString appDir = m_catalogue.AppDir();
    ASSERT_TRUE(QDir(appDir).mkdir("backups"));
    const QString backup = appDir + "backups/LinvexDB-2026-12-31.mdb";
    ASSERT_TRUE(QFile::copy(catalogue, backup));
    auto at = [this](const char* name) { return m_dir.filePath(QString::fromUtf8(name)); };
    auto encoded = [](const QString& path) { return QFile::encodeName(path); };
    ASSERT_EQ(symlink(encoded(catalogue).constData(), encoded(at("link.html")).constData()), 0);
    ASSERT_EQ(symlink(encoded(appDir + "Database").constData(), encoded(at("db")).constData()), 0);
    // A hard link shares the catalogue's inode under an unrelated path, so resolving links in the
    // path does not reveal it.
    ASSERT_EQ(link(encoded(catalogue).constData(), encoded(at("hard.html")).constData()), 0);
    ASSERT_EQ(symlink(encoded(at("nowhere")).constData(), encoded(at("dangling.html")).constData()),
              0);
    // A copy has its own inode and place, so only its contents can speak against it.
    ASSERT_TRUE(QFile::copy(catalogue, at("other.sqlite")));
    ASSERT_TRUE(WriteTo(at("notes.txt"), "my notes, not bookmarks\n"));
    // Opening a FIFO normally waits for the other end, so an export that simply opened its target
    // would hang here.
    ASSERT_EQ(mkfifo(encoded(at("fifo.html")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.html"));
    // A device node of the test's own, the same kind as /dev/full.
    const bool device =
        mknod(encoded(at("full.html")).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;

    QStringList targets = {
        catalogue,
        appDir + "Database/../Database/LinvexDB.mdb",
        at("link.html"),
        at("db") + "/LinvexDB.mdb",
        at("hard.html"),
        appDir + "Database/bookmarks.html",  // a new file among the catalogue's
        at("db") + "/new.html",
        backup,
        appDir + "backups/bookmarks.html",
        at("dangling.html"),
        at("other.sqlite"),
        at("notes.txt"),
        at("fifo.html"),
        at("folder.html"),
        at("folder.html") + "/",
    };
    if (device) targets << at("full.html");

    struct State {
        mode_t mode;
        dev_t rdev;
        QByteArray bytes;
        bool operator==(const State&) const = default;
    };
    // Looks at the path itself and not through a link, so a link replaced by a file would change
    // the mode. Contents are read from regular files only, since reading the FIFO would block. A
    // path that does not exist gets a state of its own, which shows up a file created where none
    // was.
    auto stateOf = [](const QString& path) {
        struct stat st {};
        if (lstat(QFile::encodeName(path).constData(), &st) != 0) return State{0, 0, "missing"};
        return State{st.st_mode, st.st_rdev,
                     S_ISREG(st.st_mode) ? ::FileBytes(path) : QByteArray()};
    };
    // System entries bring in FIFOs, device nodes and dangling links, which a plain file listing
    // leaves out.
    auto listing = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    };
    const QStringList files = listing(m_dir.path()), database = listing(appDir + "Database"),
                      backups = listing(appDir + "backups");
    const QByteArray before = FileBytes();
    for (const QString& target : targets) {
        const State was = stateOf(target);
        const QString refused =
            QStringLiteral("导出失败：“%1”不是书签文件，没有覆盖。").arg(target);
        // The check can be asked for ahead of the export and gives the same text that the export
        // itself returns.
        EXPECT_EQ(ExportRefusal(Store(), target).Text(), refused);
        const ExportOutcome outcome = ExportBookmarkFile(Store(), target);
        EXPECT_FALSE(outcome.Ok()) << qPrintable(target);
        EXPECT_EQ(outcome.Text(), refused);
        EXPECT_TRUE(stateOf(target) == was) << qPrintable(target);
    }
    // Given the program folder, not found from the catalogue's place.
    EXPECT_FALSE(ExportBookmarkFile(Store(), appDir + "backups/x.html", appDir).Ok());
    // Some targets are links to the catalogue, and their recorded state says nothing of the file
    // behind them; this comparison covers it.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(listing(m_dir.path()), files);
    EXPECT_EQ(listing(appDir + "Database"), database);
    EXPECT_EQ(listing(appDir + "backups"), backups);

    // An empty file is taken, and so is a bookmark file behind a link.
    ASSERT_TRUE(WriteTo(at("empty.html"), QByteArray()));
    ASSERT_TRUE(ExportBookmarkFile(Store(), at("empty.html")).Ok());
    EXPECT_TRUE(::FileBytes(at("empty.html")).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    ASSERT_EQ(symlink(encoded(at("empty.html")).constData(), encoded(at("mine.html")).constData()),
              0);
    ASSERT_TRUE(ExportBookmarkFile(Store(), at("mine.html")).Ok());
    EXPECT_EQ(stateOf(at("mine.html")).mode & S_IFMT, S_IFLNK) << "the link stays a link";
    // Comes last so that the checks above have run; the skip only reports that the device node was
    // not among the targets.
    if (!device) GTEST_SKIP() << "making a device node needs root";
}
