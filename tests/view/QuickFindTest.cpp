// The quick find in the window: the field, Ctrl+F and Esc, the found rows and what the list
// does with them, and the index after every kind of change.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "find/QuickFindCatalogue.h"
#include "res/resource.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"
#include "sites/SiteListModel.h"
#include "sites/SiteSearchDlg.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueBatch.h"
#include "tests/sites/SitesFixture.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/Wait.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace {

// Section (1, 1) is shown at start: 新浪网, 长安汽车. The other sites are elsewhere.
const char kCatalogue[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户'), (2, '工具');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1'), (2, '汽车', '1'), (3, '搜索', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '新浪网', 'http://www.sina.com.cn/', 40),
    ('1', '1', '长安汽车', 'http://www.changan.com.cn/', 30),
    ('1', '2', '中国银行', 'https://www.boc.cn/', 20),
    ('2', '3', '百度', 'https://www.baidu.com/', 50),
    ('2', '3', 'ＢＡＩＤＵ 地图', 'https://map.baidu.com/', 10),
    ('2', '3', 'GitHub', 'https://github.com/', 5);
)sql";

class QuickFind : public QuickFindFrameTest {
protected:
    QuickFind() : QuickFindFrameTest(kCatalogue) {}

    void Type(const char* text) { m_field->setText(QString::fromUtf8(text)); }
    void SelectRow(int row) { SelectListRows(m_view, {row}); }
    QString LinkText() { return m_view->m_linkLine->text(); }
    QString Clicks(const char* address) {
        return m_catalogue.Scalar(
            QStringLiteral(R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = '%1')")
                .arg(QString::fromUtf8(address)));
    }
};

QStringList List(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list.append(QString::fromUtf8(name));
    return list;
}

TEST_F(QuickFind, TheFieldStandsAfterTheNineButtonsAndCtrlFPutsTheFocusInIt) {
    CMainToolBar* bar = m_frame->m_wndToolBar;
    EXPECT_EQ(bar->ButtonCount(), 11);
    EXPECT_EQ(m_field->parentWidget(), m_frame->m_findBar);
    EXPECT_EQ(m_field->placeholderText(), "快速查找");
    // 1280 pixels hold the buttons and the field in one row.
    const QRect lastButton(bar->ButtonWidget(10)->mapTo(m_frame.get(), QPoint(0, 0)),
                           bar->ButtonWidget(10)->size());
    const QRect field(m_field->mapTo(m_frame.get(), QPoint(0, 0)), m_field->size());
    EXPECT_GT(field.left(), lastButton.right());
    EXPECT_LT(field.top(), lastButton.bottom());

    m_view->m_list->setFocus();
    Type("百度");
    QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(m_field->selectedText(), "百度");  // typing replaces what was looked for
    QTest::keyClicks(m_field, "xl");
    EXPECT_EQ(ListNames(), List({"新浪网"}));
}

TEST_F(QuickFind, TypingShowsEveryMatchMostClickedFirstAndTheLinkLineFollows) {
    const struct {
        const char* typed;
        std::initializer_list<const char*> found;
    } cases[] = {
        {"baidu", {"百度", "ＢＡＩＤＵ 地图"}},  // by reading, by address, by width
        {"COM.CN", {"新浪网", "长安汽车"}},      // in the address, any case
        {"yinh", {"中国银行"}},                  // from the middle, the last cut short
        {"zhangan", {"长安汽车"}},               // the other reading of 长
        {"bd", {"百度"}},                        // initials
        {"baidu 地", {"ＢＡＩＤＵ 地图"}},       // every word
        {"qq", {}},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(ListNames(), List(c.found)) << c.typed;
    }
    // The first found site's address, as after a search; nothing found keeps the text.
    Type("bd");
    EXPECT_EQ(LinkText(), "https://www.baidu.com/");
    Type("qq");
    EXPECT_EQ(LinkText(), "https://www.baidu.com/");
    Type("com.cn");
    EXPECT_EQ(LinkText(), "http://www.sina.com.cn/");
    SelectRow(1);
    EXPECT_EQ(LinkText(), "http://www.changan.com.cn/");
}

