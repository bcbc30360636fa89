// The site list: fills, the arrays beside the rows, the link line following the selection.
#include <gtest/gtest.h>

#include <QListView>
#include <QTest>

#include "platform/Launcher.h"
#include "sites/LinkLine.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "tests/view/ViewFixture.h"

namespace {

// One section with five sites (two share a click count), one with a single site.
const char* const kFiveSites = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '频道');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '五站', '1'), (2, '一站', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '丙', 'https://c.example/', 30),
    ('1', '1', '甲', 'https://a.example/', 50),
    ('1', '1', '丁', 'https://d.example/', 20),
    ('1', '1', '乙', 'https://b.example/', 40),
    ('1', '1', '戊', 'https://e.example/', 20),
    ('1', '2', '独', 'https://only.example/', 0);
)sql";

// Clicks at the centre of the row's visual rectangle, so the selection changes by the list's own
// mouse handling. The rectangle is in viewport coordinates, which is why the viewport gets the
// click. A row that isn't laid out has an invalid rectangle and stops the helper with its number.
void ClickRow(QListView* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    ASSERT_TRUE(rect.isValid()) << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

TEST(SiteList, FillKeepsStoreOrderAndArraysInStep) {
    ShownFrame f(QString::fromUtf8(kFiveSites));
    CLinvexView* view = f.view;
    // Most-clicked first; the two with equal counts in the order the store returns them.
    QStringList stored;
    // The two columns come back in one flat list, name before address, so record i sits at 2i and
    // 2i + 1.
    f.catalogue.OpenStore()->GetRecords(Catalogue::SectionSites(1, 1), {"网站名称", "网址"},
                                        stored);
    QStringList storedNames, storedAddresses;
    // Five records give ten strings, so i takes 0, 2, 4, 6 and 8; the i + 1 bound keeps a name
    // without an address from being read past the end.
    for (int i = 0; i + 1 < stored.size(); i += 2) {
        storedNames.append(stored[i]);
        storedAddresses.append(stored[i + 1]);
    }
    EXPECT_EQ(f.ListNames(), storedNames);
    // The counts 50, 40 and 30 settle these three. 丁 and 戊 both have 20, so their places are
    // checked only against the store's own order.
    EXPECT_EQ(f.ListNames().mid(0, 3), QStringList({"甲", "乙", "丙"}));
    EXPECT_EQ(view->m_arrAddress, storedAddresses);
    EXPECT_EQ(view->m_arrChannelID, QStringList(5, "1"));
    EXPECT_EQ(view->m_arrSectionID, QStringList(5, "1"));
    EXPECT_FALSE(view->m_siteModel->data(view->m_siteModel->index(4), Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());

    // A section with one site: the link line shows it although nothing is selected.
    view->FillSiteList(Catalogue::SectionSites(1, 2));
    EXPECT_EQ(f.ListNames(), QStringList({"独"}));
    EXPECT_EQ(view->m_arrSectionID, QStringList({"2"}));
    EXPECT_EQ(view->m_linkLine->text(), "https://only.example/");
    EXPECT_EQ(view->FirstSelectedRow(), -1);
}

TEST(SiteList, LinkLineFollowsTheLowestSelectedRow) {
    ShownFrame f(QString::fromUtf8(kFiveSites));
    CLinvexView* view = f.view;
    QListView* list = view->m_list;

    // A copy of the order actually filled, since rows 3 and 4 have equal click counts and their
    // addresses can't be written down here.
    const QStringList address = view->m_arrAddress;
    ASSERT_EQ(address.size(), 5);

    ClickRow(list, 3);
    EXPECT_EQ(view->FirstSelectedRow(), 3);
    EXPECT_EQ(view->m_linkLine->text(), address[3]);

    // Without a selection the row becomes -1, but the link line keeps the address it last showed
    // and isn't blanked.
    list->clearSelection();
    EXPECT_EQ(view->FirstSelectedRow(), -1);
    EXPECT_EQ(view->m_linkLine->text(), address[3]);

    // The plain click makes row 4 the only selected row and the Ctrl click adds row 1. With both
    // selected, the lower index decides, so 乙's address is shown.
    ClickRow(list, 4);
    ClickRow(list, 1, Qt::ControlModifier);
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);
    EXPECT_EQ(view->FirstSelectedRow(), 1);
    EXPECT_EQ(view->m_linkLine->text(), "https://b.example/");

    // Dropping row 1 leaves row 4 as the lowest.
    ClickRow(list, 1, Qt::ControlModifier);
    EXPECT_EQ(view->FirstSelectedRow(), 4);
    EXPECT_EQ(view->m_linkLine->text(), address[4]);
}

TEST(SiteList, AppendedRowCarriesItsAddressAndIds) {
    ShownFrame f(QString::fromUtf8(kFiveSites));
    CLinvexView* view = f.view;
    view->AppendSiteRow("新站", "https://new.example/", "1", "1");
    // Five rows were filled, so the new one is the sixth in the model and in each of the three
    // arrays. One array left behind would pair rows with another site's values.
    EXPECT_EQ(f.ListNames().size(), 6);
    EXPECT_EQ(f.ListNames().last(), "新站");
    EXPECT_EQ(view->m_arrAddress.size(), 6);
    EXPECT_EQ(view->m_arrChannelID.size(), 6);
    EXPECT_EQ(view->m_arrSectionID.size(), 6);
    EXPECT_EQ(view->m_arrAddress.last(), "https://new.example/");

    // Index 5 is the appended row; the link line must find its address just as it does for filled
    // rows.
    ClickRow(view->m_list, 5);
    EXPECT_EQ(view->m_linkLine->text(), "https://new.example/");
}

TEST(SiteList, FailedOrEmptyFillKeepsTheLinkText) {
    ShownFrame f(QString::fromUtf8(kFiveSites));
    CLinvexView* view = f.view;

    view->FillSiteList(Catalogue::SectionSites(1, 77));  // a section without sites
    EXPECT_TRUE(f.ListNames().isEmpty());
    EXPECT_TRUE(view->m_arrAddress.isEmpty() && view->m_arrChannelID.isEmpty() &&
                view->m_arrSectionID.isEmpty());
    // An empty result has no row to show, so the line keeps the first site's address from the
    // opening fill.
    EXPECT_EQ(view->m_linkLine->text(), "https://a.example/");
    EXPECT_EQ(f.messages.Count(), 0);

    // Puts rows back first, so that the empty list after the failed read comes from that failure
    // and not from the empty section before it.
    view->FillSiteList(Catalogue::SectionSites(1, 1));
    view->FillSiteList(Query("没有这张表"));  // the read fails in the store
    EXPECT_EQ(f.messages.Texts(), QStringList({"数据库读取|读取失败"}));
    EXPECT_TRUE(f.ListNames().isEmpty());
    EXPECT_TRUE(view->m_arrAddress.isEmpty());
    EXPECT_EQ(view->m_linkLine->text(), "https://a.example/");

    // Without a store nothing changes at all.
    view->FillSiteList(Catalogue::SectionSites(1, 1));
    // A null store makes the fill return before it clears anything, so the five rows of section 1
    // stay. A failed read, by contrast, empties the list.
    view->m_pStore = nullptr;
    view->FillSiteList(Catalogue::SectionSites(1, 2));
    EXPECT_EQ(f.ListNames().size(), 5);
    EXPECT_EQ(view->m_arrAddress.size(), 5);
}

TEST(SiteList, DoubleClickAnywhereOpensTheLinkLineAddress) {
    ShownFrame f(QString::fromUtf8(kFiveSites));
    CLinvexView* view = f.view;
    QStringList launched;
    // Takes the place of a real launch: it notes the last argument, expected to be the address,
    // and returns true so that the launch counts as done.
    SetLaunchHandler([&](const QString&, const QStringList& arguments) {
        launched.append(arguments.value(arguments.size() - 1));
        return true;
    });
    // Empty space after a fill: the first site, as the link line shows it.
    const QPoint empty(view->m_list->viewport()->width() - 5,
                       view->m_list->viewport()->height() - 5);
    // The corner has to lie outside the five rows; on a row, the double-click would select it and
    // the first site would no longer be the one expected.
    ASSERT_FALSE(view->m_list->indexAt(empty).isValid());
    QTest::mouseDClick(view->m_list->viewport(), Qt::LeftButton, {}, empty);
    // On a row: its first click selected it.
    ClickRow(view->m_list, 2);
    QTest::mouseDClick(view->m_list->viewport(), Qt::LeftButton, {},
                       view->m_list->visualRect(view->m_siteModel->index(2)).center());
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    SetLaunchHandler({});
    // One launch for each double-click: 甲 leads the list with 50 clicks, and row 2 is 丙 with 30.
    EXPECT_EQ(launched, QStringList({"https://a.example/", "https://c.example/"}));
}

}  // namespace
