/*
 * Feeds saved exports and hand-made bytes to the bookmark reader and compares the resulting trees,
 * mostly as outlines with one line for each folder or link. Encodings, character references, the
 * program's own attributes and hostile input each have their own tests, which hand over the bytes
 * in one piece. The windowed reading is then measured against that: the same bytes, given out in
 * pieces of several sizes, must produce the same tree, counts and encoding.
 */
#include <gtest/gtest.h>

#include <span>

#include "bookmarks/BookmarkFileReader.h"
#include "tests/bookmarks/BookmarkOutline.h"
#include "tests/support/Fixtures.h"

using bookmarks::BookmarkFileContents;
using bookmarks::ReadBookmarkFile;

namespace {

// For tests that look at the tree alone; the counts and the encoding are dropped.
QStringList OutlineOf(const QByteArray& bytes) { return Outline(ReadBookmarkFile(bytes).tree); }

}  // namespace

// A folder holds its subfolders and its links in separate lists, so the outline shows the
// subfolders first and does not tell how the two were mixed in the file.
TEST(BookmarkFileReader, ReadsAChromiumExportWithItsToolbarFolderAndIcons) {
    const BookmarkFileContents contents = ReadBookmarkFile(FixtureBytes("chromium_export.html"));
    EXPECT_EQ(Outline(contents.tree),
              QStringList({
                  "+ 书签栏 [toolbar]",
                  "  + 技术",
                  "    + 前端",
                  "      - MDN Web 文档 | https://developer.mozilla.org/zh-CN/",
                  "    - Pro Git 中文版 | https://git-scm.com/book/zh/v2",
                  "  + 空文件夹",
                  "  - Example Domain | https://www.example.com/",
                  "+ 移动设备书签",
                  "  - 手机版 | https://m.example.com/",
                  "- News & Views | https://news.example.org/?a=1&b=2",
                  "- Bookmarklet | "
                  "javascript:void(document.body.style.background='red')",
              }));
    // The bookmarklet is among the 6: the reader keeps addresses that are no web pages and leaves
    // it to the import to pass over them. The 5 folders include the empty one but not the root.
    EXPECT_EQ(contents.links, 6);
    EXPECT_EQ(contents.folders, 5);
    EXPECT_EQ(contents.encoding, "UTF-8");
    // The icon arrives as the picture's own bytes, already decoded, which the PNG signature at its
    // start shows.
    const QByteArray icon = contents.tree.root.folders[0].links[0].icon;
    EXPECT_TRUE(icon.startsWith("\x89PNG\r\n\x1a\n")) << icon.left(16).toHex().constData();
}

TEST(BookmarkFileReader, RecognisesWhatAMessyExportHolds) {
    const BookmarkFileContents contents = ReadBookmarkFile(FixtureBytes("messy.html"));
    EXPECT_EQ(Outline(contents.tree),
              QStringList({
                  "+ Work & Study",
                  "  + Café 中文",
                  "    - Deep <one> | https://deep.example.com/",
                  "    -  | https://empty-title.example.com/",
                  "  - Single'quoted | https://single.example.com/",
                  "  - Unquoted value | http://unquoted.example.com/path",
                  "  - Wrapped address | https://wrapped.example.com/a/very/long/path?x=1",
                  "  - Recent tags | place:sort=8&maxResults=10",
                  "  - Bookmarklet | javascript:alert(1)",
                  "  - Local file | file:///etc/hosts",
                  "  - About | about:config",
                  "  - No scheme | www.example.com",
                  "  - Data | data:text/html,hi",
                  "  - FTP & more | ftp://ftp.example.com/pub/",
                  "+ ",
                  "- Loose link | https://top.example.com/",
              }));
    // Kilobytes of icon data on one line, decoded.
    EXPECT_EQ(contents.tree.root.folders[0].links[2].icon.size(), 4096);
}

