/*
 * Adds, renames and deletes channels through the page and compares the tree with the channel
 * records afterwards. The operations ask through the name dialog, so a test first queues a driver
 * with the name to type, or nullopt to accept the one shown; NameDlgSeen keeps what the dialog
 * displayed. Records read "ID|name" and tree items "name=ID", with sections indented under their
 * channel. The two sides have to agree after each operation, whether it went through or was
 * refused.
 */
#include "tests/tree/TreeFixture.h"

namespace {

using ChannelOps = TreePageTest;

// Has no channels to begin with, so the first one added gets ID 1 and is the whole tree.
class EmptyCatalogue : public TreePageTest {
protected:
    EmptyCatalogue() : TreePageTest(QString()) {}
};

// Counts the writes to channel records, to tell a rename that wrote from one that did not.
void LogChannelWrites(const TempCatalogue& catalogue) {
    // The trigger fires for an UPDATE even when the new name equals the old one, and notes the
    // names in the order written. Inserts and deletes leave no entry.
    catalogue.Exec(R"(CREATE TABLE "写入记录" ("名" TEXT);
        CREATE TRIGGER "记录写入" AFTER UPDATE ON "一级类"
        BEGIN INSERT INTO "写入记录" VALUES (NEW."类名"); END;)");
}

TEST_F(EmptyCatalogue, AddChannelNeedsNoSelectionAndBecomesTheFirstRootItem) {
    NameDlgSeen seen;
    PushNameDriver(&seen, "  首个 频道  ");
    m_page.AddChannel();
    EXPECT_EQ(seen.title, "添加频道");
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.shown, "");
    EXPECT_EQ(Channels(), QStringList{"1|首个 频道"});
    EXPECT_EQ(TreeItems(), QStringList{"首个 频道=1"});
    // Adding does not select the new item: with nothing selected before, nothing is selected
    // after.
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(ChannelOps, AddChannelAppendsAtTheEndWithItsNewId) {
    // A selected section must not draw the new channel under it: 娱乐 becomes the fourth root item,
    // and the selection stays where it was.
    Select(Section("新闻", 2));
    PushNameDriver(nullptr, "娱乐");
    m_page.AddChannel();
    EXPECT_EQ(Channels().last(), "4|娱乐");
    EXPECT_EQ(TreeItems().last(), "娱乐=4");
    EXPECT_EQ(Tree().topLevelItem(3)->childCount(), 0);
    EXPECT_EQ(Tree().GetSelectedItem(), Section("新闻", 2));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(ChannelOps, AddChannelRefusesATakenNameSilently) {
    // The second name matches a channel only once its spaces are gone, so the comparison has to
    // use the trimmed name.
    for (const QString& typed : {QStringLiteral("新闻"), QStringLiteral("  空频道 ")}) {
        const QStringList tree = TreeItems();
        const QStringList db = Database();
        PushNameDriver(nullptr, typed);
        m_page.AddChannel();
        EXPECT_EQ(TreeItems(), tree);
        EXPECT_EQ(Database(), db);
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

// Names are compared exactly: neither quotes nor pattern characters nor length confuse the
// duplicate test or the read-back of the new ID.
TEST_F(ChannelOps, AddChannelStoresAndFindsAwkwardNamesExactly) {
    // Decoys for a comparison by LIKE: 'axb' matches a_b, '新闻联播' matches 新%, and 'A' matches a,
    // since LIKE ignores ASCII case. They go straight into the file, so the tree does not show
    // them.
    m_catalogue.Exec(R"(INSERT INTO "一级类" ("类名") VALUES ('axb'), ('新闻联播'), ('A');)");
    const QString names[] = {
        "a_b",
        "新%",
        "%",
        "_",
        "a",
        "it's",
        "\"引号\"",
        "'; DROP TABLE \"一级类\"; --",
        QString(1000, QChar(u'长')),
    };
    for (const QString& name : names) {
        PushNameDriver(nullptr, name);
        m_page.AddChannel();
        // A new channel is the last root item. Its ID must be that of the newest record, the one
        // with the highest ID; reading it back by pattern could return a decoy's.
        QTreeWidgetItem* item = Tree().topLevelItem(Tree().topLevelItemCount() - 1);
        ASSERT_EQ(CCategoryTreeCtrl::GetItemText(item), name);
        EXPECT_EQ(
            m_catalogue.Rows(R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID" DESC LIMIT 1)"),
            QStringList{QString::number(CCategoryTreeCtrl::GetItemData(item)) + '|' + name});
    }
    // The three channels of the fixture and the nine names added; the decoys are not counted.
    EXPECT_EQ(Tree().topLevelItemCount(), 3 + int(std::size(names)));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(ChannelOps, DeletedChannelNameAddedAgainGetsAHigherId) {
    Select(Channel("空频道"));
    PushNameDriver(nullptr, std::nullopt);
    m_page.DeleteChannel();
    ASSERT_EQ(Tree().topLevelItemCount(), 2);
    PushNameDriver(nullptr, "空频道");
    m_page.AddChannel();
    // The deleted channel had ID 3. Taking the highest ID left plus one would hand out 3 again,
    // but the new record gets 4.
    EXPECT_EQ(Channels(), (QStringList{"1|新闻", "2|工具", "4|空频道"}));
    EXPECT_EQ(TreeItems().last(), "空频道=4");
}

TEST_F(ChannelOps, ModifyChannelRenamesTheChannelOfTheSelection) {
    LogChannelWrites(m_catalogue);
    // A selected section stands for its channel.
    for (QTreeWidgetItem* selected : {Channel("工具"), Section("工具", 0)}) {
        // Both items were looked up before the loop, so the second is used after the first round's
        // two renames. A rename must therefore change the item's text in place and not rebuild the
        // tree.
        Select(selected);
        NameDlgSeen seen;
        PushNameDriver(&seen, "  工具箱 ");
        m_page.ModifyChannel();
        EXPECT_EQ(seen.title, "修改频道");
        EXPECT_EQ(seen.mode, 1);
        EXPECT_EQ(seen.shown, "工具");
        EXPECT_EQ(Channels(), (QStringList{"1|新闻", "2|工具箱", "3|空频道"}));
        EXPECT_EQ(TreeItems(), (QStringList{"新闻=1", "  国内=1", "  国内=2", "  国际=3",
                                            "工具箱=2", "  编程=4", "空频道=3"}));
        EXPECT_EQ(Tree().GetSelectedItem(), selected);
        // Back again for the next round.
        PushNameDriver(nullptr, "工具");
        m_page.ModifyChannel();
    }
    // Two rounds of two renames, each written exactly once.
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "名" FROM "写入记录")"),
              (QStringList{"工具箱", "工具", "工具箱", "工具"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

// The channel's own record must not count as a duplicate, or accepting the name unchanged would be
// refused like a taken one.
TEST_F(ChannelOps, ModifyChannelToItsOwnNameWritesItAgain) {
    LogChannelWrites(m_catalogue);
    Select(Channel("新闻"));
    PushNameDriver(nullptr, std::nullopt);
    m_page.ModifyChannel();
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "名" FROM "写入记录")"), QStringList{"新闻"});
    EXPECT_EQ(Describe(Channel("新闻")), "新闻=1");
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(ChannelOps, ModifyChannelRefusesAnotherChannelsNameSilently) {
    LogChannelWrites(m_catalogue);
    const QStringList tree = TreeItems();
    const QStringList db = Database();
    Select(Channel("空频道"));
    PushNameDriver(nullptr, " 新闻 ");
    m_page.ModifyChannel();
    EXPECT_EQ(TreeItems(), tree);
    EXPECT_EQ(Database(), db);
    // An UPDATE that put the old name back would leave the records equal; the log shows that none
    // ran at all.
    EXPECT_TRUE(m_catalogue.Rows(R"(SELECT "名" FROM "写入记录")").isEmpty());
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(ChannelOps, DeleteChannelRemovesAnEmptyChannelAfterTheConfirmation) {
    Select(Channel("空频道"));
    NameDlgSeen seen;
    PushNameDriver(&seen, "");  // the name shown is what goes, whatever the edit holds
    m_page.DeleteChannel();
    EXPECT_EQ(seen.title, "删除频道");
    EXPECT_EQ(seen.mode, 2);
    EXPECT_EQ(seen.shown, "空频道");
    EXPECT_EQ(Channels(), (QStringList{"1|新闻", "2|工具"}));
    EXPECT_EQ(TreeItems(),
              (QStringList{"新闻=1", "  国内=1", "  国内=2", "  国际=3", "工具=2", "  编程=4"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

// A channel with sections is refused, so the section has to go first. The channel is selected
// afresh because the item selected before went with its section.
TEST_F(ChannelOps, DeleteChannelWorksOnceItsLastSectionIsGone) {
    Select(Section("工具", 0));
    PushNameDriver(nullptr, std::nullopt);
    m_page.DeleteSection();
    Select(Channel("工具"));
    PushNameDriver(nullptr, std::nullopt);
    m_page.DeleteChannel();
    EXPECT_EQ(Channels(), (QStringList{"1|新闻", "3|空频道"}));
    EXPECT_EQ(Sections(), (QStringList{"1|国内|1", "2|国内|1", "3|国际|1"}));
    EXPECT_EQ(TreeItems(), (QStringList{"新闻=1", "  国内=1", "  国内=2", "  国际=3", "空频道=3"}));
    EXPECT_EQ(m_messages.Count(), 0);
}

}  // namespace

// A catalogue written by an older version may hold two channels of one name: renaming or
// deleting one of them touches that record only.
class NamesakeChannels : public TreePageTest {
protected:
    // The only section belongs to channel 2, so channel 1 is free to be deleted. Finding sections
    // or records by name would mix the two up.
    NamesakeChannels()
        : TreePageTest(R"sql(
            INSERT INTO "一级类" ("ID", "类名") VALUES (1, '重名'), (2, '重名');
            INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '栏目', '2');)sql") {}
};

// A rename by name instead of ID would turn both records into 改名.
TEST_F(NamesakeChannels, RenameAndDeleteActOnTheChosenRecordOnly) {
    Select(Tree().topLevelItem(0));
    PushNameDriver(nullptr, "改名");
    m_page.ModifyChannel();
    EXPECT_EQ(Channels(), (QStringList{"1|改名", "2|重名"}));

    PushNameDriver(nullptr, "改名");
    Select(Tree().topLevelItem(0));
    m_page.DeleteChannel();
    EXPECT_EQ(Channels(), QStringList{"2|重名"});
    EXPECT_EQ(TreeItems(), (QStringList{"重名=2", "  栏目=1"}));
}
