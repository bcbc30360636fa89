/*
 * Drives adding, modifying and deleting a site through the view and compares three things after
 * each step: the stored records, the list rows and the messages shown. A test first selects a tree
 * item or list rows, then queues a driver that answers the site dialog, and only then calls the
 * operation, because the dialog runs inside that call. Records read as
 * channel|section|name|address|clicks, list rows as name|address|channel|section, so the same site
 * appears in two orders. The tests share the fixture's twelve records, and many expected indexes
 * and sizes rest on that number.
 */
#include "store/AdoDatabase.h"
#include "tests/view/SiteViewFixture.h"

namespace {

using SiteOps = SiteViewTest;

// The rows the list starts with, in the order ListRows() gives. Twin appears twice because it is
// stored twice; deleting it depends on that.
const QStringList kFirstSection{"Alpha|http://alpha.example/|1|1", "Beta|https://beta.example/|1|1",
                                "Twin|http://twin.example/|1|1", "Twin|http://twin.example/|1|1"};

// Each case first takes away the selection its operation needs. Adding has two ways to fail: no
// tree item at all, or a channel where a section is required, and each has its own message.
TEST_F(SiteOps, EveryOperationRefusesWithoutItsSelection) {
    const QStringList before = Sites(m_catalogue);
    const struct {
        std::function<void()> run;
        std::function<void()> select;
        QWidget* owner;
        QString message;
    } cases[] = {
        {[&] { m_view->m_treePage->AddSite(); }, [&] { Tree().SelectItem(nullptr); },
         m_view->m_treePage, "添加网站|请先选择一个的栏目!"},
        {[&] { m_view->m_treePage->AddSite(); }, [&] { SelectInTree(1); }, m_view->m_treePage,
         "添加网站|您选择的是频道,请选择一个网站所属的栏目!"},
        {[&] { m_view->ModifySite(); }, [&] { SelectRows({}); }, m_view,
         "修改网站|请选择一个需要修改的网站!"},
        {[&] { m_view->DeleteSite(); }, [&] { SelectRows({}); }, m_view,
         "删除网站|请选择一个需要删除的网站!"},
    };
    for (const auto& c : cases) {
        c.select();
        // Cleared after the selection, so that only what run() reports is counted.
        m_messages.Clear();
        // No driver is queued here, so a dialog opened by mistake would raise this counter.
        const int dialogsBefore = ModalRunsWithoutDriver();
        c.run();
        EXPECT_EQ(m_messages.Texts(), QStringList{c.message});
        // Stops the test before Messages()[0] is read from an empty list.
        ASSERT_EQ(m_messages.Count(), 1);
        EXPECT_EQ(m_messages.Messages()[0].owner, c.owner);
        EXPECT_EQ(m_messages.Messages()[0].buttons, MB_OK);
        EXPECT_EQ(ModalRunsWithoutDriver(), dialogsBefore);  // no dialog was shown
    }
    EXPECT_EQ(Sites(m_catalogue), before);
}

// The name keeps its inner spaces, quote and percent sign and loses only the blanks around it; the
// address loses a leading tab as well as a trailing space. The new record starts with 0 clicks.
TEST_F(SiteOps, AddStoresTheTrimmedSiteUnderTheSectionAndAppendsItsRow) {
    SelectInTree(1, 0);  // 乙一: channel 2, section 3
    const QStringList section = ListRows();
    SiteDlgSeen seen;
    PushSiteDriver(&seen, "  新站 'x' 100%  ", "\t-h ");
    m_view->m_treePage->AddSite();
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(seen.title, "添加网站");
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(seen.address, "");
    EXPECT_EQ(Sites(m_catalogue).last(), "2|3|新站 'x' 100%|-h|0");
    EXPECT_EQ(ListRows(), section + QStringList{"新站 'x' 100%|-h|2|3"});
    EXPECT_EQ(m_messages.Count(), 0);

    // Cancelled: nothing stored, nothing appended.
    const QStringList stored = Sites(m_catalogue);
    PushSiteDriver(nullptr, "另一个", "http://b.example/", IDCANCEL);
    m_view->m_treePage->AddSite();
    EXPECT_EQ(Sites(m_catalogue), stored);
    // One more than the section had: the row of the first add, and none for the cancelled one.
    EXPECT_EQ(ListRows().size(), section.size() + 1);
}

// The section comes from the tree, which still has 甲二 selected, while the row goes to whatever the
// list shows. Delta does not match the search for Beta and is appended all the same, with channel
// 1 and section 2.
TEST_F(SiteOps, AddWhileASearchResultIsShownAppendsToThatResult) {
    SelectInTree(0, 1);  // 甲二: channel 1, section 2
    m_view->m_searchPage->m_editText->setText("Beta");
    m_view->m_searchPage->OnSearch();
    PushSiteDriver(nullptr, "Delta", "http://delta.example/");
    m_view->m_treePage->AddSite();
    EXPECT_EQ(ListRows(),
              (QStringList{"Beta|https://beta.example/|1|1", "Delta|http://delta.example/|1|2"}));
}

// Rows 3 and 1 are selected, in that order; row 1, Beta, is the one modified. Its 7 clicks survive
// the change of name and address, and the link line takes the new address.
TEST_F(SiteOps, ModifyChangesTheLowestSelectedRowsRecordAndRow) {
    SelectRows({3, 1});
    SiteDlgSeen seen;
    PushSiteDriver(&seen, " Beta 2 ", "https://beta2.example/ ");
    m_view->ModifySite();
    EXPECT_EQ(seen.title, "修改网站");
    EXPECT_EQ(seen.mode, 1);
    EXPECT_EQ(seen.name, "Beta");
    EXPECT_EQ(seen.address, "https://beta.example/");
    EXPECT_EQ(Sites(m_catalogue)[1], "1|1|Beta 2|https://beta2.example/|7");
    QStringList expected = kFirstSection;
    expected[1] = "Beta 2|https://beta2.example/|1|1";
    EXPECT_EQ(ListRows(), expected);
    EXPECT_EQ(LinkText(), "https://beta2.example/");

    // Cancelled: nothing changes. The record gone meanwhile: nothing is written and nothing
    // is said; the list is read again and shows it gone.
    const QStringList stored = Sites(m_catalogue);
    PushSiteDriver(nullptr, "X", "http://x.example/", IDCANCEL);
    m_view->ModifySite();
    EXPECT_EQ(ListRows(), expected);
    // Removes the record behind the view's back, while its row is still listed and selected.
    m_catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "网站名称" = 'Beta 2')");
    PushSiteDriver(nullptr, "Y", "http://y.example/");
    m_view->ModifySite();
    // The earlier records without index 1: the deleted one has not come back as Y.
    EXPECT_EQ(Sites(m_catalogue), stored.mid(0, 1) + stored.mid(2));
    expected.removeAt(1);
    EXPECT_EQ(ListRows(), expected);
    EXPECT_EQ(m_messages.Count(), 0);
}