TEST(BookmarkFileReader, DecodesTheEncodingThatTheFileDeclares) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString title;
    };
    const QByteArray page =
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">\n"
        "<DL><p><DT><A HREF=\"http://a.example/\">%2</A></DL>";
    // Works on bytes, not on a QString, because the title has to go in exactly as the named
    // encoding writes it.
    auto withCharset = [&page](const char* charset, const QByteArray& title) {
        return QByteArray(page).replace("%1", charset).replace("%2", title);
    };
    // Writes the code units one by one, low byte first, after the mark FF FE: 网 (U+7F51) becomes
    // 51 7F. A proper encoder would replace the unpaired surrogate that one of the cases needs to
    // get through.
    auto utf16 = [](const QString& title) {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c :
             QStringLiteral("<A HREF=\"http://a.example/\">") + title + QStringLiteral("</A>")) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        return bytes;
    };
    // Where label and content disagree, the expected text shows which one wins. Byte 0x93 is a
    // control character in ISO-8859-1 but an opening quote in windows-1252. In UTF-7 `+AGEAYgBj-`
    // would read as `abc`, so the unchanged text proves that the label was ignored. Two bytes that
    // do not decode give two U+FFFD. That last literal is split because `\xFEb` would be taken as
    // one escape.
    const Case cases[] = {
        {"GBK export labelled gb2312, with a character beyond GB2312", FixtureBytes("gbk.html"),
         QStringLiteral("新浪网 首页 — 镕")},
        {"Big5 export", FixtureBytes("big5.html"), QStringLiteral("中文網站 繁體")},
        {"UTF-16 with its byte-order mark", utf16(QStringLiteral("UTF-16 网址")),
         QStringLiteral("UTF-16 网址")},
        {"UTF-8 byte-order mark over a wrong label",
         "\xEF\xBB\xBF" + withCharset("gbk", "\xE7\xBD\x91\xE5\x9D\x80"), QStringLiteral("网址")},
        {"ISO-8859-1 read as windows-1252", withCharset("ISO-8859-1", "\x93quoted\x94 caf\xE9"),
         QStringLiteral("“quoted” café")},
        {"x-mac-roman", withCharset("x-mac-roman", "caf\x8E"), QStringLiteral("café")},
        {"windows-1251", withCharset("windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2"),
         QStringLiteral("Привет")},
        {"no label: UTF-8",
         QByteArray(page).replace("charset=%1", "").replace("%2", "\xE7\xBD\x91"),
         QStringLiteral("网")},
        {"a label nobody knows: UTF-8", withCharset("x-nonsense", "\xE7\xBD\x91"),
         QStringLiteral("网")},
        {"a 16-bit label on an 8-bit file: UTF-8", withCharset("utf-16", "\xE7\xBD\x91"),
         QStringLiteral("网")},
        {"a label that does not read ASCII as ASCII (UTF-7): UTF-8",
         withCharset("utf-7", "+AGEAYgBj-"), QStringLiteral("+AGEAYgBj-")},
        {"an unpaired surrogate", utf16(QChar(0xD801) + QStringLiteral("x")),
         QStringLiteral("\uFFFDx")},
        {"bytes that do not decode",
         withCharset("utf-8",
                     "a\xFF\xFE"
                     "b"),
         QStringLiteral("a\uFFFD\uFFFDb")},
    };
    for (const Case& c : cases) {
        const BookmarkFileContents contents = ReadBookmarkFile(c.bytes);
        // Exactly one link is needed, as the lines below take the first one they find.
        ASSERT_EQ(contents.links, 1) << c.what;
        const bookmarks::Folder& root = contents.tree.root;
        // The link may stand at the top of the file or in its first folder, so it is taken from
        // whichever has it.
        const auto& links = root.links.empty() ? root.folders.at(0).links : root.links;
        EXPECT_EQ(links.at(0).title, c.title) << c.what;
    }
}

