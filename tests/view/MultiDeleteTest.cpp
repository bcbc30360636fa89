// Several selected sites deleted at once, and a channel or section deleted with everything
// under it, as the window shows them afterwards.
#include <QApplication>
#include <QTest>

#include "find/QuickFindCatalogue.h"
#include "platform/BCMenu.h"
#include "res/resource.h"
#include "tests/support/Wait.h"
#include "tests/view/SiteViewFixture.h"

namespace {

// The list's rows at start: section ("1", "1").
const QStringList kFirstSection{"Alpha|http://alpha.example/|1|1", "Beta|https://beta.example/|1|1",
                                "Twin|http://twin.example/|1|1", "Twin|http://twin.example/|1|1"};

// Runs each test on a window whose quick find index is loaded, so a delete can be checked in three
// places: the catalogue's records, the list's rows and what the find still gives.
class MultiDelete : public SiteViewTest {
protected:
    void SetUp() override {
        SiteViewTest::SetUp();
        LINVEX_TRY_VERIFY(m_view->FindIndex()->IsLoaded());
        // Texts() and Count() in the tests then cover only what the delete itself shows.
        m_messages.Clear();
    }
    void TearDown() override {
        // Also clears a driver left set by a test that stopped early, before the base class takes
        // the window down.
        SetPopupMenuDriver({});
        SiteViewTest::TearDown();
    }
    QPoint CellCentre(int row) {
        // visualRect gives viewport coordinates, so a click at this point has to go to the list's
        // viewport().
        return m_view->m_list->visualRect(m_view->m_siteModel->index(row)).center();
    }
    // What the quick find finds of the text, the find ended afterwards.
    QStringList Found(const QString& text) {
        // A change can set the index building again; a find before it ends could miss that change.
        LINVEX_TRY_VERIFY(!m_view->FindIndex()->IsBuilding());
        m_view->QuickFind(text);
        // Read before the empty text ends the find, since the list then no longer shows the found
        // rows.
        const QStringList names = ListNames();
        m_view->QuickFind(QString());
        return names;
    }
};

TEST_F(MultiDelete, EveryWayToDeleteAsksOnceForSeveralSites) {
    const struct {
        const char* name;
        std::function<void()> run;
    } routes[] = {
        {"the Delete key in the list",
         [&] {
             m_frame->activateWindow();
             // Only an active window gives its list the keyboard focus. A failure here leaves the
             // lambda alone, and the checks after run() still follow.
             ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
             m_view->m_list->setFocus();
             QApplication::processEvents();
             QTest::keyClick(m_view->m_list, Qt::Key_Delete);
         }},
        {"the menu", [&] { m_frame->OnCommand(ID_DELETE_SITE); }},
        {"the tool bar", [&] { m_frame->OnCommand(ID_TB_DELETE_SITE); }},
        {"the site menu",
         [&] {
             // The driver picks the command in place of a user, so the right click does not wait
             // on an open menu.
             SetPopupMenuDriver([](BCMenu&) { return ID_LIST_DELETE_SITE; });
             QTest::mouseClick(m_view->m_list->viewport(), Qt::RightButton, {}, CellCentre(2));
             SetPopupMenuDriver({});
         }},
    };
    const QStringList sites = Sites(m_catalogue);
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        SelectRows({0, 1, 2});
        m_messages.Clear();
        // Answering no keeps the sites, so every route starts from the same four rows.
        m_messages.Answer(IDNO);
        route.run();
        EXPECT_EQ(m_messages.Texts(), QStringList{"删除网站|删除选中的 3 个网站？"});
        EXPECT_EQ(Sites(m_catalogue), sites);
        EXPECT_EQ(ListRows(), kFirstSection);
    }
}

TEST_F(MultiDelete, SeveralSitesGoInOneTransactionWithTheirCopies) {
    SelectRows({1, 2});  // Beta and one Twin: both Twins are one site's records
    // No answer is queued here, and the delete goes ahead.
    m_view->DeleteSite();
    // The question counts selected rows: 2 here, though three records go.
    EXPECT_EQ(m_messages.Texts(), QStringList{"删除网站|删除选中的 2 个网站？"});
    EXPECT_EQ(ListRows(), QStringList{kFirstSection[0]});
    EXPECT_EQ(m_catalogue.Scalar(
                  R"(SELECT count(*) FROM "网址大全" WHERE "网站名称" IN ('Beta', 'Twin'))"),
              "0");
    // 12 sites at start, less Beta and the two Twins.
    EXPECT_EQ(Sites(m_catalogue).size(), 9);
    EXPECT_TRUE(Found("Beta").isEmpty());
    EXPECT_TRUE(Found("Twin").isEmpty());
    EXPECT_EQ(Found("Alpha"), (QStringList{"Alpha", "Alpha"}));
}

TEST_F(MultiDelete, AFailureHalfwayLeavesEverySiteAndRowInPlace) {
    // ABORT undoes only the failing statement and leaves the transaction open, so sites deleted
    // before Beta come back only if the delete rolls back as a whole.
    m_catalogue.Exec(
        R"(CREATE TRIGGER no_beta BEFORE DELETE ON "网址大全" WHEN OLD."网站名称" = 'Beta'
                        BEGIN SELECT RAISE(ABORT, 'no'); END;)");
    const QStringList before = Sites(m_catalogue);
    SelectRows({0, 1, 2});
    m_view->DeleteSite();
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{"删除网站|删除选中的 3 个网站？", "数据库删除|删除失败"}));
    EXPECT_EQ(Sites(m_catalogue), before);
    EXPECT_EQ(ListRows(), kFirstSection);
    // The index, too, must not drop a site whose delete was undone.
    EXPECT_EQ(Found("Alpha"), (QStringList{"Alpha", "Alpha"}));
}

TEST_F(MultiDelete, SitesDeletedElsewhereMeanwhileShowTheCatalogueAsItIs) {
    SelectRows({0, 1});
    // Done after the selection and without a reload, so the list still has Alpha's row when the
    // delete runs.
    m_catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "网站名称" = 'Alpha' AND "二级ID" = '1';)");
    m_view->DeleteSite();
    // Beta went by the delete, Alpha by the statement above; a record already gone is no failure.
    EXPECT_EQ(ListNames(), (QStringList{"Twin", "Twin"}));
    EXPECT_EQ(m_messages.Count(), 1);  // the question only
}

TEST_F(MultiDelete, AChannelWithItsContentsLeavesTreeListAndFindInStep) {
    // The list shows channel 甲's first section; 甲 goes with both sections and six sites.
    SelectInTree(0);
    m_view->m_treePage->OnCommand(ID_TREE_DELETE_CHANNEL_WITH_CONTENTS);
    EXPECT_EQ(m_messages.Texts(), QStringList{"删除频道及其内容|将删除频道“甲”及其 2 个栏目、6 "
                                              "个网站，确定吗？"});
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), "乙");
    EXPECT_EQ(ListNames().size(), 6);  // 乙一, the first section now
    // Both Alphas were in 甲, one in each section, so the find loses the one that was not listed as
    // well.
    EXPECT_TRUE(Found("Alpha").isEmpty());
    EXPECT_EQ(Found("Shared"), (QStringList{"Shared", "Shared2"}));
    // 12 less 甲's six, the same six that the list now shows.
    EXPECT_EQ(Sites(m_catalogue).size(), 6);
}

}  // namespace
