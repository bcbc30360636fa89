// Debian's firefox-esr as the reference reader and writer of bookmark files: what the program
// exports, Firefox reads; what Firefox exports, the program files as designed.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "bookmarks/ImportMemory.h"
#include "tests/bookmarks/CatalogueFixture.h"
#include "tests/browsers/BrowserDrivers.h"
#include "undo/UndoHistory.h"

using namespace bookmarks;

namespace {

// The texts are picked to strain the bookmark format: "&", angle brackets and quotes need
// escaping, "空频道" has no section and "空栏目" no site, and " / " in a section's name stands for
// nested folders. The sites with more clicks are inserted second, so an export in insertion order
// would fail: 9 clicks must come before 3, and 1 before 0.
const char kCatalogue[] = R"(
    INSERT INTO "一级类" ("ID", "类名") VALUES (1, '技术 & <开发>'), (2, '空频道'), (3, '新闻');
    INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
        (10, '开发 / 前端', '1'), (11, '空栏目', '1'), (12, '"国内"', '3');
    INSERT INTO "网址大全" VALUES
        ('1', '10', 'MDN Web 文档', 'https://developer.mozilla.org/zh-CN/', 3),
        ('1', '10', 'A & B <c> "d"', 'https://a.example/?x=1&y=2', 9),
        ('3', '12', '人民网', 'http://www.people.com.cn/', 0),
        ('3', '12', 'FTP', 'ftp://ftp.example.com/pub/', 1);
)";

// The Firefox of one test: its own profile, home and Marionette port.
class FirefoxTest : public CatalogueTest {
protected:
    FirefoxTest() : CatalogueTest(QString::fromUtf8(kCatalogue)) {}

    // The session is stored before Start is checked, because googletest still runs TearDown after
    // a fatal failure here, and TearDown calls Quit through the pointer. Erasing the bookmarks
    // leaves each test with only what it puts there itself.
    void SetUp() override {
        m_firefox =
            std::make_unique<FirefoxSession>(m_dir.filePath("profile"), m_dir.filePath("home"));
        QString error;
        ASSERT_TRUE(m_firefox->Start(error)) << qPrintable(error);
        Run("await PlacesUtils.bookmarks.eraseEverything(); resolve('ok');");
    }
    void TearDown() override { m_firefox->Quit(); }

