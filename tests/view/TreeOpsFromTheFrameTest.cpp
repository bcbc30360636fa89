// The operations reached through the main frame's menu commands, with the site list beside
// the tree following the tree's selection.
#include "tests/tree/TreeFixture.h"
#include "tests/view/ViewFixture.h"

namespace {

TEST(TreeOpsFromTheFrame, DeletingTheSelectedSectionShowsWhatTheNextSelectionBrings) {
    ShownFrame shown;
    ASSERT_TRUE(shown.loaded);
    CCategoryTreeCtrl& tree = *shown.Tree();

    // A new, empty section of the first channel; its only neighbour is the one before it.
    tree.SelectItem(shown.Channel(0));
    PushNameDriver(nullptr, "新栏目");
    shown.frame.OnCommand(ID_ADD_SECTION);
    QTreeWidgetItem* added = shown.Channel(0)->child(2);
    ASSERT_NE(added, nullptr);
    tree.SelectItem(added);
    EXPECT_TRUE(shown.ListNames().isEmpty());
    PushNameDriver(nullptr, std::nullopt);
    shown.frame.OnCommand(ID_DELETE_SECTION);
    EXPECT_EQ(shown.Channel(0)->childCount(), 2);
    EXPECT_EQ(tree.GetSelectedItem(), shown.Channel(0)->child(1));
    EXPECT_EQ(shown.ListNames(), (QStringList{"百度", "必应"}));

    // The only section of a channel: the channel is selected next and the list stays empty.
    tree.SelectItem(shown.Channel(1)->child(0));
    EXPECT_TRUE(shown.ListNames().isEmpty());
    PushNameDriver(nullptr, std::nullopt);
    shown.frame.OnCommand(ID_DELETE_SECTION);
    EXPECT_EQ(tree.GetSelectedItem(), shown.Channel(1));
    EXPECT_TRUE(shown.ListNames().isEmpty());

    EXPECT_EQ(shown.catalogue.Rows(R"(SELECT "ID" FROM "二级类" ORDER BY "ID")"),
              (QStringList{"9", "11", "12"}));
    EXPECT_EQ(shown.messages.Count(), 0);
}

TEST(TreeOpsFromTheFrame, RefusalIsOwnedByTheTreePage) {
    ShownFrame shown;
    ASSERT_TRUE(shown.loaded);
    shown.Tree()->SelectItem(shown.Channel(0));
    shown.frame.OnCommand(ID_DELETE_CHANNEL);
    ASSERT_EQ(shown.messages.Count(), 1);
    EXPECT_EQ(shown.messages.Messages()[0].owner, shown.view->m_treePage);
    EXPECT_EQ(shown.messages.Texts(), QStringList{"删除频道|不能删除有栏目的频道!"});
}

}  // namespace
