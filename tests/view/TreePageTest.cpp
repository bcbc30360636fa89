// The category tree page: selections fill the list, the context menu, item removal.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/BCMenu.h"
#include "res/resource.h"
#include "sites/LinkLine.h"
#include "tests/view/ViewFixture.h"

namespace {

// Searches channels and sections alike and returns the first exact match, so a test reaches the
// intended item only while its text is unique in the catalogue. A text that matches nothing gives
// nullptr, which the deletion test below uses as its proof that an item is gone.
QTreeWidgetItem* FindItem(CCategoryTreeCtrl* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// One run of selections made in order in the same window, with what must remain once the last of
// them is done.
struct SelectCase {
    const char* name;
    QStringList selections;  // item texts, in order
    QStringList list;        // names in the list afterwards
    const char* link;        // link line afterwards
};
// Google Test finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the bytes of the struct.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class TreeSelection : public testing::TestWithParam<SelectCase> {};

// Runs the selections through SelectItem and checks the list after the last one. A channel leaves
// the list as the preceding section filled it, while a section without sites empties it.
TEST_P(TreeSelection, SectionsFillTheListChannelsLeaveIt) {
    ShownFrame f;
    for (const QString& text : GetParam().selections) {
        QTreeWidgetItem* item = FindItem(f.Tree(), text);
        // The assertion ends the test at a mistyped name, before a null item can reach SelectItem.
        ASSERT_NE(item, nullptr) << text.toStdString();
        f.Tree()->SelectItem(item);
        EXPECT_EQ(f.Tree()->GetSelectedItem(), item);
    }
    EXPECT_EQ(f.ListNames(), GetParam().list);
    // The address array runs parallel to the rows, so it has to shrink and grow with them, down to
    // zero for an empty section.
    EXPECT_EQ(f.view->m_arrAddress.size(), GetParam().list.size());
    // The link line follows the first row when there is one. With 国内新闻 the list has no rows and
    // the text of the section before it stays.
    EXPECT_EQ(f.view->m_linkLine->text(), QString::fromUtf8(GetParam().link));
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeSelection,
    testing::Values(SelectCase{"Section", {"搜索引擎"}, {"百度", "必应"}, "https://www.baidu.com/"},
                    SelectCase{"ChannelKeepsList",
                               {"搜索引擎", "新闻资讯"},
                               {"百度", "必应"},
                               "https://www.baidu.com/"},
                    SelectCase{"EmptySectionKeepsLinkText",
                               {"搜索引擎", "国内新闻"},
                               {},
                               "https://www.baidu.com/"},
                    SelectCase{"BackToFirst",
                               {"搜索引擎", "门户网站"},
                               {"新浪", "网易", "搜狐"},
                               "https://www.sina.com.cn/"}),
    [](const testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

// The two sections are neighbours under one channel, so a single Down from the first lands on the
// second, and the list must fill without a call to SelectItem.
TEST(TreeSelection, KeyboardMovesFillTheList) {
    ShownFrame f;
    f.Tree()->SelectItem(FindItem(f.Tree(), "门户网站"));
    f.Tree()->setFocus();
    QTest::keyClick(f.Tree(), Qt::Key_Down);
    EXPECT_EQ(f.Tree()->GetSelectedItem()->text(0), "搜索引擎");
    EXPECT_EQ(f.ListNames(), QStringList({"百度", "必应"}));
}

// Qt's single selection mode lets Ctrl with a click clear the selected item. Here both the click
// and Ctrl+Space must leave the section selected and its list in place.
TEST(TreeSelection, CtrlClickOrCtrlSpaceKeepsTheSelectedItem) {
    ShownFrame f;
    QTreeWidgetItem* section = FindItem(f.Tree(), "搜索引擎");
    f.Tree()->SelectItem(section);
    f.Tree()->setFocus();
    // visualItemRect answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the tree widget itself.
    const QPoint label = f.Tree()->visualItemRect(section).center();
    QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, label);
    EXPECT_EQ(f.Tree()->GetSelectedItem(), section);
    QTest::keyClick(f.Tree(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(f.Tree()->GetSelectedItem(), section);
    EXPECT_EQ(f.ListNames(), QStringList({"百度", "必应"}));
}

// Right clicks: where the click lands decides the menu and the selection.
enum class Where { Label, RightOfLabel, Button, Below };

// The last field is compared only if a menu appeared, so the cases without a menu leave it empty
// whatever the list shows.
struct MenuCase {
    const char* name;
    const char* preselected;  // item selected before the click, or nullptr
    const char* target;       // item whose row is clicked (the last item for Below)
    Where where;
    QList<int> menuIds;  // empty: no menu
    QStringList menuTexts;
    const char* selectedAfter;  // nullptr: nothing selected
    QStringList listWhileMenuOpen;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// The designed items, then behind a separator the deletion with everything under the item.
const QList<int> kChannelIds{ID_TREE_ADD_SECTION,
                             ID_TREE_MODIFY_CHANNEL,
                             ID_TREE_DELETE_CHANNEL,
                             0,
                             ID_TREE_ADD_CHANNEL,
                             0,
                             ID_TREE_DELETE_CHANNEL_WITH_CONTENTS};
// Parallel to kChannelIds: a separator is id 0 with an empty text, here at positions 3 and 5.
const QStringList kChannelTexts{
    "添加栏目", "修改频道", "删除频道", "", "添加频道", "", "删除频道及其内容(&A)..."};
const QList<int> kSectionIds{ID_TREE_ADD_SITE, ID_TREE_MODIFY_SECTION, ID_TREE_DELETE_SECTION, 0,
                             ID_TREE_DELETE_SECTION_WITH_CONTENTS};
// Parallel to kSectionIds, with the one separator at position 3.
const QStringList kSectionTexts{"添加网站", "修改栏目", "删除栏目", "", "删除栏目及其内容(&A)..."};
// The sites of 门户网站 by falling click count, 12, 9 and 7, although the catalogue inserts the one
// with 9 first. This is also what a new window lists before anything is selected.
const QStringList kFirstList{"新浪", "网易", "搜狐"};

class TreeContextMenu : public testing::TestWithParam<MenuCase> {
protected:
    // The driver outlives the test body and holds references to its locals. Google Test calls
    // TearDown after a failed assertion too, so no later test can run into a stale driver.
    void TearDown() override { SetPopupMenuDriver({}); }
};

// Computes a click point from the target's row, right-clicks there, and records the menu through a
// driver that takes the place of a user.
TEST_P(TreeContextMenu, OffersTheItemsOfTheHitItem) {
    const MenuCase& c = GetParam();
    ShownFrame f;
    CCategoryTreeCtrl* tree = f.Tree();
    if (c.preselected) tree->SelectItem(FindItem(tree, c.preselected));

    QTreeWidgetItem* target = FindItem(tree, c.target);
    ASSERT_NE(target, nullptr);
    const QRect row = tree->visualItemRect(target);
    QPoint point;
    switch (c.where) {
        case Where::Label:
            point = row.center();
            break;
        case Where::RightOfLabel:
            point = QPoint(tree->viewport()->width() - 3, row.center().y());
            break;
        case Where::Button:
            // The row rectangle starts at the label's side of the indentation, so half an
            // indentation to its left is the middle of the expand button's column. With an
            // indentation of 20 that is 10 pixels left of the row.
            point = QPoint(row.left() - tree->indentation() / 2, row.center().y());
            break;
        case Where::Below:
            // Three row heights under the bottom of the last row, where no item lies.
            point = QPoint(row.center().x(), row.bottom() + 3 * row.height());
            break;
    }
    // A point beyond the viewport would hit nothing, and the cases that expect no menu would then
    // pass without testing anything.
    ASSERT_LT(point.y(), tree->viewport()->height()) << "tree too small for the case";
    QTreeWidgetItem* dummy = nullptr;
    // Ties the computed point to the tree's own hit test: it must report the button in the Button
    // case and in no other.
    EXPECT_EQ(tree->HitTest(point, &dummy) == CCategoryTreeCtrl::HitButton,
              c.where == Where::Button);

    int shown = 0;
    QList<int> ids;
    QStringList texts, listWhileOpen;
    SetPopupMenuDriver([&](BCMenu& menu) {
        ++shown;
        ids = menu.ItemIds();
        texts = menu.ItemTexts();
        // Read inside the driver, while the menu is open, to show that the right click had already
        // filled the list by then.
        listWhileOpen = f.ListNames();
        // Chooses no command, so the checks below see the effect of the click alone.
        return 0;
    });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, point);

    EXPECT_EQ(shown, c.menuIds.isEmpty() ? 0 : 1);
    EXPECT_EQ(ids, c.menuIds);
    EXPECT_EQ(texts, c.menuTexts);
    QTreeWidgetItem* selected = tree->GetSelectedItem();
    // A null selectedAfter becomes a null QString, which equals the empty one used when nothing is
    // selected.
    EXPECT_EQ(selected ? selected->text(0) : QString(), QString::fromUtf8(c.selectedAfter));
    if (shown) {
        EXPECT_EQ(listWhileOpen, c.listWhileMenuOpen);
    }
    // Nothing collapsed or expanded by the right button.
    EXPECT_TRUE(FindItem(tree, "综合门户")->isExpanded());
}

// The menu follows the item that was hit, not the selection: over the expand button of 新闻资讯 the
// channel menu opens while 搜索引擎 stays selected. On a label, or to the right of it, the hit item is
// selected first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeContextMenu,
    testing::Values(
        MenuCase{"ChannelLabel", nullptr, "综合门户", Where::Label, kChannelIds, kChannelTexts,
                 "综合门户", kFirstList},
        MenuCase{"SectionLabelSelectsAndFillsFirst",
                 nullptr,
                 "搜索引擎",
                 Where::Label,
                 kSectionIds,
                 kSectionTexts,
                 "搜索引擎",
                 {"百度", "必应"}},
        MenuCase{"RightOfSectionLabel",
                 "门户网站",
                 "搜索引擎",
                 Where::RightOfLabel,
                 kSectionIds,
                 kSectionTexts,
                 "搜索引擎",
                 {"百度", "必应"}},
        MenuCase{"ChannelWithoutSections", nullptr, "生活娱乐", Where::Label, kChannelIds,
                 kChannelTexts, "生活娱乐", kFirstList},
        MenuCase{"ExpandButtonKeepsSelection",
                 "搜索引擎",
                 "新闻资讯",
                 Where::Button,
                 kChannelIds,
                 kChannelTexts,
                 "搜索引擎",
                 {"百度", "必应"}},
        MenuCase{"EmptySpaceNoMenu", "搜索引擎", "生活娱乐", Where::Below, {}, {}, "搜索引擎", {}},
        MenuCase{
            "EmptySpaceNothingSelected", nullptr, "生活娱乐", Where::Below, {}, {}, nullptr, {}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// The menu opens over 新闻资讯 but the command works on the selection, 搜索引擎, so the new section must
// appear under that section's channel, 综合门户.
TEST(TreeContextMenuCommand, ChosenCommandActsOnTheSelectedItemAfterTheMenuCloses) {
    ShownFrame f;
    CCategoryTreeCtrl* tree = f.Tree();
    tree->SelectItem(FindItem(tree, "搜索引擎"));
    // The menu is opened over another channel's expand button.
    const QRect row = tree->visualItemRect(FindItem(tree, "新闻资讯"));
    bool menuOpen = false;
    SetPopupMenuDriver([&](BCMenu& menu) {
        menuOpen = true;
        EXPECT_EQ(menu.ItemIds(), kChannelIds);
        menuOpen = false;
        return ID_TREE_ADD_SECTION;
    });
    bool dialogAfterMenu = false;
    // Queued before the click, because the menu, the command and its modal dialog all run before
    // mouseClick returns.
    PushModalDriver([&](CDialog& dialog) {
        dialogAfterMenu = !menuOpen;
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setText(QStringLiteral("新栏目"));
        dialog.PressButton(IDOK);
    });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    // This test has no fixture to reset the driver, so it is done here, ahead of the assertions
    // that may leave the test early.
    SetPopupMenuDriver({});
    // Counted before the queue is cleared, since afterwards the count would say nothing about
    // whether a dialog took the driver.
    const int pending = PendingModalDrivers();
    ClearModalDrivers();
    ASSERT_EQ(pending, 0) << "the chosen operation showed no dialog";
    EXPECT_TRUE(dialogAfterMenu);
    QTreeWidgetItem* added = FindItem(tree, "新栏目");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), FindItem(tree, "综合门户"));
}

struct DeleteCase {
    const char* name;
    const char* selected;
    const char* deleted;
    const char* selectedAfter;  // nullptr: nothing
    QStringList list;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class TreeDeleteItem : public testing::TestWithParam<DeleteCase> {};

// Deleting the selected item passes the selection to the next sibling, failing that the previous
// one, failing that the parent. Deleting another item leaves selection and list alone.
TEST_P(TreeDeleteItem, SelectionMovesOnAndFillsTheList) {
    const DeleteCase& c = GetParam();
    // A third section under channel 1 gives that channel a last section with a site of its own,
    // for both the PreviousSibling and the NotSelected case.
    ShownFrame f(QString::fromUtf8(kSmallCatalogue) +
                 R"(INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (13, '电子邮箱', '1');
                    INSERT INTO "网址大全" VALUES ('1', '13', 'QQ邮箱', 'https://mail.qq.com/', 6);)");
    CCategoryTreeCtrl* tree = f.Tree();
    if (c.selected) tree->SelectItem(FindItem(tree, c.selected));
    int changes = 0;
    // Connected after the first selection, so that one is not counted.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, [&] { ++changes; });
    tree->DeleteItem(FindItem(tree, c.deleted));
    EXPECT_EQ(FindItem(tree, c.deleted), nullptr);
    QTreeWidgetItem* selected = tree->GetSelectedItem();
    EXPECT_EQ(selected ? selected->text(0) : QString(), QString::fromUtf8(c.selectedAfter));
    const bool wasSelected = c.selected && QString::fromUtf8(c.selected) == c.deleted;
    // Exactly one signal when the selected item goes: two would mean a passing state with nothing
    // selected, none would leave the list unfilled.
    EXPECT_EQ(changes, wasSelected ? 1 : 0);
    EXPECT_EQ(f.ListNames(), c.list);
}

// LastChannel ends on a channel, which does not fill the list, so the sites shown at the start
// remain. In Parent the list was already empty from 国内新闻.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeDeleteItem,
    testing::Values(DeleteCase{"NextSibling", "门户网站", "门户网站", "搜索引擎", {"百度", "必应"}},
                    DeleteCase{
                        "PreviousSibling", "电子邮箱", "电子邮箱", "搜索引擎", {"百度", "必应"}},
                    DeleteCase{"Parent", "国内新闻", "国内新闻", "新闻资讯", {}},
                    DeleteCase{"LastChannel", "生活娱乐", "生活娱乐", "新闻资讯", kFirstList},
                    DeleteCase{"NotSelected", "门户网站", "电子邮箱", "门户网站", kFirstList}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

}  // namespace