TEST_F(QuickFind, EscShowsAgainWhatTheListShowedBeforeTheFind) {
    const QStringList section = ListNames();
    ASSERT_EQ(section, List({"新浪网", "长安汽车"}));
    Type("baidu");
    ASSERT_EQ(ListNames().size(), 2);
    m_field->setFocus();
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_EQ(m_field->text(), "");
    EXPECT_EQ(ListNames(), section);
    EXPECT_EQ(m_view->m_arrAddress.size(), section.size());

    // After a search, the search's result comes back.
    m_view->m_searchPage->m_editText->setText(QStringLiteral("i"));
    m_view->m_searchPage->OnSearch();
    const QStringList searched = ListNames();
    Type("中国");
    EXPECT_EQ(ListNames(), List({"中国银行"}));
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_EQ(ListNames(), searched);

    // Choosing a section while finding shows it and empties the field.
    Type("bd");
    m_view->m_treePage->m_tree->SelectItem(m_view->m_treePage->m_tree->topLevelItem(0)->child(1));
    EXPECT_EQ(ListNames(), List({"中国银行"}));
    EXPECT_EQ(m_field->text(), "");
    EXPECT_FALSE(m_view->IsQuickFinding());
}

TEST_F(QuickFind, FoundRowsOpenModifyAndDeleteLikeAnyOtherRows) {
    // Open and count: the count goes up and the index follows (the site comes first).
    Type("com");
    ASSERT_EQ(ListNames(), List({"百度", "新浪网", "长安汽车", "ＢＡＩＤＵ 地图", "GitHub"}));
    SelectRow(4);
    m_view->OnSiteDblClk();
    EXPECT_EQ(m_launcher.Raw().size(), 1);
    EXPECT_EQ(Clicks("https://github.com/"), "6");
    SelectRow(2);
    for (int i = 0; i < 25; ++i) m_view->OnSiteDblClk();
    EXPECT_EQ(Clicks("http://www.changan.com.cn/"), "55");
    Type("com ");
    EXPECT_EQ(ListNames().first(), "长安汽车");

    // Modify: the dialog shows the found site; store, row and index change.
    SelectRow(0);
    SiteDlgSeen seen;
    PushSiteDriver(&seen, "长城汽车", "http://www.gwm.com.cn/");
    m_view->ModifySite();
    EXPECT_EQ(seen.name, "长安汽车");
    EXPECT_EQ(seen.address, "http://www.changan.com.cn/");
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT "网站名称" FROM "网址大全" WHERE "点击率" = 55)"),
              "长城汽车");
    EXPECT_EQ(ListNames().first(), "长城汽车");
    EXPECT_EQ(LinkText(), "http://www.gwm.com.cn/");
    Type("changcheng");
    EXPECT_EQ(ListNames(), List({"长城汽车"}));
    Type("changan");
    EXPECT_EQ(ListNames(), List({}));

    // Delete: the record and the row go, and the find finds it no more.
    Type("baidu");
    SelectRow(1);
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(m_catalogue.Scalar(R"(SELECT count(*) FROM "网址大全" WHERE "网址" LIKE '%map%')"),
              "0");
    EXPECT_EQ(ListNames(), List({"百度"}));
    Type("ditu");
    EXPECT_EQ(ListNames(), List({}));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(QuickFind, TheIndexFollowsEveryKindOfChange) {
    // Add, while finding: the new site joins the found rows and is found from then on.
    Type("baidu");
    m_view->m_treePage->m_tree->SelectItem(m_view->m_treePage->m_tree->topLevelItem(1)->child(0));
    Type("bd");
    PushSiteDriver(nullptr, "百度贴吧", "https://tieba.baidu.com/");
    m_view->m_treePage->AddSite();
    EXPECT_EQ(ListNames(), List({"百度", "百度贴吧"}));
    Type("tieba");
    EXPECT_EQ(ListNames(), List({"百度贴吧"}));

    // An import: many sites in one batch on the same store.
    {
        CatalogueBatch batch(*m_frame->m_pStore);
        batch.AddSite(2, 3, QStringLiteral("知乎"), QStringLiteral("https://www.zhihu.com/"), 3);
        batch.AddSite(2, 3, QStringLiteral("豆瓣"), QStringLiteral("https://www.douban.com/"), 2);
        ASSERT_TRUE(batch.Commit());
    }
    LINVEX_TRY_COMPARE(m_view->FindIndex()->Index().Count(), 9);
    Type("zhihu");
    EXPECT_EQ(ListNames(), List({"知乎"}));
    Type("zhi");
    EXPECT_EQ(ListNames(), List({"知乎"}));

    // A change by another program, read again as the window reads it then; a find that is
    // on goes on over the new catalogue.
    m_catalogue.Exec(QStringLiteral(
        R"(INSERT INTO "网址大全" VALUES ('2', '3', '知网', 'https://www.cnki.net/', 9))"));
    m_frame->ReloadCatalogue();
    EXPECT_EQ(ListNames(), List({"知网", "知乎"}));
    EXPECT_EQ(m_field->text(), "zhi");

    // A restore: the catalogue replaced by a saved one holds only what that one holds.
    TempCatalogue saved(QString::fromUtf8(R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1');
INSERT INTO "网址大全" VALUES ('1', '1', '搜狐', 'http://www.sohu.com/', 1);
)sql"));
    m_frame->m_pStore->Close();
    ASSERT_TRUE(QFile::remove(m_catalogue.Path()));
    ASSERT_TRUE(QFile::copy(saved.Path(), m_catalogue.Path()));
    ASSERT_TRUE(m_frame->m_pStore->Open());
    m_frame->ReloadCatalogue();
    Type("souhu");
    EXPECT_EQ(ListNames(), List({"搜狐"}));
    Type("zhi");
    EXPECT_EQ(ListNames(), List({}));
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(QuickFind, ManyMatchesAreRowNumbersUntilShown) {
    {
        CatalogueBatch batch(*m_frame->m_pStore);
        for (int i = 0; i < 3000; ++i)
            batch.AddSite(2, 3, QStringLiteral("网站%1").arg(i),
                          QStringLiteral("http://w%1.example/").arg(i), i % 7);
        ASSERT_TRUE(batch.Commit());
    }
    LINVEX_TRY_COMPARE(m_view->FindIndex()->Index().Count(), 3006);
    Type("wz");
    EXPECT_EQ(m_view->m_siteModel->Count(), 3000);
    EXPECT_TRUE(m_view->m_arrAddress.isEmpty());  // no per-row texts are made for the list
    EXPECT_EQ(m_view->RowAddress(2999),
              m_view->FindIndex()->Index().Address(m_view->m_foundRows[2999]));
}

TEST_F(QuickFind, AFindOfManyThousandsIsHandedToTheListAsItIsScrolled) {
    constexpr int kMany = 2 * SiteListModel::kFirstShown + 2000;
    {
        CatalogueBatch batch(*m_frame->m_pStore);
        for (int i = 0; i < kMany; ++i)
            batch.AddSite(2, 3, QStringLiteral("网站%1").arg(i),
                          QStringLiteral("http://w%1.example/").arg(i), 0);
        ASSERT_TRUE(batch.Commit());
    }
    LINVEX_TRY_COMPARE(m_view->FindIndex()->Index().Count(), kMany + 6);
    QListView* list = m_view->m_list;
    const auto shown = [list] { return list->model()->rowCount(); };
    const auto scrollToEnd = [list] {
        list->doItemsLayout();
        QCoreApplication::processEvents();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    };
    Type("网站");
    // Every found site is counted; the view has the first ones, and more at its end.
    EXPECT_EQ(m_view->m_siteModel->Count(), kMany);
    EXPECT_EQ(m_frame->SiteCountText(), QStringLiteral("%1 个网站").arg(kMany));
    EXPECT_EQ(shown(), SiteListModel::kFirstShown);
    scrollToEnd();
    EXPECT_EQ(shown(), 2 * SiteListModel::kFirstShown);
    scrollToEnd();
    EXPECT_EQ(shown(), kMany);
    EXPECT_EQ(ListNames().last(), QStringLiteral("网站%1").arg(kMany - 1));

    // Select all and End reach the last found site.
    Type("网站 ");
    ASSERT_EQ(shown(), SiteListModel::kFirstShown);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), kMany);
    Type("网站");
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), kMany - 1);
    // A new find starts again from the first screenful.
    Type("网站 ");
    EXPECT_EQ(shown(), SiteListModel::kFirstShown);
}

}  // namespace
