// Reading the catalogue again into the window, after changes the window did not make.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "res/resource.h"
#include "shell/TabCtrl.h"
#include "sites/LinkLine.h"
#include "sites/SiteSearchDlg.h"
#include "store/Catalogue.h"
#include "tests/view/ViewFixture.h"

namespace {

QStringList TreeNames(CCategoryTreeCtrl* tree) {
    QStringList names;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        names.append(tree->topLevelItem(c)->text(0));
        for (int s = 0; s < tree->topLevelItem(c)->childCount(); ++s)
            names.append("  " + tree->topLevelItem(c)->child(s)->text(0));
    }
    return names;
}

TEST(Reload, KeepsTheSelectedSectionAndShowsWhatChangedElsewhere) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    f.Tree()->SelectItem(f.Channel(0)->child(1));  // 搜索引擎: 百度, 必应
    f.catalogue.Exec(R"(UPDATE "一级类" SET "类名" = '门户' WHERE "ID" = 1;
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (31, '影视', '3');
        INSERT INTO "网址大全" VALUES ('1', '12', '搜狗', 'https://www.sogou.com/', 10);)");

    f.frame.ReloadCatalogue();

    EXPECT_EQ(TreeNames(f.Tree()), (QStringList{"门户", "  门户网站", "  搜索引擎", "新闻资讯",
                                                "  国内新闻", "生活娱乐", "  影视"}));
    EXPECT_EQ(f.Tree()->GetSelectedItem(), f.Channel(0)->child(1));
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}));
    EXPECT_EQ(f.view->m_arrSectionID, (QStringList{"12", "12", "12"}));

    // A selected channel stays selected; the list keeps the section it showed.
    f.Tree()->SelectItem(f.Channel(1));
    f.frame.ReloadCatalogue();
    EXPECT_EQ(f.Tree()->GetSelectedItem(), f.Channel(1));
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}));
    EXPECT_EQ(f.messages.Count(), 0);
}

TEST(Reload, SectionGoneElsewhereShowsTheFirstSectionAsAtTheStart) {
    ShownFrame f;
    f.Tree()->SelectItem(f.Channel(0)->child(1));
    f.catalogue.Exec(R"(DELETE FROM "网址大全" WHERE "二级ID" = '12';
        DELETE FROM "二级类" WHERE "ID" = 12;)");

    f.frame.ReloadCatalogue();

    EXPECT_EQ(f.Channel(0)->childCount(), 1);
    EXPECT_EQ(f.Tree()->GetSelectedItem(), nullptr);
    EXPECT_EQ(f.ListNames(), (QStringList{"新浪", "网易", "搜狐"}));
}

TEST(Reload, SearchResultIsSearchedAgainOnItsOwnTab) {
    ShownFrame f;
    f.view->m_tab->SetCurSel(1);
    f.view->OnTabSelChange();
    f.view->m_searchPage->m_editText->setText("搜");
    f.view->m_searchPage->PressButton(IDC_SEARCH);
    ASSERT_EQ(f.ListNames(), QStringList{"搜狐"});
    f.catalogue.Exec(
        R"(INSERT INTO "网址大全" VALUES ('1', '12', '搜狗', 'https://www.sogou.com/', 10);)");

    f.frame.ReloadCatalogue();

    EXPECT_EQ(f.view->m_tab->GetCurSel(), 1);
    EXPECT_TRUE(f.view->m_searchPage->isVisible());
    EXPECT_EQ(f.ListNames(), (QStringList{"搜狗", "搜狐"}));

    // Once a section is chosen again, a reload shows that section, not the old search.
    f.Tree()->SelectItem(f.Channel(0)->child(1));
    f.frame.ReloadCatalogue();
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}));
}

}  // namespace

namespace {

// The link line never keeps an address of the catalogue the window showed before.
TEST(Reload, TheLinkLineShowsWhatTheListReadAgainGives) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    const QString template_ = f.view->m_strLinkTemplate;
    ASSERT_FALSE(template_.isEmpty());
    EXPECT_EQ(f.view->m_linkLine->text(), "https://www.sina.com.cn/");

    // The catalogue replaced by one without a site of that section: the template's text.
    f.catalogue.Exec(R"(DELETE FROM "网址大全";)");
    f.frame.ReloadCatalogue();
    EXPECT_TRUE(f.ListNames().isEmpty());
    EXPECT_EQ(f.view->m_linkLine->text(), template_);

    // With sites again: the first one's address, as any fill gives.
    f.catalogue.Exec(
        R"(INSERT INTO "网址大全" VALUES ('1', '11', '新的', 'https://new.example/', 1);)");
    f.frame.ReloadCatalogue();
    EXPECT_EQ(f.view->m_linkLine->text(), "https://new.example/");
}

// After a search, a click on the section that is still selected shows its sites again.
TEST(TreeClick, OnTheSelectedSectionFillsTheListAgain) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    QTreeWidgetItem* section = f.Channel(0)->child(1);  // 搜索引擎: 百度, 必应
    f.Tree()->SelectItem(section);
    ASSERT_EQ(f.ListNames(), (QStringList{"百度", "必应"}));
    f.view->FillSiteList(Catalogue::SectionSites(1, 11));  // what a search would leave
    ASSERT_NE(f.ListNames(), (QStringList{"百度", "必应"}));

    QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, {},
                      f.Tree()->visualItemRect(section).center());
    EXPECT_EQ(f.Tree()->GetSelectedItem(), section);
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应"}));
    EXPECT_EQ(f.view->m_linkLine->text(), f.view->m_arrAddress.value(0));
}

}  // namespace