TEST(BookmarkFileReader, DecodesCharacterReferencesAsBrowsersDo) {
    struct Case {
        const char* title;
        const char* href;
        QString expectedTitle;
        QString expectedAddress;
    };
    // Numbers from 128 to 159 are read as windows-1252, as browsers do: 150 gives an en dash and
    // 0x80 the euro sign. Zero, a surrogate, 1114112 (one past the last code point) and a number
    // too large for 32 bits each give U+FFFD. In a title, runs of blanks, line breaks and `&nbsp;`
    // shrink to one blank; in an address, line breaks and tabs disappear, so `b\nc` becomes `bc`.
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;&#39;", "http://a/", "<>&\"''", "http://a/"},
        {"&eacute;&hellip;&euro;&Auml;", "http://a/", "é…€Ä", "http://a/"},
        {"&#x4E2D;&#25991;&#X6587", "http://a/", "中文文", "http://a/"},
        {"&#150;&#x80;&#0;&#xD800;&#1114112;&#99999999999;", "http://a/",
         "–€\uFFFD\uFFFD\uFFFD\uFFFD", "http://a/"},
        {"AT&T &unknown; & &amp", "http://a/", "AT&T &unknown; & &", "http://a/"},
        // In an address a reference needs its ';': query parameters stay as written.
        {"x", "http://a/?a=1&copy=2&amp;b=3&lt=4&nbsp;x", "x",
         "http://a/?a=1&copy=2&b=3&lt=4\u00A0x"},
        {"  several\n\t  lines&nbsp; of\r\ntext ", " \n http://a/b\nc \t", "several lines of text",
         "http://a/bc"},
    };
    for (const Case& c : cases) {
        // Both texts go into the markup unescaped, so an address in the table must not contain a
        // double quote.
        const QByteArray bytes = QByteArray("<DT><A HREF=\"") + c.href + "\">" + c.title + "</A>";
        const BookmarkFileContents contents = ReadBookmarkFile(bytes);
        ASSERT_EQ(contents.tree.root.links.size(), 1u) << c.title;
        EXPECT_EQ(contents.tree.root.links[0].title, c.expectedTitle) << c.title;
        EXPECT_EQ(contents.tree.root.links[0].url, c.expectedAddress) << c.href;
    }
}

// Attribute names and the word `true` count in either case, while `false` leaves a folder an
// ordinary one. A click count too large for 64 bits is held at 9223372036854775807, the largest
// signed value, and a negative one is shown as no count.
TEST(BookmarkFileReader, ReadsTheProgramsOwnClickCountAndTheSpecialFolders) {
    const QStringList outline = OutlineOf(
        "<DL><p>\n"
        "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Toolbar</H3>\n<DL><p>\n"
        "<DT><A HREF=\"http://a/\" LINVEX_CLICKS=\"42\">a</A>\n"
        "<DT><A HREF=\"http://b/\" linvex_clicks=\"99999999999999999999\">b</A>\n"
        "<DT><A HREF=\"http://c/\" LINVEX_CLICKS=\"-3\">c</A>\n"
        "</DL><p>\n"
        "<DT><H3 UNFILED_BOOKMARKS_FOLDER=\"TRUE\">Other Bookmarks</H3>\n<DL><p>\n</DL><p>\n"
        "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"false\">Not the toolbar</H3>\n<DL><p>\n</DL><p>\n"
        "</DL><p>\n");
    EXPECT_EQ(outline, QStringList({
                           "+ Bookmarks Toolbar [toolbar]",
                           "  - a | http://a/ {42}",
                           "  - b | http://b/ {9223372036854775807}",
                           "  - c | http://c/",
                           "+ Other Bookmarks [unfiled]",
                           "+ Not the toolbar",
                       }));
}

TEST(BookmarkFileReader, ReadsTheStoredAddressBesideItsHrefAsATextOfItsOwn) {
    BookmarkFileContents contents = ReadBookmarkFile(
        "<DL><p>\n"
        "<DT><A HREF=\"http://www.example.org/a\" LINVEX_ADDRESS=\"www.example.org/a\">a</A>\n"
        "<DT><A HREF=\"http://x.cn/\" LINVEX_ADDRESS=\"ftp://elsewhere/\">b</A>\n"
        "<DT><A HREF=\"http://y.cn/\" LINVEX_ADDRESS=\"http://y.cn/\">c</A>\n"
        "<DT><A HREF=\"http://z.cn/\" LINVEX_ADDRESS=\"\">d</A>\n"
        "</DL><p>\n");
    // LINVEX_ADDRESS is the only attribute of the program's own in this text, and it is enough to
    // mark the file as its export.
    ASSERT_TRUE(contents.tree.ownExport);
    std::vector<bookmarks::Link>& links = contents.tree.root.links;
    ASSERT_EQ(links.size(), 4u);
    // The four stored addresses are, in turn, the tail of their HREF, unrelated to it, equal to
    // it, and empty.
    const QStringList stored = {"www.example.org/a", "ftp://elsewhere/", "http://y.cn/", ""};
    for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i].storedAddress, stored[int(i)]);
    // Changing either text leaves the other as it was read, whether or not they share room.
    for (bookmarks::Link& link : std::span(links).first(3)) {
        // The empty fourth address is left out of this loop: with `!` appended and its first
        // character overwritten it would be `#`, not the `#!` that the comparison below builds.
        const QString url = link.url;
        const QString address = link.storedAddress;
        // Appending and then overwriting the first character touches both ends of the text; either
        // change would show in the URL if the two still shared their characters.
        link.storedAddress.append(u'!');
        link.storedAddress[0] = u'#';
        EXPECT_EQ(link.url, url);
        link.url.replace(0, 7, QStringLiteral("ftp://"));
        link.url.append(u'?');
        EXPECT_EQ(link.storedAddress, u'#' + address.mid(1) + u'!');
    }
    EXPECT_EQ(links[0].url, "ftp://www.example.org/a?");
    EXPECT_EQ(links[0].storedAddress, "#ww.example.org/a!");
    // fromUtf16 without a length reads up to the closing zero, so this also checks that the
    // changed text ends where its size says.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(links[0].storedAddress.utf16())),
              "#ww.example.org/a!");
}

