/*
 * Checks the text that the bookmark writer produces and that the reader takes it back unchanged. A
 * hand-built tree goes through WriteBookmarkFile and the output is examined line by line, then
 * BookmarkFileLines is driven directly with texts made up of characters that must be escaped. The
 * last test sends trees through writer and reader and compares their outlines, so a change to
 * either side that loses structure shows up there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <limits>
#include <utility>

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/BookmarkFileWriter.h"
#include "tests/bookmarks/BookmarkOutline.h"

using namespace bookmarks;

namespace {

Link MakeLink(const QString& title, const QString& url, std::optional<qint64> clicks) {
    Link link;
    link.title = title;
    link.url = url;
    link.clicks = clicks;
    return link;
}

// What the catalogue export hands the writer, with the texts that need escaping.
BookmarkTree SampleTree() {
    BookmarkTree tree;
    Folder channel;
    channel.title = QStringLiteral("技术 & <开发>");
    Folder section;
    section.title = QStringLiteral("开发 / 前端 \"新\"");
    section.links.push_back(MakeLink(QStringLiteral("A & B <c> \"d\" 'e'"),
                                     QStringLiteral("https://a.example/?x=1&y=\"2\"<>"), 12));
    section.links.push_back(MakeLink(QStringLiteral("零"), QStringLiteral("http://b.example/"), 0));
    channel.folders.push_back(section);
    Folder empty;
    empty.title = QStringLiteral("空栏目");
    channel.folders.push_back(empty);
    tree.root.folders.push_back(channel);
    Folder emptyChannel;
    emptyChannel.title = QStringLiteral("空频道");
    tree.root.folders.push_back(emptyChannel);
    Folder toolbar;
    toolbar.title = QStringLiteral("书签工具栏");
    toolbar.role = Folder::Role::Toolbar;
    tree.root.folders.push_back(toolbar);
    return tree;
}

}  // namespace

TEST(BookmarkFileWriter, WritesTheLineFormatThatLineBasedReadersNeed) {
    const QByteArray bytes = WriteBookmarkFile(SampleTree(), QStringLiteral("书签"), 1700000000);
    // The empty piece after the final newline is dropped, so the last entry is the last line
    // written, which the check on closing lists relies on.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "<!DOCTYPE NETSCAPE-Bookmark-file-1>");
    EXPECT_TRUE(
        lines.contains("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">"));

    // Titles and addresses may hold no raw angle bracket or quote, so one character left unescaped
    // makes the whole line fail to match.
    const QRegularExpression folderLine(QStringLiteral(
        R"(^ *<DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000000"( PERSONAL_TOOLBAR_FOLDER="true")?>[^<>"]*</H3>$)"));
    const QRegularExpression linkLine(QStringLiteral(
        R"(^ *<DT><A HREF="[^<>"]*" ADD_DATE="1700000000" LINVEX_CLICKS="\d+">[^<>"]*</A>$)"));
    // Matches what must not occur: a bracket that starts no upper-case tag or declaration, or a
    // tag name with a lower-case letter in it.
    const QRegularExpression upperCaseTags(
        QStringLiteral(R"(<(?![!/A-Z]|/[A-Z])|<[!/]?[A-Z]*[a-z])"));
    int open = 0, folders = 0, links = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString item = line.trimmed();
        if (item.startsWith("<DT><H3")) {
            ++folders;
            EXPECT_TRUE(folderLine.match(line).hasMatch()) << qPrintable(line);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].trimmed(), "<DL><p>") << "a folder's list follows it";
        } else if (item.startsWith("<DT><A")) {
            ++links;
            EXPECT_TRUE(linkLine.match(line).hasMatch()) << qPrintable(line);
        } else if (item.contains("DL>")) {
            EXPECT_TRUE(item == "<DL><p>" || item == "</DL><p>") << qPrintable(line);
            // The depth counts the top list too: it is 1 at the start, 2 inside the first channel,
            // 3 inside its section, and reaches 0 at the final line.
            open += item == "<DL><p>" ? 1 : -1;
            // A line reader stops at a list end with nothing open: only the last may close all.
            EXPECT_TRUE(open > 0 || i == lines.size() - 1) << i;
        }
        if (!item.startsWith("<!--") && !item.startsWith("It will") && !item.startsWith("DO NOT")) {
            // The paragraph mark is the one lower-case tag allowed, so it is taken out of a copy
            // first.
            EXPECT_FALSE(upperCaseTags.match(QString(item).remove("<p>")).hasMatch())
                << qPrintable(line);
        }
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(folders, 5);
    EXPECT_EQ(links, 2);
    EXPECT_TRUE(bytes.contains("A &amp; B &lt;c&gt; &quot;d&quot; 'e'</A>"));
    EXPECT_TRUE(bytes.contains("HREF=\"https://a.example/?x=1&amp;y=&quot;2&quot;&lt;&gt;\""));
}

TEST(BookmarkFileWriter, WritesALinkWhoseTextsAreAllReferencesWhole) {
    // Every byte a reference, the address twice (it has no scheme), the widest count.
    const std::pair<char, const char*> references[] = {
        {'&', "&amp;"},  {'<', "&lt;"},   {'>', "&gt;"},  {'"', "&quot;"},
        {'\n', "&#10;"}, {'\r', "&#13;"}, {'\t', "&#9;"},
    };
    // 300 rounds of seven characters give 2100 bytes, none of which can be copied through as it
    // is.
    QByteArray text, escaped;
    for (int i = 0; i < 300; ++i)
        for (const auto& [byte, reference] : references) {
            text += byte;
            escaped += reference;
        }
    QByteArray out = "before\n";
    BookmarkFileLines lines(out, 5);
    // The minimum is the longest 64-bit number in decimal, 19 digits and a sign. Depth 2 is
    // indented by eight spaces and depth 1 by four. Without a count, as in the second call, the
    // click attribute is left out.
    lines.Link(2, text, text, std::numeric_limits<qint64>::min());
    lines.Link(1, "t", "https://e.example/", std::nullopt);
    EXPECT_EQ(out, "before\n        <DT><A HREF=\"http://" + escaped + "\" LINVEX_ADDRESS=\"" +
                       escaped + "\" ADD_DATE=\"5\" LINVEX_CLICKS=\"-9223372036854775808\">" +
                       escaped +
                       "</A>\n    <DT><A HREF=\"https://e.example/\" ADD_DATE=\"5\">t</A>\n");
}

TEST(BookmarkFileWriter, WhatItWritesReadsBackAsTheSameTree) {
    const BookmarkTree tree = SampleTree();
    // An outline holds titles, roles, addresses and click counts, so the file title and time given
    // to the writer play no part.
    EXPECT_EQ(Outline(ReadBookmarkFile(WriteBookmarkFile(tree, "t", 0)).tree), Outline(tree));

    // Every fixture, the fuzzer's findings included: read, written, read again, the same.
    const QStringList fixtures =
        QDir(QStringLiteral(LINVEX_BOOKMARK_FIXTURES)).entryList({"*.html"}, QDir::Files);
    // A wrong or empty fixture folder would let the loop below pass without checking anything.
    ASSERT_GE(fixtures.size(), 5);
    for (const QString& name : fixtures) {
        const BookmarkTree first = ReadBookmarkFile(FixtureBytes(name)).tree;
        const BookmarkTree second = ReadBookmarkFile(WriteBookmarkFile(first, "t", 0)).tree;
        EXPECT_EQ(Outline(second), Outline(first)) << qPrintable(name);
    }
}