// Both Alpha rows have the same name and address, so only the channel and section kept with each
// row tell their records apart. Row 1 belongs to section 2, which is record 5; record 0 keeps its
// name and its 9 clicks.
TEST_F(SiteOps, ModifyInASearchResultTouchesOnlyTheRowsOwnSection) {
    m_view->m_searchPage->m_editText->setText("Alpha");
    m_view->m_searchPage->OnSearch();
    ASSERT_EQ(ListRows(),
              (QStringList{"Alpha|http://alpha.example/|1|1", "Alpha|http://alpha.example/|1|2"}));
    SelectRows({1});
    PushSiteDriver(nullptr, "Alpha 2", "http://alpha.example/");
    m_view->ModifySite();
    EXPECT_EQ(Sites(m_catalogue)[0], "1|1|Alpha|http://alpha.example/|9");
    EXPECT_EQ(Sites(m_catalogue)[5], "1|2|Alpha 2|http://alpha.example/|1");
}

// An appended row must carry its own channel and section, just like a row read from the catalogue.
// If it did not, changing the new Alpha could reach the copies in sections 1 and 2.
TEST_F(SiteOps, RowAddedSinceTheLastFillIsModifiedAndDeletedInItsOwnSectionOnly) {
    // Alpha stands in sections 1 and 2 with more clicks than the new copy in section 3.
    SelectInTree(1, 0);
    PushSiteDriver(nullptr, "Alpha", "http://alpha.example/");
    m_view->m_treePage->AddSite();
    const int row = m_view->m_siteModel->Count() - 1;
    // The twelve records of the fixture, without the one just added; they must stay the same
    // through everything below.
    const QStringList others = Sites(m_catalogue).mid(0, 12);

    SelectRows({row});
    PushSiteDriver(nullptr, "Alpha 3", "http://alpha3.example/");
    m_view->ModifySite();
    EXPECT_EQ(Sites(m_catalogue), others + QStringList{"2|3|Alpha 3|http://alpha3.example/|0"});
    EXPECT_EQ(ListRows().last(), "Alpha 3|http://alpha3.example/|2|3");

    PushSiteDriver(nullptr, "Alpha", "http://alpha.example/");
    m_view->m_treePage->AddSite();
    // Alpha 3 still holds index row, so the second copy is at row + 1. Deleting it leaves row + 1
    // rows.
    SelectRows({row + 1});
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(Sites(m_catalogue), others + QStringList{"2|3|Alpha 3|http://alpha3.example/|0"});
    EXPECT_EQ(ListRows().size(), row + 1);
}