TEST(BookmarkFileReader, FindsNothingInFilesThatAreNoBookmarkFiles) {
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    // A picture's bytes, with markup-like runs that are no items ("<h3" alone, "<a" without
    // an address).
    quint32 state = 12345;
    // A generator with a fixed start gives the same bytes in every run, so a failure can be
    // repeated. The arithmetic wraps at 32 bits, and the top byte is taken because the low bits of
    // such a generator repeat quickly. The markup goes in four times, at 0, 50000, 100000 and
    // 150000.
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        picture += char(state >> 24);
        if (i % 50000 == 0) picture += "<h3 <a name=x>";
    }
    const QByteArray inputs[] = {
        QByteArray(),
        "Just some notes.\nNothing to see here <b>really</b>.\n",
        "<html><body><p>A page without links</p></body></html>",
        picture,
    };
    for (const QByteArray& bytes : inputs) {
        const BookmarkFileContents contents = ReadBookmarkFile(bytes);
        EXPECT_EQ(contents.links, 0) << bytes.left(40).toHex().constData();
        EXPECT_EQ(contents.folders, 0) << bytes.left(40).toHex().constData();
    }
}

// Much of this test lies in its finishing at all: a reader whose work grows with the square of the
// input would seem to hang, and one that recurses by depth would crash.
TEST(BookmarkFileReader, StaysLinearAndBoundedOnHostileInput) {
    // Nesting far deeper than any real file: the tree stops at the depth limit (and can be
    // destroyed without exhausting the stack).
    QByteArray deep;
    for (int i = 0; i < 20000; ++i) deep += "<DT><H3>f</H3><DL><p>";
    deep += "<DT><A HREF=\"http://bottom/\">bottom</A>";
    const BookmarkFileContents contents = ReadBookmarkFile(deep);
    int depth = 0;
    const bookmarks::Folder* folder = &contents.tree.root;
    // Follows the last subfolder at each level, which here is the only chain there is.
    while (!folder->folders.empty()) {
        folder = &folder->folders.back();
        ++depth;
    }
    // Counts the folders below the root, so the tree may reach one level more than kMaxFolderDepth
    // before it stops growing.
    EXPECT_EQ(depth, bookmarks::kMaxFolderDepth + 1);
    // The link lies 20000 levels down in the file and is still kept, although the folders around
    // it are not.
    EXPECT_EQ(contents.links, 1);

    // Openings that never close: each is looked for once, not once per later tag.
    const QByteArray unclosed[] = {QByteArray("<!--<A HREF=\"x\">").repeated(100000),
                                   QByteArray("<A HREF=\"x>y</A>").repeated(100000),
                                   QByteArray("<A HREF='x>y</A>").repeated(100000),
                                   QByteArray("<!DOCTYPE").repeated(100000),
                                   QByteArray("<H3>").repeated(100000)};
    // The results do not matter here, only the time. The first input is 1.6 million bytes long;
    // searching it to the end again for each of its 100000 openings would take many billions of
    // steps.
    for (const QByteArray& bytes : unclosed) ReadBookmarkFile(bytes);

    // A title that runs on for megabytes is cut at the limit, not held whole.
    const BookmarkFileContents endless = ReadBookmarkFile(
        "<DT><A HREF=\"http://a/\">" + QByteArray("title ").repeated(2'000'000) + "</A>");
    ASSERT_EQ(endless.links, 1);
    const QString title = endless.tree.root.links[0].title;
    EXPECT_LE(title.size(), bookmarks::kMaxTitleChars);
    // The lower bound shows that the title was cut close to the limit and not dropped or cut
    // early. A few characters of slack allow for what is trimmed at the cut.
    EXPECT_GT(title.size(), bookmarks::kMaxTitleChars - 10);
    EXPECT_TRUE(title.startsWith("title title"));
}

