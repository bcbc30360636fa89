/*
 * Runs the tree page's section add, rename and delete against a small catalogue file and checks
 * that the tree, the stored rows and the recorded messages agree afterwards. The operations work
 * on the tree's selection, so a test selects an item first. Where a name dialog is expected, its
 * driver must be queued before the operation is called, because the dialog runs inside that call.
 * The expected IDs build on the fixture's rows, whose highest section ID is 4, so the first
 * section added gets 5.
 */
#include "tests/tree/TreeFixture.h"

namespace {

using SectionOps = TreePageTest;

// The cases share one page and one catalogue, so their order matters: the sections added get 5, 6
// and 7 in turn. A selected section stands for its channel, so the new one goes to the end of that
// channel and not beneath the selection.
TEST_F(SectionOps, AddSectionAppendsToTheChannelOfTheSelection) {
    const struct {
        const char* channel;
        int selectedSection;  // -1: the channel itself
        const char* expected;
    } cases[] = {
        {"工具", -1, "  网页=5"},
        {"工具", 0, "  网页=6"},
        {"空频道", -1, "  网页=7"},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* channel = Channel(c.channel);
        QTreeWidgetItem* selected =
            c.selectedSection < 0 ? channel : channel->child(c.selectedSection);
        Select(selected);
        // Taken before the add, since adding a child must neither open nor close the channel.
        const bool expanded = channel->isExpanded();
        NameDlgSeen seen;
        // The typed name has blanks on both sides, while the tree and the table are expected to
        // hold it without them.
        PushNameDriver(&seen, "  网页 ");
        m_page.AddSection();
        EXPECT_EQ(seen.title, "添加栏目");
        EXPECT_EQ(seen.mode, 0);
        EXPECT_EQ(seen.shown, "");
        QTreeWidgetItem* added = channel->child(channel->childCount() - 1);
        EXPECT_EQ("  " + Describe(added), c.expected);
        EXPECT_EQ(Tree().GetSelectedItem(), selected);
        EXPECT_EQ(channel->isExpanded(), expanded);
        // The newest row must carry the ID kept in the tree item and the channel's ID: "5|网页|2"
        // after the first case, "7|网页|3" after the last.
        EXPECT_EQ(m_catalogue.Rows(
                      R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID" DESC LIMIT 1)"),
                  QStringList{QString::number(CCategoryTreeCtrl::GetItemData(added)) + "|网页|" +
                              QString::number(CCategoryTreeCtrl::GetItemData(channel))});
    }
    // One section from the fixture and two from the first two cases.
    EXPECT_EQ(Channel("工具")->childCount(), 3);
    EXPECT_EQ(m_messages.Count(), 0);
}

// A channel loaded without sections is collapsed, and its first section added shows it still
// collapsed, as for a channel added in the session.
TEST_F(SectionOps, ChannelWithoutSectionsStaysCollapsedWhenItGetsOne) {
    EXPECT_TRUE(Channel("新闻")->isExpanded());
    EXPECT_FALSE(Channel("空频道")->isExpanded());
    Select(Channel("空频道"));
    // Nothing is recorded here; the driver only types the name and presses OK.
    PushNameDriver(nullptr, "网页");
    m_page.AddSection();
    ASSERT_EQ(Channel("空频道")->childCount(), 1);
    EXPECT_FALSE(Channel("空频道")->isExpanded());
}

// A name that other sections carry, here and in other channels, still reads back the new ID.
TEST_F(SectionOps, AddSectionWithARepeatedNameGetsItsOwnId) {
    // "新闻" already has two sections of this name. A lookup by name and channel would match 1, 2
    // and 5, so the ID has to come from the insert itself.
    for (const char* channel : {"新闻", "工具"}) {
        Select(Channel(channel));
        PushNameDriver(nullptr, "国内");
        m_page.AddSection();
    }
    EXPECT_EQ(Sections(), (QStringList{"1|国内|1", "2|国内|1", "3|国际|1", "4|编程|2", "5|国内|1",
                                       "6|国内|2"}));
    EXPECT_EQ(TreeItems(), (QStringList{"新闻=1", "  国内=1", "  国内=2", "  国际=3", "  国内=5",
                                        "工具=2", "  编程=4", "  国内=6", "空频道=3"}));
}

TEST_F(SectionOps, AddSectionStoresAwkwardNamesExactly) {
    Select(Channel("空频道"));
    // A single quote ends an SQL string, % and _ are LIKE wildcards, double quotes enclose SQL
    // identifiers, and the last name is 1000 characters long. Each must come back from tree and
    // table unchanged.
    const QString names[] = {"it's", "50%_off", "\"引号\"", QString(1000, QChar(u'长'))};
    for (const QString& name : names) {
        PushNameDriver(nullptr, name);
        m_page.AddSection();
        QTreeWidgetItem* item = Channel("空频道")->child(Channel("空频道")->childCount() - 1);
        ASSERT_EQ(CCategoryTreeCtrl::GetItemText(item), name);
        EXPECT_EQ(
            m_catalogue.Rows(R"(SELECT "ID", "类名" FROM "二级类" ORDER BY "ID" DESC LIMIT 1)"),
            QStringList{QString::number(CCategoryTreeCtrl::GetItemData(item)) + '|' + name});
    }
}

TEST_F(SectionOps, ModifySectionRenamesOnlyTheChosenOneOfTwoNamesakes) {
    // Index 1 is the section with ID 2; its namesake at index 0 has ID 1 and must keep its name,
    // so the rename has to go by ID.
    Select(Section("新闻", 1));
    NameDlgSeen seen;
    PushNameDriver(&seen, " 港澳台 ");
    m_page.ModifySection();
    EXPECT_EQ(seen.title, "修改栏目");
    EXPECT_EQ(seen.mode, 1);
    EXPECT_EQ(seen.shown, "国内");
    EXPECT_EQ(Sections(), (QStringList{"1|国内|1", "2|港澳台|1", "3|国际|1", "4|编程|2"}));
    EXPECT_EQ(TreeItems(), (QStringList{"新闻=1", "  国内=1", "  港澳台=2", "  国际=3", "工具=2",
                                        "  编程=4", "空频道=3"}));
    // The renamed section keeps its place and the selection.
    EXPECT_EQ(Tree().GetSelectedItem(), Section("新闻", 1));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(SectionOps, ModifySectionOfAVanishedRecordLeavesTheTree) {
    // Removes the row behind the page's back: the tree was loaded earlier and still shows "编程=4".
    m_catalogue.Exec(R"(DELETE FROM "二级类" WHERE "ID" = 4)");
    Select(Section("工具", 0));
    PushNameDriver(nullptr, "新名");
    m_page.ModifySection();
    // With no record left to rename, the tree keeps the old text although the dialog was
    // confirmed, and no message appears.
    EXPECT_EQ(Describe(Section("工具", 0)), "编程=4");
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(SectionOps, DeleteSectionRemovesOnlyTheChosenOneOfTwoNamesakes) {
    // The site filed under channel 2 with section ID 1 is no site of this section.
    Select(Section("新闻", 0));
    NameDlgSeen seen;
    // Emptying the name edit doesn't stop the deletion: in this mode the text is only shown.
    PushNameDriver(&seen, "");
    m_page.DeleteSection();
    EXPECT_EQ(seen.title, "删除栏目");
    EXPECT_EQ(seen.mode, 2);
    EXPECT_EQ(seen.shown, "国内");
    EXPECT_EQ(Sections(), (QStringList{"2|国内|1", "3|国际|1", "4|编程|2"}));
    EXPECT_EQ(TreeItems(),
              (QStringList{"新闻=1", "  国内=2", "  国际=3", "工具=2", "  编程=4", "空频道=3"}));
    // Both sites are still there, so the deletion took none along, not even the one with section
    // ID 1 in the other channel.
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT count(*) FROM "网址大全")"), QStringList{"2"});
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(SectionOps, SectionCanBeDeletedOnceItsLastSiteIsGone) {
    Select(Section("新闻", 2));
    // Section 3 still holds a site, so the refusal comes before any name dialog and no driver is
    // queued for this call.
    m_page.DeleteSection();
    EXPECT_EQ(m_messages.Texts(), QStringList{"删除栏目|不能删除有网站的栏目!"});
    m_catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "二级ID" = '3')");
    // No text is typed; the driver just confirms the name shown.
    PushNameDriver(nullptr, std::nullopt);
    m_page.DeleteSection();
    EXPECT_EQ(Sections(), (QStringList{"1|国内|1", "2|国内|1", "4|编程|2"}));
    EXPECT_EQ(Channel("新闻")->childCount(), 2);
    // The one message is the earlier refusal; the successful deletion adds none.
    EXPECT_EQ(m_messages.Count(), 1);
}

}  // namespace