    // A script hands back its result through resolve(). Anything but a string becomes an empty one
    // here, so scripts turn trees into text with JSON.stringify. An error marks the test as failed
    // but does not stop it.
    QString Run(const QString& script) {
        QString error;
        const QJsonValue value = m_firefox->Run(script, error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return value.toString();
    }

    // The bookmark-file functions of the browser itself.
    static QString WithHtmlUtils(const QString& script) {
        return "const {BookmarkHTMLUtils} = ChromeUtils.importESModule("
               "'resource://gre/modules/BookmarkHTMLUtils.sys.mjs');\n" +
               script;
    }

    // Members are destroyed in reverse order, so the session goes before the directory that holds
    // its profile and home is deleted. Keep this order.
    QTemporaryDir m_dir;
    std::unique_ptr<FirefoxSession> m_firefox;
};

// A file's path as a JavaScript string.
QString JsString(const QString& text) {
    // A JSON document holds an array or an object, not a bare string, so the text is wrapped in an
    // array and the brackets are cut off again: ["a\"b"] becomes "a\"b". The quotes belong to the
    // result, so scripts write %1 without any of their own.
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// A Places tree as "+ folder" and "- title | address" lines, two spaces per level.
void OutlinePlaces(const QJsonObject& node, int depth, QStringList& lines) {
    // The node itself gets no line, only what lies below it. A folder without a "children" entry
    // yields an empty array, which ends the recursion. Separators match neither type below and
    // leave no line.
    for (const QJsonValue& child : node.value("children").toArray()) {
        const QJsonObject item = child.toObject();
        const QString indent(2 * depth, u' ');
        if (item.value("type").toString() == "text/x-moz-place-container") {
            lines << indent + "+ " + item.value("title").toString();
            OutlinePlaces(item, depth + 1, lines);
        } else if (item.value("type").toString() == "text/x-moz-place") {
            lines << indent + "- " + item.value("title").toString() + " | " +
                         item.value("uri").toString();
        }
    }
}

}  // namespace

using FirefoxBookmarkFile = FirefoxTest;

// The export makes a full circle: Firefox reads it and its tree is checked, then Firefox writes
// the same bookmarks out and a second, empty catalogue imports them.
TEST_F(FirefoxBookmarkFile, FirefoxReadsEveryChannelSectionNameAndAddressOfOurExport) {
    const QString exported = m_dir.filePath("导出的书签.html");
    ASSERT_TRUE(ExportBookmarkFile(Store(), exported).Ok());

    // The import is awaited before the tree is asked for, or the tree could be read half filled.
    // Only the bookmarks menu is fetched, since this catalogue's channels are expected there.
    const QString tree = Run(WithHtmlUtils(QStringLiteral(R"JS(
        await BookmarkHTMLUtils.importFromFile(%1);
        const tree = await PlacesUtils.promiseBookmarksTree(PlacesUtils.bookmarks.menuGuid);
        resolve(JSON.stringify(tree));
    )JS")
                                               .arg(JsString(exported))));
    QStringList lines;
    OutlinePlaces(QJsonDocument::fromJson(tree.toUtf8()).object(), 0, lines);
    EXPECT_EQ(lines, QStringList({
                         "+ 技术 & <开发>",
                         "  + 开发",
                         "    + 前端",
                         "      - A & B <c> \"d\" | https://a.example/?x=1&y=2",
                         "      - MDN Web 文档 | https://developer.mozilla.org/zh-CN/",
                         "  + 空栏目",
                         "+ 空频道",
                         "+ 新闻",
                         "  + \"国内\"",
                         "    - FTP | ftp://ftp.example.com/pub/",
                         "    - 人民网 | http://www.people.com.cn/",
                     }));

    // And what Firefox writes of it again comes back as the same catalogue, without the
    // click counts, which only the program's own file carries.
    const QString again = m_dir.filePath("again.html");
    Run(WithHtmlUtils(QStringLiteral("await BookmarkHTMLUtils.exportToFile(%1); resolve('ok');")
                          .arg(JsString(again))));
    // A second catalogue without rows is used, so that every row shown later can only have come
    // from Firefox's file.
    ShownCatalogue empty;
    ASSERT_EQ(ImportBookmarkFile(empty.Store(), again).Code(), ImportStatus::Imported);
    QStringList expected = Shown();
    for (QString& row : expected) {
        // A site's row has five fields and so four bars: channel|section|name|address|clicks. Its
        // last field is replaced, so "…/zh-CN/|3" becomes "…/zh-CN/|0". Rows with fewer bars, such
        // as that of an empty channel, stay as they are.
        if (row.count(u'|') == 4) row = row.left(row.lastIndexOf(u'|')) + "|0";
    }
    QStringList shown = empty.Shown();
    // Both lists are sorted, so the comparison is about which rows there are and not about their
    // order.
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
}

// The outermost folder becomes the channel and the folders below it one section, joined by " / ".
// Sites lying loose in a channel go to "未分类", and those loose in the menu, the toolbar or the
// other bookmarks get a channel for each place. A bookmark without a title is named by its
// address.
TEST_F(FirefoxBookmarkFile, AFileFirefoxWritesIsFiledByTheFolderRules) {
    Run(QStringLiteral(R"JS(
        const tech = await folder(roots.menu, "技术");
        const dev = await folder(tech, "开发");
        const web = await folder(dev, "前端");
        await bookmark(web, "MDN", "https://developer.mozilla.org/");
        await bookmark(tech, "Loose in 技术", "https://tech.example/");
        await separator(tech);
        await folder(roots.menu, "空");
        await bookmark(roots.menu, "Top & <level>", "https://top.example/?a=1&b=2");
        await bookmark(roots.menu, "Recent", "place:sort=8&maxResults=10");
        await bookmark(roots.menu, "Bookmarklet", "javascript:void(0)");
        await bookmark(roots.toolbar, "Bar", "https://bar.example/");
        const tools = await folder(roots.toolbar, "工具");
        await bookmark(tools, "Tool", "https://tool.example/");
        await bookmark(tools, "Tech again", "https://tech.example/");
        await bookmark(roots.unfiled, "", "https://untitled.example/");
        resolve("ok");
    )JS"));
    const QString file = m_dir.filePath("firefox.html");
    Run(WithHtmlUtils(QStringLiteral("await BookmarkHTMLUtils.exportToFile(%1); resolve('ok');")
                          .arg(JsString(file))));

    // The fixture's own rows must go before the import, since the expected list holds nothing but
    // what Firefox's file brings.
    m_catalogue.Exec(R"(DELETE FROM "网址大全"; DELETE FROM "二级类"; DELETE FROM "一级类";)");
    const ImportOutcome outcome = ImportBookmarkFile(Store(), file);
    ASSERT_EQ(outcome.Code(), ImportStatus::Imported) << qPrintable(outcome.Text());
    // "开发" holds only a folder: no section of its own. The address in two folders is one
    // site, in the first of them in the file (Firefox writes its menu first).
    EXPECT_EQ(Shown(), QStringList({
                           "技术|开发 / 前端|MDN|https://developer.mozilla.org/|0",
                           "技术|未分类|Loose in 技术|https://tech.example/|0",
                           "空",
                           "书签工具栏|工具|Tool|https://tool.example/|0",
                           "书签工具栏|未分类|Bar|https://bar.example/|0",
                           "其他书签|未分类|https://untitled.example/|https://untitled.example/|0",
                           "导入的书签|未分类|Top & <level>|https://top.example/?a=1&b=2|0",
                       }));
    // The two are the "place:" query and the "javascript:" bookmarklet; neither appears among the
    // rows above.
    EXPECT_EQ(outcome.Value().nonWeb, 2);
    EXPECT_EQ(outcome.Value().separators, 1);
    // This is "Tech again" in the toolbar's folder, whose address was already filed under "技术" as
    // "Loose in 技术".
    EXPECT_EQ(outcome.Value().duplicates, 1);

    // Firefox restoring our export puts every address back in its first folder, the
    // toolbar's on its toolbar and the other bookmarks in its other bookmarks.
    const QString ours = m_dir.filePath("ours.html");
    ASSERT_TRUE(ExportBookmarkFile(Store(), ours).Ok());
    // Firefox still holds the bookmarks made at the start of the test, so "replace" is needed to
    // clear them; otherwise they would mix with the restored ones. The three trees come back in
    // one object, keyed by name.
    const QString trees = Run(WithHtmlUtils(QStringLiteral(R"JS(
        await BookmarkHTMLUtils.importFromFile(%1, {replace: true});
        const result = {};
        for (const name of ["menu", "toolbar", "unfiled"])
            result[name] = await PlacesUtils.promiseBookmarksTree(PlacesUtils.bookmarks[name + "Guid"]);
        resolve(JSON.stringify(result));
    )JS")
                                                .arg(JsString(ours))));
    const QJsonObject restored = QJsonDocument::fromJson(trees.toUtf8()).object();
    QStringList lines;
    // The roots are named here in a fixed order, as a QJsonObject keeps its keys sorted and not as
    // inserted. Depth 1 indents each tree below its root's name.
    for (const char* root : {"toolbar", "menu", "unfiled"}) {
        lines << QString::fromLatin1(root);
        OutlinePlaces(restored.value(QLatin1String(root)).toObject(), 1, lines);
    }
    // The channel and section names made up by the import do not come back as folders: "Top &
    // <level>" lies directly in the menu and "Loose in 技术" directly in its channel's folder. "Tech
    // again" stays away, because the import had merged it.
    EXPECT_EQ(lines, QStringList({
                         "toolbar",
                         "  + 工具",
                         "    - Tool | https://tool.example/",
                         "  - Bar | https://bar.example/",
                         "menu",
                         "  + 技术",
                         "    + 开发",
                         "      + 前端",
                         "        - MDN | https://developer.mozilla.org/",
                         "    - Loose in 技术 | https://tech.example/",
                         "  + 空",
                         "  - Top & <level> | https://top.example/?a=1&b=2",
                         "unfiled",
                         "  - https://untitled.example/ | https://untitled.example/",
                     }));
}

// An import changes two things, the catalogue's tables and the memory of what was imported from
// which file. One undo must take back both, and one redo must restore both.
TEST_F(FirefoxBookmarkFile, AnImportOfFirefoxsFileIsUndoneAndRedoneWithItsMemory) {
    Run(QStringLiteral(R"JS(
        const tech = await folder(roots.menu, "技术");
        await bookmark(tech, "MDN", "https://developer.mozilla.org/");
        await bookmark(tech, "人民网 again", "http://www.people.com.cn/");
        await bookmark(roots.toolbar, "Bar", "https://bar.example/");
        resolve("ok");
    )JS"));
    const QString file = m_dir.filePath("firefox.html");
    Run(WithHtmlUtils(QStringLiteral("await BookmarkHTMLUtils.exportToFile(%1); resolve('ok');")
                          .arg(JsString(file))));

    // Every row of the three tables is tagged by its kind and padded to six columns, as UNION ALL
    // needs equal counts. Sorting by all six makes the order of storage irrelevant, while the IDs
    // are compared too, so a redo that gave new IDs would fail.
    const char kEverything[] = R"(
        SELECT 'c', "ID", "类名", '', '', '' FROM "一级类" UNION ALL
        SELECT 's', "ID", "类名", "一级ID", '', '' FROM "二级类" UNION ALL
        SELECT 'w', "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全"
        ORDER BY 1, 2, 3, 4, 5, 6)";
    undo::UndoHistory history(Store());
    // Each addition to the memory is attached to the history as a pair, the undoing function first
    // and the redoing one second. Both capture the addition by value, since they run long after
    // this callback has returned.
    WatchImportMemory([&](const MemoryAddition& addition) {
        history.AttachExtra([addition] { ForgetAddition(addition); },
                            [addition] { ReplayAddition(addition); });
    });
    const QString catalogue = CatalogueMemoryKey(Store());
    const QStringList before = m_catalogue.Rows(kEverything);
    {
        // The group ends with this block, so the whole import is one step before Undo is called
        // below. Without it, a single Undo might take back just a part.
        undo::UndoHistory::Group import(&history, "导入书签");
        ASSERT_EQ(ImportBookmarkFile(Store(), file).Code(), ImportStatus::Imported);
    }
    const QStringList after = m_catalogue.Rows(kEverything);
    // Had the import changed nothing, the comparisons after undo and redo would pass without
    // proving anything.
    ASSERT_NE(after, before);
    ASSERT_TRUE(RecallImport(catalogue, SourceMemoryKey(file)).known);

    ASSERT_EQ(history.Undo(), undo::UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Rows(kEverything), before);
    EXPECT_FALSE(RecallImport(catalogue, SourceMemoryKey(file)).known);
    ASSERT_EQ(history.Redo(), undo::UndoHistory::Outcome::Done);
    EXPECT_EQ(m_catalogue.Rows(kEverything), after);
    // All three addresses of the file are remembered, including that of "人民网 again", which the
    // catalogue held before the import.
    EXPECT_EQ(RecallImport(catalogue, SourceMemoryKey(file)).addresses.size(), 3);
    // The watcher refers to the local history, so an empty one takes its place before the history
    // is destroyed.
    WatchImportMemory({});
    EXPECT_EQ(m_messages.Count(), 0);
}
