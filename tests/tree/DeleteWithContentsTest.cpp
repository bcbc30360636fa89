// A channel or section deleted with everything under it, after one question; the designed
// deletions keep refusing what is not empty.
#include <QSignalSpy>

#include "tests/tree/TreeFixture.h"

namespace {

// Works the tree page's delete commands and compares the tree, the channel and section tables and,
// through Sites, the filed sites before and after. A deletion must change them together or not at
// all: after a no, after a failure halfway, or when the selected row has already disappeared from
// the catalogue.
class DeleteWithContents : public TreePageTest {
protected:
    QStringList Sites() {
        return m_catalogue.Rows(
            R"(SELECT "一级ID", "二级ID", "网站名称" FROM "网址大全" ORDER BY "网站名称")");
    }
};

TEST_F(DeleteWithContents, AsksWithTheCountsAndDeletesOnlyOnYes) {
    const struct {
        const char* name;
        // A function and not a pointer, because the tree is cleared and loaded again after each
        // case, which destroys its items.
        std::function<QTreeWidgetItem*()> item;
        int command;
        const char* question;
        // The cases run in order on one catalogue, so each expects what the earlier ones left: 国际
        // is gone from the third case on because the second deleted it.
        QStringList treeAfter;
        QStringList sitesAfter;
    } cases[] = {
        // The site filed under ("2", "1") is not section 1's: it stays.
        {"a section without sites",
         [&] { return Section("新闻", 0); },
         ID_TREE_DELETE_SECTION_WITH_CONTENTS,
         "删除栏目及其内容|将删除栏目“国内”及其 0 个网站，确定吗？",
         {"新闻=1", "  国内=2", "  国际=3", "工具=2", "  编程=4", "空频道=3"},
         {"1|3|BBC", "2|1|错位"}},
        {"a section with its site",
         [&] { return Section("新闻", 1); },
         ID_TREE_DELETE_SECTION_WITH_CONTENTS,
         "删除栏目及其内容|将删除栏目“国际”及其 1 个网站，确定吗？",
         {"新闻=1", "  国内=2", "工具=2", "  编程=4", "空频道=3"},
         {"2|1|错位"}},
        // From a section the channel's item is meant; every site filed under the channel goes.
        {"a channel from its section",
         [&] { return Section("工具", 0); },
         ID_TREE_DELETE_CHANNEL_WITH_CONTENTS,
         "删除频道及其内容|将删除频道“工具”及其 1 个栏目、1 个网站，确定吗？",
         {"新闻=1", "  国内=2", "空频道=3"},
         {}},
        {"an empty channel",
         [&] { return Channel("空频道"); },
         ID_TREE_DELETE_CHANNEL_WITH_CONTENTS,
         "删除频道及其内容|将删除频道“空频道”及其 0 个栏目、0 个网站，确定吗？",
         {"新闻=1", "  国内=2"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.item());
        const QStringList tree = TreeItems();
        const QStringList db = Database();
        const QStringList sites = Sites();
        m_messages.Clear();
        // The first round answers no and must leave tree, tables and sites as they were; the
        // second round, with no answer queued, is taken as a yes.
        m_messages.Answer(IDNO);
        EXPECT_TRUE(m_page.OnCommand(c.command));
        EXPECT_EQ(m_messages.Texts(), QStringList{c.question});
        EXPECT_EQ(TreeItems(), tree);
        EXPECT_EQ(Database(), db);
        EXPECT_EQ(Sites(), sites);

        // Created after the refused round, so the single signal it counts belongs to the confirmed
        // deletion.
        QSignalSpy deleted(&m_page, &CCategoryTreeDlg::contentsDeleted);
        m_messages.Clear();
        m_page.OnCommand(c.command);
        EXPECT_EQ(m_messages.Count(), 1);
        EXPECT_EQ(deleted.count(), 1);
        EXPECT_EQ(TreeItems(), c.treeAfter);
        EXPECT_EQ(Sites(), c.sitesAfter);
        // What the tree shows is what the catalogue holds.
        Tree().clear();
        Load();
        EXPECT_EQ(TreeItems(), c.treeAfter);
    }
}

// 新闻 still has three sections, and 国际, its third, still has the BBC site, so both plain deletions
// must stop with a message. The size of 8 is three channels, the "--" line and four sections.
TEST_F(DeleteWithContents, TheDesignedDeletionsStillRefuse) {
    Select(Channel("新闻"));
    m_page.DeleteChannel();
    Select(Section("新闻", 2));
    m_page.DeleteSection();
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"删除频道|不能删除有栏目的频道!", "删除栏目|不能删除有网站的栏目!"}));
    EXPECT_EQ(Database().size(), 8);
}

TEST_F(DeleteWithContents, WhatAnotherProgramDeletedMeanwhileReadsTheCatalogueAgain) {
    Select(Section("新闻", 2));
    // The row goes behind the page's back while its item stays selected in the tree, so the
    // command starts from an item that no longer has a section.
    m_catalogue.Exec(R"(DELETE FROM "二级类" WHERE "ID" = 3;)");
    QSignalSpy stale(&m_page, &CCategoryTreeDlg::catalogueStale);
    QSignalSpy deleted(&m_page, &CCategoryTreeDlg::contentsDeleted);
    m_page.DeleteSectionWithContents();
    EXPECT_EQ(stale.count(), 1);
    EXPECT_EQ(deleted.count(), 0);
    // Its site stays: nothing was deleted.
    EXPECT_EQ(Sites(), (QStringList{"1|3|BBC", "2|1|错位"}));
}

// SQLite's ABORT takes back only the statement that failed. Whatever the deletion removed before
// it reached the sections returns only if the whole deletion is one transaction, which the
// unchanged tables and sites show.
TEST_F(DeleteWithContents, AFailureHalfwayLeavesEverythingInPlace) {
    m_catalogue.Exec(R"(CREATE TRIGGER no_section BEFORE DELETE ON "二级类"
                        BEGIN SELECT RAISE(ABORT, 'no'); END;)");
    const QStringList tree = TreeItems();
    const QStringList db = Database();
    Select(Channel("新闻"));
    m_page.DeleteChannelWithContents();
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"删除频道及其内容|将删除频道“新闻”及其 3 个栏目、1 个网站，确定吗？",
                           "数据库删除|删除失败"}));
    EXPECT_EQ(TreeItems(), tree);
    EXPECT_EQ(Database(), db);
    EXPECT_EQ(Sites(), (QStringList{"1|3|BBC", "2|1|错位"}));
}

}  // namespace
