// Refusals, cancelled dialogs and store failures: none of them may change the tree or the
// catalogue, and each shows exactly the one message it should.
#include <sqlite3.h>

#include "tests/tree/TreeFixture.h"

namespace {

using Operation = void (CCategoryTreeDlg::*)();

// Makes the next statement that reads one column fail when it is prepared, as a read of a
// damaged catalogue would; the statements after it work normally.
struct ReadFault {
    // The column whose reading is to fail. Once spent is set the fault lets everything pass; the
    // test also reads it to see that the fault was met.
    QByteArray table;
    QByteArray column;
    bool spent = false;

    // SQLite calls this while it compiles a statement, and for SQLITE_READ hands over the table
    // and the column. SQLITE_DENY makes the compilation fail with an error, whereas SQLITE_IGNORE
    // would only read the column as NULL and let the statement run.
    static int Authorize(void* self, int action, const char* table, const char* column, const char*,
                         const char*) {
        auto* fault = static_cast<ReadFault*>(self);
        // The action is tested first because the two strings mean other things for other actions.
        if (action != SQLITE_READ || fault->spent || fault->table != table ||
            fault->column != column)
            return SQLITE_OK;
        // Set before refusing, so one statement fails and the next ones compile. An operation that
        // carried on after its failed count would then really write, and the comparison would
        // catch it.
        fault->spent = true;
        return SQLITE_DENY;
    }
};

// section is a position under the channel, not an ID: {"新闻", 2} is 国际, whose ID is 3.
struct Selection {
    const char* channel;  // nullptr: nothing selected
    int section;          // -1: the channel itself
};

// Holds the tree and the records as they were at the start of a test. The cases of a table share
// this one snapshot, so whatever a case changes for good also fails the cases after it.
class Unchanging : public TreePageTest {
protected:
    void SelectOrClear(const Selection& s) {
        if (!s.channel)
            Select(nullptr);
        else
            Select(s.section < 0 ? Channel(s.channel) : Section(s.channel, s.section));
    }

    void SetUp() override {
        // The base class goes first, so the snapshot shows the state its set-up leaves behind.
        TreePageTest::SetUp();
        m_tree = TreeItems();
        m_db = Database();
    }

    void ExpectUnchanged() {
        EXPECT_EQ(TreeItems(), m_tree);
        EXPECT_EQ(Database(), m_db);
    }