// The dialog serves as a confirmation here: the text typed into it names another site, yet Beta,
// the selected row, is what goes. Twelve records become eleven, and the link line keeps its text.
TEST_F(SiteOps, DeleteRemovesTheListedSiteWhateverWasTypedIntoTheConfirmation) {
    SelectRows({1});
    const QString link = LinkText();
    SiteDlgSeen seen;
    PushSiteDriver(&seen, "别的", "http://other.example/");
    m_view->DeleteSite();
    EXPECT_EQ(seen.title, "删除网站");
    EXPECT_EQ(seen.mode, 2);
    EXPECT_EQ(seen.name, "Beta");
    EXPECT_EQ(seen.address, "https://beta.example/");
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "网站名称" = 'Beta')"),
              "0");
    EXPECT_EQ(Sites(m_catalogue).size(), 11);
    EXPECT_EQ(ListRows(), (QStringList{kFirstSection[0], kFirstSection[2], kFirstSection[3]}));
    EXPECT_EQ(LinkText(), link);

    PushSiteDriver(nullptr, std::nullopt, std::nullopt, IDCANCEL);
    SelectRows({0});
    m_view->DeleteSite();
    EXPECT_EQ(Sites(m_catalogue).size(), 11);
    EXPECT_EQ(ListRows().size(), 3);
}

// A delete matches on channel, section, name and address, not on the single row. Selecting row 3
// therefore takes row 2 with it, since both Twin records match.
TEST_F(SiteOps, DeletingACopiedSiteRemovesEveryRowOfItsRecordsButNoOtherSection) {
    // Twin is stored twice in section 1: both records go, and with them both rows.
    SelectRows({3});
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "网站名称" = 'Twin')"),
              "0");
    EXPECT_EQ(ListRows(), kFirstSection.mid(0, 2));

    // The same name and address in another section's row stays listed and stored.
    m_view->m_searchPage->m_editText->setText("Alpha");
    m_view->m_searchPage->OnSearch();
    // Row 0 is the Alpha of section 1; the one of section 2 must remain.
    SelectRows({0});
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(ListRows(), QStringList{"Alpha|http://alpha.example/|1|2"});
    EXPECT_EQ(m_catalogue.Rows(R"(SELECT "二级ID" FROM "网址大全" WHERE "网站名称" = 'Alpha')"),
              QStringList{"2"});
}

// The triggers abort each write although the record is there, which makes this a real store
// failure with a message, unlike a record that has vanished. The row selected at the start also
// serves the delete, so the failed modify has to leave the selection alone.
TEST_F(SiteOps, StoreFailureIsReportedAndLeavesTheList) {
    SelectRows({1});
    m_catalogue.Exec(
        R"(CREATE TRIGGER no_change BEFORE UPDATE ON "网址大全" BEGIN SELECT RAISE(ABORT, 'no'); END;
                        CREATE TRIGGER no_delete BEFORE DELETE ON "网址大全" BEGIN SELECT RAISE(ABORT, 'no'); END;
                        CREATE TRIGGER no_insert BEFORE INSERT ON "网址大全" BEGIN SELECT RAISE(ABORT, 'no'); END;)");
    PushSiteDriver(nullptr, "Beta 2", "https://beta2.example/");
    m_view->ModifySite();
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(ListRows(), kFirstSection);
    // Adding needs a section selected in the tree; this one shows the same four rows again, so the
    // last list check still applies.
    SelectInTree(0, 0);
    PushSiteDriver(nullptr, "New", "http://new.example/");
    m_view->m_treePage->AddSite();
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"数据库写入|写入失败", "数据库删除|删除失败", "数据库插入|插入失败"}));
    EXPECT_EQ(ListRows(), kFirstSection);
    EXPECT_EQ(Sites(m_catalogue).size(), 12);
}

}  // namespace