TEST(BookmarkFileReader, ReadsAFileAWindowAtATimeAsItReadsItWhole) {
    // Tiny pieces split every multi-byte character and surrogate pair somewhere, and every
    // tag falls across an advance of the window somewhere.
    auto utf16 = [](const QByteArray& utf8) {
        // The length is given because these two bytes are the byte-order mark and not a text.
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : QString::fromUtf8(utf8))
            bytes += char(c.unicode() & 0xFF), bytes += char(c.unicode() >> 8);
        return bytes;
    };
    // The face takes four bytes in UTF-8 and a surrogate pair in UTF-16, so a small piece can end
    // inside it. The comment between the words must vanish and leave a single blank.
    const QByteArray emoji =
        "<DL><p><DT><H3>表情 \xF0\x9F\x98\x80</H3><DL><p><DT><A HREF=\"https://e.example/\">"
        "\xF0\x9F\x98\x80 <!-- a comment --> smile</A></DL><p></DL>";
    struct File {
        const char* what;
        QByteArray bytes;
        qsizetype lookahead;  // beyond the longest tag (the icon's data in the export)
    };
    // Each lookahead fits its own file. The icon in messy.html decodes to 4096 bytes, which would
    // be 5464 characters in base64, and so it gets by far the largest.
    const File files[] = {
        {"chromium_export.html", FixtureBytes("chromium_export.html"), 200},
        {"messy.html", FixtureBytes("messy.html"), 6000},
        {"gbk.html", FixtureBytes("gbk.html"), 100},
        {"big5.html", FixtureBytes("big5.html"), 100},
        {"UTF-16", utf16(emoji), 40},
        {"UTF-8", emoji, 40},
    };
    for (const auto& [what, bytes, lookahead] : files) {
        const BookmarkFileContents whole = ReadBookmarkFile(bytes);
        // Pieces of 1 byte split every character that is longer, pieces of 7 fall out of step with
        // characters of 2 and 4 bytes, and 4096 takes the small inputs in one piece.
        for (const qsizetype chunk : {1, 7, 4096}) {
            qsizetype offset = 0;
            const BookmarkFileContents streamed = bookmarks::ReadBookmarkStream(
                [&](char* buffer, qsizetype capacity) {
                    // Never more than the reader has room for, than the piece size, or than is
                    // left. Once the bytes are used up this is 0, which tells the reader that the
                    // source has ended.
                    const qsizetype n = std::min({capacity, chunk, bytes.size() - offset});
                    memcpy(buffer, bytes.constData() + offset, size_t(n));
                    offset += n;
                    return n;
                },
                {chunk, lookahead});
            // Compared with the reading of the whole, not with a written outline, so a mistake
            // common to both ways has to be caught by the tests above.
            EXPECT_EQ(Outline(streamed.tree), Outline(whole.tree)) << what << " by " << chunk;
            EXPECT_EQ(streamed.links, whole.links) << what;
            EXPECT_EQ(streamed.folders, whole.folders) << what;
            EXPECT_EQ(streamed.encoding, whole.encoding) << what;
        }
        // Without this, two readings that both found nothing would pass as equal.
        EXPECT_GT(whole.links, 0) << what;
    }
    // The one outline written out in full, so that the split characters are checked against a
    // known text as well.
    EXPECT_EQ(OutlineOf(emoji),
              QStringList({"+ 表情 \U0001F600", "  - \U0001F600 smile | https://e.example/"}));

    // A source that fails halfway: what came before is read, and the failure is told.
    int calls = 0;
    const BookmarkFileContents cut =
        bookmarks::ReadBookmarkStream([&](char* buffer, qsizetype) -> qsizetype {
            // A negative count means that the source failed, as opposed to the 0 that ends it. The
            // first call delivers a complete link and the next one fails.
            if (calls++ > 0) return -1;
            const QByteArray first = "<DT><A HREF=\"https://first.example/\">first</A>";
            memcpy(buffer, first.constData(), size_t(first.size()));
            return first.size();
        });
    EXPECT_TRUE(cut.readFailed);
    EXPECT_EQ(Outline(cut.tree), QStringList({"- first | https://first.example/"}));
    // Bytes already in memory have no source that could fail, so the flag stays clear.
    EXPECT_FALSE(ReadBookmarkFile(emoji).readFailed);
}
