/*
 * Works the search page through its radio buttons, edit and search button, and checks the rows the
 * site list then shows. One radio pair picks the field and the other the way of matching; a search
 * uses both and replaces the rows, while a radio click alone leaves them. The page has to be on
 * the current tab before it is clicked or typed into, so the set-up switches to it. Result orders
 * follow the click counts in the fixture's catalogue.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "shell/TabCtrl.h"
#include "tests/view/SiteViewFixture.h"

namespace {

class SiteSearch : public SiteViewTest {
protected:
    // The search tab is the current one, so the page takes clicks and keys.
    void SetUp() override {
        // Has to come first, because it builds the frame and sets m_view, which the next lines
        // use.
        SiteViewTest::SetUp();
        m_view->m_tab->SetCurSel(1);
        // Called by hand once the index is set, so the page switch is done before visibility is
        // checked.
        m_view->OnTabSelChange();
        ASSERT_TRUE(Page().isVisible());
    }
    CSiteSearchDlg& Page() { return *m_view->m_searchPage; }
    QRadioButton* Radio(int id) { return Page().Item<QRadioButton>(id); }
    // The checked one of each pair, as their ids.
    QList<int> Checked() {
        QList<int> ids;
        // Ids are gathered in this fixed order, the field pair before the match pair, and expected
        // lists must follow it. A pair with no button checked shows as a missing id, one with both
        // as an extra id.
        for (int id :
             {IDC_SEARCH_BY_NAME, IDC_SEARCH_BY_ADDRESS, IDC_MATCH_EXACT, IDC_MATCH_CONTAINS})
            if (Radio(id)->isChecked()) ids.append(id);
        return ids;
    }
    // Both radio buttons are pressed before the search button, because the search uses the choice
    // they leave behind.
    void Search(int fieldRadio, int matchRadio, const QString& text) {
        Page().PressButton(fieldRadio);
        Page().PressButton(matchRadio);
        Page().m_editText->setText(text);
        Page().PressButton(IDC_SEARCH);
    }
};

TEST_F(SiteSearch, StartsWithNameAndContainsAndRadioClicksOnlySwitchThePair) {
    EXPECT_EQ(Page().TemplateId(), IDD_SITE_SEARCH);
    EXPECT_EQ(Checked(), (QList<int>{IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS}));
    // Gamma isn't among the starting rows, so with that text in the edit a search set off by a
    // radio click would change the list.
    const QStringList listed = ListRows();
    Page().m_editText->setText("Gamma");
    // The second step repeats the first: clicking a checked button must not uncheck it. Field 0 is
    // the name and 1 the address; match 0 is exact and 1 is contains.
    const struct {
        int click;
        QList<int> checked;
        int field, match;
    } steps[] = {
        {IDC_SEARCH_BY_ADDRESS, {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS}, 1, 1},
        {IDC_SEARCH_BY_ADDRESS, {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS}, 1, 1},
        {IDC_MATCH_EXACT, {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_EXACT}, 1, 0},
        {IDC_MATCH_CONTAINS, {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS}, 1, 1},
        {IDC_SEARCH_BY_NAME, {IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS}, 0, 1},
    };
    for (const auto& s : steps) {
        QRadioButton* radio = Radio(s.click);
        // Aims near the left edge, at the round indicator. A radio button takes clicks only on its
        // indicator and label, and the centre of a wide one can miss both.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        EXPECT_EQ(Checked(), s.checked) << s.click;
        EXPECT_EQ(Page().m_nField, s.field);
        EXPECT_EQ(Page().m_nMatch, s.match);
    }
    EXPECT_EQ(ListRows(), listed);  // no radio click searched
}

TEST_F(SiteSearch, FindsByNameOrAddressExactlyOrByAPartMostClickedFirst) {
    // A contains search ignores the case of Latin letters and an exact one doesn't: "ALPHA" finds
    // both Alpha rows, while exact "alpha" finds none. Blanks around the text are dropped, so "
    // Alpha\t" still matches exactly. In an exact search % and _ stand for themselves; in a
    // contains search "S_a" finds Shared because _ takes any one character.
    const struct {
        int field, match;
        QString text;
        QStringList names;
    } cases[] = {
        {IDC_SEARCH_BY_NAME,
         IDC_MATCH_CONTAINS,
         "a",
         {"Alpha", "Beta", "Gamma", "Shared", "Shared2", "Alpha"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS, "ALPHA", {"Alpha", "Alpha"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_EXACT, "  Alpha\t", {"Alpha", "Alpha"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_EXACT, "alpha", {}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_EXACT, "Alph", {}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_EXACT, R"(it's "q")", {R"(it's "q")"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_EXACT, "100%_off", {"100%_off"}},
        // The text's own wildcards keep their meaning in a contains search.
        {IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS, "S_a", {"Shared", "Shared2"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS, "e%2", {"Shared2"}},
        {IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS, "1_0", {"100%_off"}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_EXACT, "http://shared.example/", {"Shared", "Shared2"}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_EXACT, "shared.example", {}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS, "'1'", {R"(it's "q")"}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS, "ALPHA.example", {"Alpha", "Alpha"}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS, "sale.example/100%", {"100%_off"}},
        {IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS, "-h", {}},
    };
    for (const auto& c : cases) {
        Search(c.field, c.match, c.text);
        EXPECT_EQ(ListNames(), c.names) << c.text.toStdString();
        // Only a result with rows sets the link line; after an empty one it still shows an earlier
        // address, so there is nothing to compare.
        if (!c.names.isEmpty()) {
            EXPECT_EQ(LinkText(), m_view->m_arrAddress.first());
        }
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(SiteSearch, ResultRowsKeepTheirSitesSectionsAndNothingFoundKeepsTheLinkLine) {
    // As a wildcard, % matches each of the twelve records, which brings sites of different
    // sections into one list.
    Search(IDC_SEARCH_BY_NAME, IDC_MATCH_CONTAINS, "%");
    EXPECT_EQ(ListNames(), (QStringList{"Odd", "Alpha", R"(it's "q")", "Beta", "Gamma", "Shared",
                                        "100%_off", "Shared2", "Twin", "Twin", "Alpha", "Nul"}));
    EXPECT_EQ(ListRows()[1], "Alpha|http://alpha.example/|1|1");
    // Rows 1 and 10 agree in name and address, so only the section id tells them apart for a later
    // change or delete.
    EXPECT_EQ(ListRows()[10], "Alpha|http://alpha.example/|1|2");
    const QString link = LinkText();
    Search(IDC_SEARCH_BY_ADDRESS, IDC_MATCH_CONTAINS, "no-such-site");
    EXPECT_TRUE(ListRows().isEmpty());
    EXPECT_EQ(LinkText(), link);
}

TEST_F(SiteSearch, BlankTextPutsTheFocusBackAndSearchesNothing) {
    const QStringList listed = ListRows();
    // No text, spaces only, and a tab with an ideographic space: all three count as blank.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\t\u3000")}) {
        Page().m_editText->setText(text);
        // Moves the focus away from the edit first; otherwise the check below could pass without
        // the search having moved it.
        Page().GetDlgItem(IDC_SEARCH)->setFocus();
        Page().PressButton(IDC_SEARCH);
        // Asks the page for its own focus child, so the answer doesn't depend on the window being
        // active.
        EXPECT_EQ(Page().focusWidget(), Page().m_editText);
        EXPECT_EQ(ListRows(), listed);
    }
    EXPECT_EQ(m_messages.Count(), 0);
}

TEST_F(SiteSearch, EnterInTheEditSearches) {
    Page().m_editText->setText("Gamma");
    // No radio button was touched, so Return searches with the starting choice, name and contains.
    QTest::keyClick(Page().m_editText, Qt::Key_Return);
    EXPECT_EQ(ListNames(), QStringList{"Gamma"});
    EXPECT_EQ(LinkText(), "http://gamma.example/");
}

TEST_F(SiteSearch, GroupAndEditStretchInWidthAndTheButtonKeepsToTheTopRight) {
    const auto& anchors = Page().Layout().Anchors();
    // The checks below go by position, group then edit then button, so any other count has to stop
    // the test here.
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(anchors[0].widget, Page().GetDlgItem(IDC_SEARCH_GROUP));
    EXPECT_EQ(anchors[1].widget, Page().m_editText);
    EXPECT_EQ(anchors[2].widget, Page().GetDlgItem(IDC_SEARCH));
    for (int i : {0, 1}) {
        // The left edge is tied to the left and the right edge to the right, both at the top: the
        // width grows with the page and the height doesn't.
        EXPECT_EQ(anchors[i].topLeft, TOP_LEFT);
        EXPECT_EQ(anchors[i].bottomRight, TOP_RIGHT);
    }
    EXPECT_EQ(anchors[2].topLeft, TOP_RIGHT);
    EXPECT_EQ(anchors[2].bottomRight, TOP_RIGHT);

    QWidget* edit = Page().m_editText;
    QWidget* button = Page().GetDlgItem(IDC_SEARCH);
    const QRect editBefore = edit->geometry();
    const QRect buttonBefore = button->geometry();
    // 40 wider and 30 taller: the edit's right edge moves by 40, the button moves right by 40 at
    // its old size, and the 30 changes neither.
    Page().resize(Page().width() + 40, Page().height() + 30);
    EXPECT_EQ(edit->geometry(), editBefore.adjusted(0, 0, 40, 0));
    EXPECT_EQ(button->geometry(), buttonBefore.translated(40, 0));
}

}  // namespace
