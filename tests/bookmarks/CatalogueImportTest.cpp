/*
 * Runs the bookmark import on a temporary catalogue and checks its outcome, the counts it reports
 * and the rows the catalogue then shows; where nothing may change, it compares the database file
 * byte for byte. Some tests hand ImportBookmarkFile a file on disk, others give ImportBookmarkTree
 * a tree parsed from HTML or built by hand. The fixture makes a new catalogue for each test, so
 * rows that an import should meet have to go in through Exec before it runs. The fixture's
 * recorder collects the messages raised on the way, which lets a test tell a quiet refusal from a
 * reported database error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <vector>

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/CatalogueImport.h"
#include "icons/SiteIcons.h"
#include "tests/bookmarks/BookmarkOutline.h"
#include "tests/bookmarks/CatalogueFixture.h"

using namespace bookmarks;

namespace bookmarks {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ImportSummary; in the unnamed namespace below, a failed comparison would not print the counts by
// name.
void PrintTo(const ImportSummary& s, std::ostream* os) {
    *os << "{channels " << s.newChannels << ", sections " << s.newSections << ", sites "
        << s.newSites << ", in the catalogue " << s.duplicates << ", non-web " << s.nonWeb
        << ", raised " << s.raisedClicks << ", remembered " << s.remembered << ", separators "
        << s.separators << ", tagged " << s.tagged << ", truncated " << s.truncated << "}";
}
}  // namespace bookmarks

namespace {

// Keeps the tree alone: the truncated flag and the link count are dropped, so HTML given here may
// leave its lists open without a test noticing.
BookmarkTree TreeOf(const QByteArray& html) { return ReadBookmarkFile(html).tree; }

// The macro has to expand to a string literal, as the compiler joins it with the "/" after it;
// "messy.html" then gives the fixture folder, a slash and that name.
QString FixturePath(const char* name) {
    return QStringLiteral(LINVEX_BOOKMARK_FIXTURES "/") + QString::fromUtf8(name);
}

}  // namespace

using CatalogueImport = CatalogueTest;

// A top folder becomes a channel, and the folders below it become sections named by their path, as
// in "技术 / 前端". Links lying directly in a channel go to its section 未分类.
TEST_F(CatalogueImport, FilesAChromiumExportUnderChannelsAndSections) {
    const ImportOutcome outcome = ImportBookmarkFile(Store(), FixturePath("chromium_export.html"));
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << qPrintable(outcome.Text());
    EXPECT_EQ(Shown(),
              QStringList({
                  "书签工具栏|技术|Pro Git 中文版|https://git-scm.com/book/zh/v2|0",
                  "书签工具栏|技术 / 前端|MDN Web 文档|https://developer.mozilla.org/zh-CN/|0",
                  "书签工具栏|空文件夹",
                  "书签工具栏|未分类|Example Domain|https://www.example.com/|0",
                  "移动设备书签|未分类|手机版|https://m.example.com/|0",
                  "导入的书签|未分类|News & Views|https://news.example.org/?a=1&b=2|0",
              }));
    // The braces fill, in order, new channels, new sections, new sites, duplicates, non-web
    // addresses and raised counts. The six sections here are 技术, 技术 / 前端, 空文件夹 and one 未分类 in each
    // of the three channels; the empty folder counts although it holds no site.
    EXPECT_EQ(outcome.Value(), (ImportSummary{3, 6, 5, 0, 1, 0}));
    EXPECT_TRUE(m_messages.Texts().isEmpty());
    // The one link with ICON data gives its site an icon of its own; the others keep the globe.
    EXPECT_TRUE(SiteIcons::Instance().Knows(QStringLiteral("www.example.com")));
    EXPECT_FALSE(SiteIcons::Instance().Knows(QStringLiteral("git-scm.com")));
}

TEST_F(CatalogueImport, FilesAMessyFileAndSkipsWhatNoBrowserWouldOpen) {
    const ImportOutcome outcome = ImportBookmarkFile(Store(), FixturePath("messy.html"));
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << qPrintable(outcome.Text());
    // A site whose name equals its address had no usable title. 未命名 stands alone because that
    // channel has no section: Shown cuts the trailing null columns of the outer joins.
    EXPECT_EQ(Shown(), QStringList({
                           "Work & Study|Café 中文|Deep <one>|https://deep.example.com/|0",
                           "Work & Study|Café 中文|https://empty-title.example.com/|"
                           "https://empty-title.example.com/|0",
                           "Work & Study|未分类|Single'quoted|https://single.example.com/|0",
                           "Work & Study|未分类|Unquoted value|http://unquoted.example.com/path|0",
                           "Work & Study|未分类|Wrapped "
                           "address|https://wrapped.example.com/a/very/long/path?x=1|0",
                           // Opened as http://, as the link line opens it.
                           "Work & Study|未分类|No scheme|www.example.com|0",
                           "Work & Study|未分类|FTP & more|ftp://ftp.example.com/pub/|0",
                           "未命名",
                           "导入的书签|未分类|Loose link|https://top.example.com/|0",
                       }));
    // Links with addresses that are not taken leave no row behind; this count is their one trace.
    EXPECT_EQ(outcome.Value().nonWeb, 5);
}

// Names need not be unique in a catalogue: both channels are called 技术 and both have a section 开发.
// The import has to settle on one of them, the first in ID order, and leave the other as it is.
TEST_F(CatalogueImport, MergesIntoChannelsAndSectionsOfTheSameNameAndAddsNothingTwice) {
    m_catalogue.Exec(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '技术'), (2, '技术');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '开发', '1'), (11, '开发', '2');
        INSERT INTO "网址大全" VALUES ('1', '10', '旧名字', 'https://a.example/', 4);
    )"));
    // Both folders 技术 go to the first channel of that name, and both folders 开发 to section 10 in
    // it. The last link lies directly in 技术, yet no 未分类 appears in the expected rows, since its
    // address is already filed and a section is not made for a duplicate alone.
    const BookmarkTree tree = TreeOf(R"(
        <DT><H3>技术</H3><DL><p>
          <DT><H3>开发</H3><DL><p>
            <DT><A HREF="https://a.example/">A</A>
            <DT><A HREF="https://b.example/">B</A>
            <DT><A HREF="https://b.example/">B again</A>
          </DL><p>
          <DT><H3>开发</H3><DL><p><DT><A HREF="https://c.example/">C</A></DL><p>
          <DT><H3>新栏目</H3><DL><p></DL><p>
        </DL><p>
        <DT><H3>技术</H3><DL><p><DT><A HREF="https://A.example">A at the top</A></DL><p>)");
    const ImportOutcome first = ImportBookmarkTree(Store(), tree);
    ASSERT_EQ(first.Code(), ImportStatus::Imported);
    // The new section is 新栏目, and the new sites are B and C. The three duplicates are A, which the
    // catalogue had, "B again", repeated within the source, and "A at the top", the same address
    // as A in another spelling.
    EXPECT_EQ(first.Value(), (ImportSummary{0, 1, 2, 3, 0, 0}));
    // One site per address across the catalogue: the host's case and a final "/" do not
    // make another.
    const QStringList shown = {
        "技术|开发|旧名字|https://a.example/|4",
        "技术|开发|B|https://b.example/|0",
        "技术|开发|C|https://c.example/|0",
        "技术|新栏目",
        "技术|开发",
    };
    // The site filed earlier keeps its name 旧名字 and its 4 clicks; the title A from the source does
    // not replace them. 新栏目 comes before the second channel because rows are ordered by channel ID
    // first.
    EXPECT_EQ(Shown(), shown);

    const QByteArray before = FileBytes();
    const ImportOutcome second = ImportBookmarkTree(Store(), tree);
    ASSERT_EQ(second.Code(), ImportStatus::Imported);
    // All five links of the tree are duplicates now, and the empty folder 新栏目 finds its section
    // from the first run.
    EXPECT_EQ(second.Value(), (ImportSummary{0, 0, 0, 5, 0, 0}));
    // Comparing bytes is stricter than comparing rows: outside WAL mode SQLite keeps a change
    // counter in the file's header, so a transaction that rewrote equal values would show as well.
    EXPECT_EQ(FileBytes(), before) << "a second import changes nothing";
}

TEST_F(CatalogueImport, OneSitePerAddressInItsFirstFolderWithTheHighestCountNeverASum) {
    // The address of 百度 is filed three times, once without the final slash. The copy with the most
    // clicks, 90, is in the second channel and is inserted first, so neither insertion order nor
    // the highest count can pick the expected site by luck; only the order of the tree does.
    m_catalogue.Exec(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '搜索引擎'), (2, '旧');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '综合', '1'), (20, '综合', '2');
        INSERT INTO "网址大全" VALUES ('2', '20', '百度旧', 'https://www.baidu.com/', 90),
                                      ('1', '10', '百度', 'https://www.baidu.com/', 25),
                                      ('1', '10', '百度二', 'https://www.baidu.com', 30),
                                      ('1', '10', 'B', 'https://b.example/', 8);
    )"));
    // Built by hand because the test needs click counts and source positions. In each link the
    // third value is the count and the last the position in the source: C is at 1 in the toolbar,
    // 2 in the menu and 6 at the root.
    BookmarkTree tree;
    Folder& menu = tree.root.folders.emplace_back();
    menu.title = QStringLiteral("菜单");
    Folder& sub = menu.folders.emplace_back();
    sub.title = QStringLiteral("子");
    // The source's order puts the toolbar's copy first, though the tree lists it later.
    sub.links = {{"C later", "https://c.example/", 7, {}, 2},
                 {"百度", "https://WWW.baidu.com/", 124, {}, 3},
                 {"B", "https://b.example", 3, {}, 4}};
    Folder& toolbar = tree.root.folders.emplace_back();
    // No title is set: the role alone gives the channel the name 书签工具栏.
    toolbar.role = Folder::Role::Toolbar;
    toolbar.links = {{"C", "https://c.example", 2, {}, 1}, {"D", "https://d.example/", 0, {}, 5}};
    tree.root.links = {{"C again", "https://c.example/", 5, {}, 6}};

    const ImportOutcome outcome = ImportBookmarkTree(Store(), tree);
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported);
    // The new channels are 菜单 and 书签工具栏, and the new section is 未分类. C and D are new sites; the
    // other two copies of C, 百度 and B make four duplicates. Raised is 1 for 百度, 30 to 124. B stays
    // at 8 because the source has only 3, and C's rise from 2 to 7 is not counted, as C is itself
    // new.
    EXPECT_EQ(outcome.Value(), (ImportSummary{2, 1, 2, 4, 0, 1}));
    // 百度 is raised once, on the first of its sites in tree order (the most clicked of its
    // section), never lowered; C lands where the source has it first, with 7 of its copies'
    // 2, 7 and 5; nothing merges, moves or is deleted.
    EXPECT_EQ(Shown(), QStringList({
                           "搜索引擎|综合|百度二|https://www.baidu.com|124",
                           "搜索引擎|综合|百度|https://www.baidu.com/|25",
                           "搜索引擎|综合|B|https://b.example/|8",
                           "旧|综合|百度旧|https://www.baidu.com/|90",
                           "菜单",
                           "书签工具栏|未分类|C|https://c.example|7",
                           "书签工具栏|未分类|D|https://d.example/|0",
                       }));
}

// A folder gets a section if it holds links or is empty; one that holds only folders lives on in
// the names of the sections below it.
TEST_F(CatalogueImport, AFolderOfFoldersMakesNoSectionOfItsOwn) {
    // The outer Web is the channel and the inner Web just the prefix "Web / ". 前端 holds both a
    // link and a folder, so it gives a section and also a prefix for 框架. 只有文件夹 gives none, but the
    // empty folder 空的 inside it does.
    const BookmarkTree tree = TreeOf(R"(
        <DT><H3>Web</H3><DL><p>
          <DT><H3>Web</H3><DL><p>
            <DT><H3>前端</H3><DL><p>
              <DT><A HREF="https://fe.example/">FE</A>
              <DT><H3>框架</H3><DL><p><DT><A HREF="https://vue.example/">Vue</A></DL><p>
            </DL><p>
            <DT><H3>只有文件夹</H3><DL><p><DT><H3>空的</H3><DL><p></DL><p></DL><p>
          </DL><p>
        </DL><p>)");
    ASSERT_EQ(ImportBookmarkTree(Store(), tree).Code(), ImportStatus::Imported);
    EXPECT_EQ(Shown(), QStringList({
                           "Web|Web / 前端|FE|https://fe.example/|0",
                           "Web|Web / 前端 / 框架|Vue|https://vue.example/|0",
                           "Web|Web / 只有文件夹 / 空的",
                       }));
}

TEST_F(CatalogueImport, TheSummaryTellsWhatWasNotBroughtIn) {
    const ImportOutcome outcome = ImportBookmarkFile(Store(), FixturePath("left_out.html"));
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << qPrintable(outcome.Text());
    // The six positional values end with the raised counts, so the remaining ones are set by name.
    ImportSummary expected{1, 1, 3, 1, 1, 0};
    expected.separators = 2;
    expected.tagged = 2;
    EXPECT_EQ(outcome.Value(), expected);
    // Raised clicks are 0 here and get no line in the text, while separators and tags have one
    // because they are not 0.
    EXPECT_EQ(ImportSummaryMessage(outcome.Value()),
              "书签已导入。\n\n新建频道：1 个\n新建栏目：1 个\n新建网站：3 个\n"
              "已在目录中：1 个\n跳过非网页地址：1 个\n分隔线：2 个\n标签和关键字未导入：2 个");
    EXPECT_EQ(ImportSummaryLine("f.html", outcome.Value()),
              "已导入 f.html：新建频道 1 个，栏目 1 个，网站 3 个；已在目录中 1 个，非网页地址 1 "
              "个；分隔线 2 个；标签和关键字未导入 2 个");
}

// Only a link whose closing tag is complete counts. The same rule is checked on the reader for
// several cuts, then once through the whole import for what the user gets to see.
TEST_F(CatalogueImport, AFileCutShortComesInUpToItsLastCompleteLinkAndSaysSo) {
    const QByteArray whole =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>T</H3>\n<DL><p>\n"
        "<DT><A HREF=\"http://one.example/\">One</A>\n"
        "<DT><A HREF=\"http://tt.example/\" ADD_DATE=\"1\">Two</A>\n</DL><p>\n";
    // Cut inside an attribute value, inside a tag, inside the link's element; a file whose
    // lists are merely left open is whole.
    const struct {
        // The text ends right after this marker, so ">Tw" leaves Two's title half written and
        // "</A" lacks just the final bracket.
        const char* cutAfter;
        bool truncated;
        // Links that survive: One alone, or One and Two when Two's closing tag is there in full.
        int sites;
    } cases[] = {{"http://tt.exa", true, 1}, {"ADD_DATE=\"1\"", true, 1}, {">Tw", true, 1},
                 {"<DT><A", true, 1},        {"</A>\n", false, 2},        {"</A", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        // The search runs from the end because "<DT><A" and "</A" occur in both links, and the cut
        // has to fall in the second. Adding the marker's length keeps the marker in the text.
        const qsizetype at = whole.lastIndexOf(c.cutAfter) + qsizetype(strlen(c.cutAfter));
        const BookmarkFileContents contents = ReadBookmarkFile(whole.left(at));
        EXPECT_EQ(contents.truncated, c.truncated);
        EXPECT_EQ(contents.links, c.sites);
        EXPECT_EQ(contents.tree.root.folders.at(0).links.size(), size_t(c.sites));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 6 is the length of "tt.exa", so the file ends in the middle of the second address.
    file.write(whole.left(whole.indexOf("tt.exa") + 6));
    file.close();
    const ImportOutcome outcome = ImportBookmarkFile(Store(), path);
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported);
    EXPECT_TRUE(outcome.Value().truncated);
    EXPECT_EQ(Shown(), QStringList({"T|未分类|One|http://one.example/|0"}));
    EXPECT_TRUE(ImportSummaryMessage(outcome.Value())
                    .endsWith("\n\n文件不完整：最后一个完整的书签之后的内容未导入"));
    EXPECT_TRUE(ImportSummaryLine("f", outcome.Value())
                    .endsWith("；文件不完整：最后一个完整的书签之后的内容未导入"));
}

// A count already in the catalogue is compared with the highest among the source's copies, and the
// larger one stays.
TEST_F(CatalogueImport, RaisesClickCountsAndNeverLowersThem) {
    m_catalogue.Exec(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '书签工具栏');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '未分类', '1');
        INSERT INTO "网址大全" VALUES ('1', '10', 'A', 'https://a.example/', 5),
                                      ('1', '10', 'B', 'https://b.example/', 8);
    )"));
    BookmarkTree tree;
    Folder& toolbar = tree.root.folders.emplace_back();
    toolbar.role = Folder::Role::Toolbar;
    // The role outranks the title: the links go to the existing 书签工具栏, and no channel "Bookmarks
    // Toolbar" is made.
    toolbar.title = QStringLiteral("Bookmarks Toolbar");
    toolbar.links = {{"A", "https://a.example/", 7, {}},
                     {"A", "https://a.example/", 12, {}},
                     {"B", "https://b.example/", 3, {}},
                     {"C", "https://c.example/", 2, {}},
                     {"C", "https://c.example/", 6, {}}};

    const ImportOutcome outcome = ImportBookmarkTree(Store(), tree);
    // Five links give one new site and four duplicates. A goes from 5 to 12, the larger of 7 and
    // 12, and counts as raised once although two copies exceed 5. B keeps 8 against 3. C is new
    // and takes 6, the larger of 2 and 6, not their sum 8.
    EXPECT_EQ(outcome.Value(), (ImportSummary{0, 0, 1, 4, 0, 1}));
    EXPECT_EQ(Shown(), QStringList({"书签工具栏|未分类|A|https://a.example/|12",
                                    "书签工具栏|未分类|B|https://b.example/|8",
                                    "书签工具栏|未分类|C|https://c.example/|6"}));
    // The short form names its first five counts even when they are 0; raised clicks are added
    // because there is one, and separators and tags are left out at 0.
    EXPECT_EQ(ImportSummaryLine("f.html", outcome.Value()),
              "已导入 f.html：新建频道 0 个，栏目 0 个，网站 1 个；已在目录中 4 个，非网页地址 0 "
              "个；提高点击率 1 个");
    const QByteArray before = FileBytes();
    // A is at 12 already, so the same tree raises nothing the second time; adding counts up would
    // change them on each import.
    EXPECT_EQ(ImportBookmarkTree(Store(), tree).Value(), (ImportSummary{0, 0, 0, 5, 0, 0}));
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(CatalogueImport, ACancelOrAFailureHalfwayLeavesTheCatalogueByteIdentical) {
    // One channel is there beforehand, so a rollback has something to preserve and the last check
    // can tell it from an emptied catalogue.
    m_catalogue.Exec(QStringLiteral(R"(INSERT INTO "一级类" ("类名") VALUES ('已有');)"));
    QByteArray html = "<DT><H3>新频道</H3><DL><p>";
    // 2000 links keep the import busy long enough to be stopped with part of the work done.
    for (int i = 0; i < 2000; ++i)
        html += "<DT><A HREF=\"http://s" + QByteArray::number(i) + ".example/\">s</A>";
    const BookmarkTree tree = TreeOf(html);
    const QByteArray before = FileBytes();

    qint64 lastTotal = 0;
    int calls = 0;
    const ImportOutcome cancelled =
        ImportBookmarkTree(Store(), tree, {}, [&](qint64 done, qint64 total) {
            // Returning false cancels, which happens at the third call. The test on done also
            // refuses a call that reports the end, so the import is cancelled even if progress is
            // reported fewer than three times.
            lastTotal = total;
            return ++calls < 3 && done < total;
        });
    EXPECT_EQ(cancelled.Code(), ImportStatus::Cancelled);
    EXPECT_EQ(cancelled.Text(), "导入已取消，目录没有改变。");
    // The total is larger than the 2000 links; progress covers two steps more.
    EXPECT_EQ(lastTotal, 2002);
    EXPECT_EQ(FileBytes(), before);

    // The trigger lets other sites in and aborts the insert of s1500, so the failure comes from
    // SQLite itself in the midst of the import.
    m_catalogue.Exec(QStringLiteral(R"(CREATE TRIGGER "故障" BEFORE INSERT ON "网址大全"
        WHEN NEW."网址" = 'http://s1500.example/' BEGIN SELECT RAISE(ABORT, '故障'); END;)"));
    // Taken anew, because creating the trigger has changed the file.
    const QByteArray withTrigger = FileBytes();
    const ImportOutcome failed = ImportBookmarkTree(Store(), tree);
    EXPECT_EQ(failed.Code(), ImportStatus::Failed);
    // A database failure is raised as a message, title and text joined by "|", and just once
    // although many links were still to come.
    EXPECT_EQ(m_messages.Texts(), QStringList({"数据库插入|插入失败"}));
    EXPECT_EQ(FileBytes(), withTrigger);
    EXPECT_EQ(Shown(), QStringList({"已有"}));
}

TEST_F(CatalogueImport, RefusesFilesThatHoldNoBookmarksOrAreNoFilesAtAll) {
    QTemporaryDir dir;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this lambda returns the
    // path. The file is closed when the lambda ends, so its content is on disk before the import
    // opens it.
    auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The length is given because the signature holds NUL bytes, at which a plain C string would
    // end.
    QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Noise that is the same on each run: for i = 1, 7919 >> 3 is 989, whose low byte is 221.
    for (int i = 0; i < 4096; ++i) picture += char((i * 7919) >> 3);
    // Sparse: one byte over the limit costs no disk.
    const QString oversized = write("huge.html", "<DT><A HREF=\"https://a.example/\">a</A>");
    // The file still begins with a valid link, so its size is the one reason to refuse it.
    ASSERT_TRUE(QFile(oversized).resize(kMaxBookmarkFileBytes + 1));
    const QString fifo = dir.filePath("fifo.html");
    // Opening a pipe for reading normally waits for a writer, so an import that opened this one
    // would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A zero device of the test's own (never the machine's /dev), directly and through a link;
    // making one needs root.
    const QString zero = dir.filePath("zero-device");
    const QString zeroLink = dir.filePath("zero.html");
    // The order of the conditions matters: without root, mknod is not tried. Where it fails, as it
    // may for root in a container, the device cases are left out instead of failing the test.
    const bool device = geteuid() == 0 && mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0600,
                                                makedev(1, 5)) == 0;
    if (device) {
        ASSERT_EQ(
            symlink(QFile::encodeName(zero).constData(), QFile::encodeName(zeroLink).constData()),
            0);
    }
    const char* noBookmarks = "%1 不是书签文件：其中没有任何书签或文件夹。";
    const char* noFile = "%1 不是书签文件：它是设备、管道或文件夹，没有读取。";
    struct Case {
        QString path;
        QString reason;
    };
    std::vector<Case> cases = {
        {write("empty.html", QByteArray()), noBookmarks},
        {write("notes.txt", "Just notes <b>bold</b>\n"), noBookmarks},
        {write("picture.png", picture), noBookmarks},
        {dir.filePath("missing.html"), "无法读取文件 %1: "},
        {dir.path(), noFile},
        // A pipe without a writer: refused at once, never opened.
        {fifo, noFile},
        {oversized, "%1 太大：书签文件最大 1 GiB，没有读取。"},
    };
    // The link has to be judged by what it points to: the name zero.html looks like a bookmark
    // file.
    if (device) cases.insert(cases.end(), {{zero, noFile}, {zeroLink, noFile}});
    const QByteArray before = FileBytes();
    for (const Case& c : cases) {
        const ImportOutcome outcome = ImportBookmarkFile(Store(), c.path);
        EXPECT_EQ(outcome.Code(), ImportStatus::Refused) << qPrintable(c.path);
        // Only the beginning is compared, because the text for the missing file goes on with the
        // system's own reason after the colon.
        EXPECT_TRUE(outcome.Text().startsWith(QString(c.reason).arg(c.path)))
            << qPrintable(outcome.Text());
    }
    EXPECT_EQ(FileBytes(), before);
    // A refusal is told through the outcome alone; the import raises no message for it.
    EXPECT_TRUE(m_messages.Texts().isEmpty());
}

TEST_F(CatalogueImport, StoresNamesAndAddressesWithoutControlCharacters) {
    // A title that sets a terminal's title, a colour and a screen clear, NUL bytes inside
    // values, C1 controls, control characters as character references, a tab and a line break.
    static const char kHtml[] =
        "<DL><p><DT><H3>Evil\x1b]0;pwned\x07 \xe9\xa2\x91\xe9\x81\x93</H3><DL><p>\n"
        "<DT><H3>\xe6\xa0\x8f\x00\xe7\x9b\xae&#x1b;[2J</H3><DL><p>\n"
        "<DT><A HREF=\"https://a.example/\x00x\x1b[2J\">Name\x07\x00 with\x1b[31m red</A>\n"
        "<DT><A HREF=\"https://b.example/\xc2\x9b\">Tab\tand&#10;break\xc2\x85</A>\n"
        "</DL><p></DL><p></DL><p>\n";
    // The size comes from the array, less its terminating NUL; strlen would stop at the first NUL
    // inside the section's title.
    const QByteArray html(kHtml, sizeof kHtml - 1);
    QTemporaryDir dir;
    const QString path = dir.filePath("controls.html");
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    const ImportOutcome outcome = ImportBookmarkFile(Store(), path);
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << qPrintable(outcome.Text());
    // Escape, bell, NUL and C1 characters vanish, while the printable rest of a sequence stays, as
    // in "[31m". The tab and the line break become spaces, so "Tab" and "and" do not run together.
    EXPECT_EQ(Shown(), QStringList({
                           "Evil]0;pwned 频道|栏目[2J|Name with[31m red|https://a.example/x[2J|0",
                           "Evil]0;pwned 频道|栏目[2J|Tab and break|https://b.example/|0",
                       }));
    // The stored bytes themselves, past what a text view would stop at.
    for (const QString& row :
         m_catalogue.Rows(QStringLiteral(R"(SELECT hex("网站名称" || "网址") FROM "网址大全")"))) {
        // Steps by two to stay on byte boundaries: the bytes 10 and 01 read "1001" in hex, where
        // "00" stands in the middle without there being a NUL.
        for (qsizetype i = 0; i + 1 < row.size(); i += 2)
            EXPECT_NE(QStringView(row).mid(i, 2), u"00") << qPrintable(row);
    }
}