    QStringList m_tree;
    QStringList m_db;
};

TEST_F(Unchanging, RefusalsSayWhyOwnedByThePageAndAskNothing) {
    // Each selection is one the operation cannot work on. A section stands for its channel when a
    // channel is to be deleted, so {"工具", 0} is refused for the very section that is selected.
    const struct {
        const char* what;
        Operation op;
        Selection selection;
        const char* title;
        const char* text;
    } cases[] = {
        {"modify channel, none",
         &CCategoryTreeDlg::ModifyChannel,
         {nullptr, -1},
         "修改频道",
         "请选择一个需要修改的频道!"},
        {"delete channel, none",
         &CCategoryTreeDlg::DeleteChannel,
         {nullptr, -1},
         "删除频道",
         "请选择一个需要删除的频道!"},
        {"delete channel with sections",
         &CCategoryTreeDlg::DeleteChannel,
         {"新闻", -1},
         "删除频道",
         "不能删除有栏目的频道!"},
        {"delete channel from its section",
         &CCategoryTreeDlg::DeleteChannel,
         {"工具", 0},
         "删除频道",
         "不能删除有栏目的频道!"},
        {"add section, none",
         &CCategoryTreeDlg::AddSection,
         {nullptr, -1},
         "添加栏目",
         "请先选择一个栏目所属的频道!"},
        {"modify section, none",
         &CCategoryTreeDlg::ModifySection,
         {nullptr, -1},
         "修改栏目",
         "请选择一个需要修改的栏目!"},
        {"modify section, empty channel",
         &CCategoryTreeDlg::ModifySection,
         {"空频道", -1},
         "修改栏目",
         "您选择的是频道,请选择一个需要修改的栏目!"},
        {"modify section, full channel",
         &CCategoryTreeDlg::ModifySection,
         {"新闻", -1},
         "修改栏目",
         "您选择的是频道,请选择一个需要修改的栏目!"},
        {"delete section, none",
         &CCategoryTreeDlg::DeleteSection,
         {nullptr, -1},
         "删除栏目",
         "请选择一个需要删除的栏目!"},
        {"delete section, channel",
         &CCategoryTreeDlg::DeleteSection,
         {"工具", -1},
         "删除栏目",
         "您选择的是频道,请选择一个需要删除的栏目!"},
        {"delete section with a site",
         &CCategoryTreeDlg::DeleteSection,
         {"新闻", 2},
         "删除栏目",
         "不能删除有网站的栏目!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOrClear(c.selection);
        // Cleared after selecting, so the count below covers the operation alone.
        m_messages.Clear();
        NameDlgSeen seen;
        // No dialog is expected, but if one did open, this driver would answer it and seen.ran
        // would tell.
        PushNameDriver(&seen, "新名");
        (m_page.*c.op)();
        EXPECT_FALSE(seen.ran);
        // The driver was not used; left in the queue it would serve a later dialog.
        ClearModalDrivers();
        // ASSERT, not EXPECT: first() below must not be called on an empty list.
        ASSERT_EQ(m_messages.Count(), 1);
        const MessageRecord& m = m_messages.Messages().first();
        EXPECT_EQ(m.owner, &m_page);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.buttons, MB_OK);
        ExpectUnchanged();
    }
}

TEST_F(Unchanging, CancelledDialogChangesNothing) {
    // Here each selection is one the operation accepts, so the dialog does come up.
    const struct {
        const char* what;
        Operation op;
        Selection selection;
    } cases[] = {
        {"add channel", &CCategoryTreeDlg::AddChannel, {nullptr, -1}},
        {"modify channel", &CCategoryTreeDlg::ModifyChannel, {"工具", -1}},
        {"delete channel", &CCategoryTreeDlg::DeleteChannel, {"空频道", -1}},
        {"add section", &CCategoryTreeDlg::AddSection, {"工具", -1}},
        {"modify section", &CCategoryTreeDlg::ModifySection, {"新闻", 0}},
        {"delete section", &CCategoryTreeDlg::DeleteSection, {"新闻", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOrClear(c.selection);
        NameDlgSeen seen;
        // A new name is typed before cancelling, so an operation that ignored the result would
        // have something to write.
        PushNameDriver(&seen, "别的名字", IDCANCEL);
        (m_page.*c.op)();
        // Shows that the dialog was reached; a refusal would leave everything unchanged as well.
        EXPECT_TRUE(seen.ran);
        ExpectUnchanged();
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

// A store failure is reported once, by the store, and neither the tree nor the catalogue
// moves. A trigger refuses the one change; a read fault makes a count fail while the store
// stays connected, so going on after it would show.
TEST_F(Unchanging, StoreFailureIsReportedOnceAndLeavesTreeAndCatalogueInStep) {
    // A case sets either trigger or table and column. typed is null where the shown name is
    // accepted as it is, and asks tells whether the dialog opens before the failure. Adding and
    // renaming count namesakes after the dialog, when the name is known; deleting a section counts
    // its sites before it, so that case alone does not ask.
    const struct {
        const char* what;
        Operation op;
        Selection selection;
        const char* typed;
        const char* trigger;  // or, when null, a fault in reading the column below
        const char* table;
        const char* column;
        const char* message;
        bool asks;
    } cases[] = {
        {"add channel, insert",
         &CCategoryTreeDlg::AddChannel,
         {nullptr, -1},
         "娱乐",
         "BEFORE INSERT ON \"一级类\"",
         nullptr,
         nullptr,
         "数据库插入|插入失败",
         true},
        {"add channel, count",
         &CCategoryTreeDlg::AddChannel,
         {nullptr, -1},
         "娱乐",
         nullptr,
         "一级类",
         "类名",
         "数据库读取|读取失败",
         true},
        {"modify channel, write",
         &CCategoryTreeDlg::ModifyChannel,
         {"工具", -1},
         "工具箱",
         "BEFORE UPDATE ON \"一级类\"",
         nullptr,
         nullptr,
         "数据库写入|写入失败",
         true},
        {"modify channel, count",
         &CCategoryTreeDlg::ModifyChannel,
         {"工具", -1},
         "工具箱",
         nullptr,
         "一级类",
         "类名",
         "数据库读取|读取失败",
         true},
        {"delete channel",
         &CCategoryTreeDlg::DeleteChannel,
         {"空频道", -1},
         nullptr,
         "BEFORE DELETE ON \"一级类\"",
         nullptr,
         nullptr,
         "数据库删除|删除失败",
         true},
        {"add section",
         &CCategoryTreeDlg::AddSection,
         {"工具", 0},
         "网页",
         "BEFORE INSERT ON \"二级类\"",
         nullptr,
         nullptr,
         "数据库插入|插入失败",
         true},
        {"modify section",
         &CCategoryTreeDlg::ModifySection,
         {"新闻", 0},
         "港澳台",
         "BEFORE UPDATE ON \"二级类\"",
         nullptr,
         nullptr,
         "数据库写入|写入失败",
         true},
        {"delete section",
         &CCategoryTreeDlg::DeleteSection,
         {"新闻", 0},
         nullptr,
         "BEFORE DELETE ON \"二级类\"",
         nullptr,
         nullptr,
         "数据库删除|删除失败",
         true},
        // Without its count of sites a section is never removed, nor even offered.
        {"delete section, count",
         &CCategoryTreeDlg::DeleteSection,
         {"新闻", 0},
         nullptr,
         nullptr,
         "网址大全",
         "二级ID",
         "数据库读取|读取失败",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOrClear(c.selection);
        // SQLite keeps a bare pointer to this, so the authorizer has to be taken off again before
        // the round ends.
        ReadFault fault;
        if (c.trigger) {
            // RAISE(ABORT) makes the statement fail with an error and undoes what it had changed.
            // A trigger belongs to the file's schema, so it binds the store's connection too.
            m_catalogue.Exec(QStringLiteral("CREATE TRIGGER \"故障\" %1 BEGIN "
                                            "SELECT RAISE(ABORT, '故障'); END;")
                                 .arg(c.trigger));
        } else {
            fault.table = c.table;
            fault.column = c.column;
            // An authorizer belongs to one connection, so it has to be set on the store's own
            // handle.
            sqlite3_set_authorizer(m_store->Handle(), &ReadFault::Authorize, &fault);
        }
        m_messages.Clear();
        NameDlgSeen seen;
        PushNameDriver(&seen, c.typed ? std::optional<QString>(c.typed) : std::nullopt);
        (m_page.*c.op)();
        ClearModalDrivers();

        if (c.trigger) {
            // Each trigger case uses the same name, so the next CREATE TRIGGER would fail if this
            // one were still there.
            m_catalogue.Exec(QStringLiteral("DROP TRIGGER \"故障\""));
        } else {
            sqlite3_set_authorizer(m_store->Handle(), nullptr, nullptr);
            // Shows that the operation did read the column and that the fault was not just lying
            // idle.
            EXPECT_TRUE(fault.spent);
        }
        EXPECT_EQ(seen.ran, c.asks);
        EXPECT_EQ(m_messages.Texts(), QStringList{c.message});
        // The expectation above does not stop the test, so the list may be empty here. The store
        // reports without an owner window, while a refusal belongs to the page.
        if (!m_messages.Messages().isEmpty()) {
            EXPECT_EQ(m_messages.Messages()[0].owner, nullptr);
        }
        ExpectUnchanged();
    }
}

}  // namespace
