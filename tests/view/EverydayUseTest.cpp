// The window's everyday use: keys by focus, the site menu, copy, drags and drops, tooltips,
// the status bar and the order of a section's sites.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <set>

#include "platform/BCMenu.h"
#include "res/resource.h"
#include "shell/TabCtrl.h"
#include "tests/view/SiteViewFixture.h"
#include "tree/CategoryNameDlg.h"

namespace {

// Uses the window as a user would, with keys, right clicks, drops and menu choices, and checks the
// list, the messages, the launched addresses and the catalogue's rows. Drivers stand in for the
// user in modal dialogs and popup menus and must be set before the input that opens them. Press
// activates the window and focuses a pane before it sends the key, because the same key does
// different things in the tree and in the list. Selecting a section in the tree fills the list, so
// tests do that before they select rows.
class EverydayUse : public SiteViewTest {
protected:
    void SetUp() override {
        SiteViewTest::SetUp();
        m_frame->activateWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no keys are sent to a
        // window that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void TearDown() override {
        // The popup driver may refer to locals of the finished test, so it is removed before the
        // window is torn down.
        SetPopupMenuDriver({});
        SiteViewTest::TearDown();
    }
    void Press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A dialog run before took the activation with it.
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        focus->setFocus();
        QApplication::processEvents();
        // Checked before the key is sent, so a pane that does not take the focus is reported here
        // and not as a wrong effect of the key.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    // The title of the dialog the next modal run shows; the dialog is cancelled.
    void ExpectDialog(QString* title) {
        // The string is written when the dialog runs, so it must outlive this call. If no dialog
        // comes, it stays as it was and the driver remains queued until it is cleared.
        PushModalDriver([title](CDialog& dialog) {
            *title = dialog.windowTitle();
            dialog.PressButton(IDCANCEL);
        });
    }
    QWidget* TreeWidget() { return &Tree(); }
    QWidget* List() { return m_view->m_list; }
    // The point is in the coordinates of the list's viewport, so mouse events must go to the
    // viewport and not to the list itself.
    QPoint CellCentre(int row) {
        return m_view->m_list->visualRect(m_view->m_siteModel->index(row)).center();
    }
    // Viewport coordinates again. The channel has to be expanded, as Qt gives no valid rectangle
    // for an item inside a collapsed parent.
    QPoint SectionPoint(int channel, int section) {
        return Tree().visualItemRect(Tree().topLevelItem(channel)->child(section)).center();
    }
};

TEST_F(EverydayUse, NoTwoActionsShareAKey) {
    std::set<QString> seen;
    // Qt treats a key shared by two enabled actions as ambiguous and triggers neither, so a
    // duplicate would silently disable both.
    for (QAction* action : m_frame->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(seen.insert(key.toString()).second) << key.toString().toStdString();
    // F2 Del Return Enter Ins Ctrl+C F5 Ctrl+Q Ctrl+F, and Ctrl+Z Ctrl+Shift+Z Ctrl+Y
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(EverydayUse, EachKeyRunsTheDesignedOperationOfTheFocusedPane) {
    // A case expects either a dialog or a message. The refusals depend on the selection: a section
    // with sites and a channel with sections cannot be deleted, and a site cannot be added to a
    // channel.
    const struct {
        const char* name;
        int key;
        bool list;        // focus in the list, else in the tree
        int treeChannel;  // the tree's selection: channel index, section index (-1: channel)
        int treeSection;
        const char* dialog;   // the dialog shown, or nullptr
        const char* message;  // the message shown, or nullptr
    } cases[] = {
        {"F2 on a section", Qt::Key_F2, false, 0, 0, "修改栏目", nullptr},
        {"F2 on a channel", Qt::Key_F2, false, 1, -1, "修改频道", nullptr},
        {"F2 in the list", Qt::Key_F2, true, 0, 0, "修改网站", nullptr},
        {"Delete on a section", Qt::Key_Delete, false, 0, 1, nullptr,
         "删除栏目|不能删除有网站的栏目!"},
        {"Delete on a channel", Qt::Key_Delete, false, 0, -1, nullptr,
         "删除频道|不能删除有栏目的频道!"},
        {"Delete in the list", Qt::Key_Delete, true, 0, 0, "删除网站", nullptr},
        {"Insert on a section", Qt::Key_Insert, false, 1, 0, "添加网站", nullptr},
        {"Insert on a channel", Qt::Key_Insert, false, 1, -1, nullptr,
         "添加网站|您选择的是频道,请选择一个网站所属的栏目!"},
        {"Insert in the list", Qt::Key_Insert, true, 0, 0, "添加网站", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectInTree(c.treeChannel, c.treeSection);
        // A site is selected in the tree cases too, so they show that the focus decides what the
        // key acts on, not the presence of a selected site.
        SelectRows({1});
        m_messages.Clear();
        QString title;
        if (c.dialog) ExpectDialog(&title);
        Press(c.list ? List() : TreeWidget(), c.key);
        // The title stays empty unless the driver ran, so an expected dialog that never opened
        // fails here.
        EXPECT_EQ(title, c.dialog ? c.dialog : "");
        EXPECT_EQ(m_messages.Texts(), c.message ? QStringList{c.message} : QStringList{});
        // A driver left by a failed case would otherwise answer the next case's dialog.
        ClearModalDrivers();
    }
}

TEST_F(EverydayUse, TabReachesTheListFromTheTreeAndTheTreeFromTheList) {
    auto reaches = [this](QWidget* from, QWidget* to) {
        Press(from, Qt::Key_Tab);
        // Tab may stop at other widgets on the way. The limit of 20 turns a pane that cannot be
        // reached into a failure instead of an endless loop.
        for (int i = 0; i < 20 && QApplication::focusWidget() != to; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == to;
    };
    EXPECT_TRUE(reaches(TreeWidget(), List()));
    EXPECT_TRUE(reaches(List(), TreeWidget()));
}

TEST_F(EverydayUse, EnterOpensOnlyInTheListAndCopyGivesTheAddresses) {
    // Beta is selected before both presses, so the focus alone makes the difference between them.
    SelectRows({1});
    Press(TreeWidget(), Qt::Key_Return);
    EXPECT_TRUE(m_launcher.Launches().isEmpty());
    Press(List(), Qt::Key_Return);
    EXPECT_EQ(m_launcher.Launches(), QStringList{"xdg-open https://beta.example/"});
    // Beta starts with 7 clicks; opening it once makes 8.
    EXPECT_EQ(Clicks("https://beta.example/"), "8");

    // Enter in the search field still searches; the open key leaves it alone.
    m_view->m_tab->SetCurSel(1);
    m_view->OnTabSelChange();
    m_view->m_searchPage->m_editText->setText("Gamma");
    Press(m_view->m_searchPage->m_editText, Qt::Key_Return);
    EXPECT_EQ(ListNames(), QStringList{"Gamma"});
    // Still the one launch from the list: Enter in the search field opened nothing.
    EXPECT_EQ(m_launcher.Raw().size(), 1);

    SelectInTree(0, 0);
    // Rows are selected as 2, 0 but copied in list order: Alpha of row 0 comes before Twin of row
    // 2.
    SelectRows({2, 0});
    Press(List(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "http://alpha.example/\nhttp://twin.example/");
    EXPECT_EQ(copied->urls(),
              (QList<QUrl>{QUrl("http://alpha.example/"), QUrl("http://twin.example/")}));
}

TEST_F(EverydayUse, F5ReadsTheCatalogueAgainAndCtrlQQuits) {
    SelectInTree(0, 1);
    m_catalogue.Exec(
        R"(INSERT INTO "网址大全" VALUES ('1', '2', 'Delta', 'http://delta.example/', 50);)");
    // The row was written straight to the database, so the list does not know it until F5 reads
    // again. Delta, with 50 clicks, then comes first.
    Press(List(), Qt::Key_F5);
    EXPECT_EQ(ListNames(), (QStringList{"Delta", "Gamma", "Alpha"}));
    Press(List(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(EverydayUse, SiteMenuOffersItsItemsAndOpensManyOnlyAfterAsking) {
    QStringList texts;
    int answer = 0;
    // The driver notes the items offered and returns the command to choose; answer is read at the
    // time of the click, and 0 chooses nothing.
    SetPopupMenuDriver([&](BCMenu& menu) {
        texts = menu.ItemTexts();
        return answer;
    });
    SelectRows({0});
    QTest::mouseClick(m_view->m_list->viewport(), Qt::RightButton, {}, CellCentre(2));
    EXPECT_EQ(texts, (QStringList{"打开网站", "复制网址", "", "修改网站", "删除网站"}));
    EXPECT_EQ(m_view->SelectedRows(), QList<int>{2});  // the site right-clicked is selected

    // The bottom right corner lies below the last of the four sites, so this click hits empty
    // space and gets the menu of the list itself.
    QTest::mouseClick(
        m_view->m_list->viewport(), Qt::RightButton, {},
        QPoint(m_view->m_list->viewport()->width() - 5, m_view->m_list->viewport()->height() - 5));
    EXPECT_EQ(texts, (QStringList{"添加网站", "", "按点击率", "按名称"}));

    // Eleven sites: asked first; no opens nothing, yes opens each.
    for (int i = 0; i < 7; ++i)
        m_catalogue.Exec(
            QStringLiteral(
                R"(INSERT INTO "网址大全" VALUES ('1', '1', 'S%1', 'http://s%1.example/', 0);)")
                .arg(i));
    // The seven sites were inserted behind the window's back. With the four already there they
    // make 11, one more than may be opened without a question.
    m_frame->ReloadCatalogue();
    ASSERT_EQ(m_view->m_siteModel->Count(), 11);
    m_view->m_list->selectAll();
    answer = ID_LIST_OPEN_SITE;
    m_messages.Answer(IDNO);
    // A right click on a site that is already selected keeps the whole selection, hence the 11 in
    // the question.
    QTest::mouseClick(m_view->m_list->viewport(), Qt::RightButton, {}, CellCentre(0));
    EXPECT_EQ(m_messages.Texts(), QStringList{"打开网站|要打开选中的 11 个网站吗？"});
    EXPECT_EQ(m_messages.Messages()[0].buttons, MB_YESNO);
    EXPECT_TRUE(m_launcher.Launches().isEmpty());
    m_messages.Answer(IDYES);
    QTest::mouseClick(m_view->m_list->viewport(), Qt::RightButton, {}, CellCentre(0));
    EXPECT_EQ(m_launcher.Raw().size(), 11);
    // S0 was inserted with 0 clicks, so 1 also shows that the refused attempt counted nothing.
    EXPECT_EQ(Clicks("http://s0.example/"), "1");

    // Ten or fewer: no question.
    m_messages.Clear();
    m_launcher.Clear();
    // Rows 0 to 9 are exactly ten sites, the largest number opened without asking.
    SelectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    QTest::mouseClick(m_view->m_list->viewport(), Qt::RightButton, {}, CellCentre(0));
    EXPECT_EQ(m_messages.Count(), 0);
    EXPECT_EQ(m_launcher.Raw().size(), 10);
}

TEST_F(EverydayUse, SitesDraggedOntoASectionMoveThereInOneTransaction) {
    SelectRows({0, 1});  // Alpha, Beta of ("1", "1")
    // The test owns this object and deletes it at the end. The same data serves all the drops
    // below.
    QMimeData* out = m_view->DragMimeData(m_view->SelectedRows());
    // What a browser or another program gets.
    EXPECT_EQ(out->urls(),
              (QList<QUrl>{QUrl("http://alpha.example/"), QUrl("https://beta.example/")}));
    // The format holds UTF-16 text with address and title on alternating lines, so the byte count
    // is halved to get the number of code units.
    const QByteArray moz = out->data("text/x-moz-url");
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(moz.constData()), moz.size() / 2),
        "http://alpha.example/\nAlpha\nhttps://beta.example/\nBeta");

    // On a channel, or on their own section: nothing.
    const QStringList before = Sites(m_catalogue);
    // A channel does not accept the drop at all. For the sites' own section just the unchanged
    // rows are checked.
    EXPECT_FALSE(
        DropOn(Tree().viewport(), Tree().visualItemRect(Tree().topLevelItem(1)).center(), out));
    DropOn(Tree().viewport(), SectionPoint(0, 0), out);
    EXPECT_EQ(Sites(m_catalogue), before);

    // A failure at the second site leaves the first where it was too.
    m_catalogue.Exec(
        R"(CREATE TRIGGER no_beta BEFORE UPDATE ON "网址大全" WHEN OLD."网站名称" = 'Beta'
                        BEGIN SELECT RAISE(ABORT, 'no'); END;)");
    // The drop is accepted although the write fails. Alpha is updated before the trigger stops
    // Beta, so unchanged rows prove that Alpha's move was rolled back.
    EXPECT_TRUE(DropOn(Tree().viewport(), SectionPoint(1, 0), out));
    EXPECT_EQ(Sites(m_catalogue), before);
    EXPECT_EQ(m_messages.Texts(), QStringList{"数据库写入|写入失败"});
    m_catalogue.Exec(R"(DROP TRIGGER no_beta;)");

    EXPECT_TRUE(DropOn(Tree().viewport(), SectionPoint(1, 0), out));
    // The section dropped on has the key 2, 3. The click counts 9 and 7 move along with the sites.
    EXPECT_EQ(Sites(m_catalogue).mid(0, 2), (QStringList{"2|3|Alpha|http://alpha.example/|9",
                                                         "2|3|Beta|https://beta.example/|7"}));
    EXPECT_EQ(ListNames(), (QStringList{"Twin", "Twin"}));  // the list shows what is left
    delete out;
}

TEST_F(EverydayUse, LinksDroppedInOpenTheAddDialogFilled) {
    auto moz = [] {
        auto* mime = new QMimeData;
        const QString text = QStringLiteral("https://example.org/page\n示例网站");
        // The length passed is in bytes, two for each UTF-16 code unit; size() alone would cut the
        // text in half.
        mime->setData("text/x-moz-url",
                      QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        return mime;
    };
    auto uris = [] {
        auto* mime = new QMimeData;
        // Lines starting with # are comments in a URI list and must not be taken for the address.
        mime->setData("text/uri-list", "# comment\r\nhttps://example.org/list\r\n");
        return mime;
    };
    auto plain = [] {
        auto* mime = new QMimeData;
        // The blanks around the address must be gone by the time the dialog shows it.
        mime->setText(" https://example.org/text ");
        return mime;
    };
    const struct {
        const char* name;
        std::function<QMimeData*()> make;
        const char* shownName;
        const char* shownAddress;
    } cases[] = {
        {"moz-url", moz, "示例网站", "https://example.org/page"},
        {"uri-list", uris, "example.org", "https://example.org/list"},
        {"plain text", plain, "example.org", "https://example.org/text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the list: the selected section's add.
        SelectInTree(0, 1);
        std::unique_ptr<QMimeData> mime(c.make());
        SiteDlgSeen seen;
        // No name or address is given to the driver, so the row saved below holds what the drop
        // filled in.
        PushSiteDriver(&seen, std::nullopt, std::nullopt);
        EXPECT_TRUE(DropOn(m_view->m_list->viewport(), QPoint(5, 5), mime.get()));
        EXPECT_EQ(seen.title, "添加网站");
        EXPECT_EQ(seen.name, c.shownName);
        EXPECT_EQ(seen.address, c.shownAddress);
        // The new site goes to channel 1, section 2, the one selected, and starts with 0 clicks.
        EXPECT_EQ(Sites(m_catalogue).last(),
                  QStringLiteral("1|2|%1|%2|0").arg(c.shownName, c.shownAddress));
    }

    // On a tree section: that section first.
    std::unique_ptr<QMimeData> mime(moz());
    // Cancelled, so the section keeps its 6 sites while the tree's selection has still moved to
    // it.
    PushSiteDriver(nullptr, std::nullopt, std::nullopt, IDCANCEL);
    EXPECT_TRUE(DropOn(Tree().viewport(), SectionPoint(1, 0), mime.get()));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().topLevelItem(1)->child(0));
    EXPECT_EQ(ListNames().size(), 6);

    // Not a web address: refused as the launcher refuses it; plain words are no link.
    m_messages.Clear();
    auto* file = new QMimeData;
    file->setData("text/uri-list", "file:///etc/passwd\r\n");
    // Compared after both drops: neither the file address nor the plain words may open a dialog.
    const int dialogs = ModalRunsWithoutDriver();
    DropOn(m_view->m_list->viewport(), QPoint(5, 5), file);
    ASSERT_EQ(m_messages.Count(), 1);
    EXPECT_TRUE(m_messages.Texts()[0].startsWith("添加网站|只能打开网页地址"));
    auto* words = new QMimeData;
    words->setText("just some words");
    DropOn(m_view->m_list->viewport(), QPoint(5, 5), words);
    // Still the one message from the file address, so words that are no link are ignored without a
    // report.
    EXPECT_EQ(m_messages.Count(), 1);
    EXPECT_EQ(ModalRunsWithoutDriver(), dialogs);
    delete file;
    delete words;
}

TEST_F(EverydayUse, TooltipCountAndHoveredAddressAreShown) {
    EXPECT_EQ(m_view->m_siteModel->data(m_view->m_siteModel->index(1), Qt::ToolTipRole).toString(),
              "Beta\nhttps://beta.example/\n点击率：7");
    EXPECT_EQ(m_frame->SiteCountText(), "4 个网站");
    SelectInTree(1, 0);
    EXPECT_EQ(m_frame->SiteCountText(), "6 个网站");
    // A count that is no number reads as none.
    const int odd = int(ListNames().indexOf("Odd"));
    EXPECT_TRUE(m_view->m_siteModel->data(m_view->m_siteModel->index(odd), Qt::ToolTipRole)
                    .toString()
                    .endsWith("点击率：0"));

    // Emitted by hand in place of a mouse moving over the first row.
    emit m_view->m_list->entered(m_view->m_siteModel->index(0));
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), m_view->m_arrAddress.at(0));
    // Sent to the viewport, which is where the mouse leaves the rows; the address must not stay in
    // the status bar after that.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view->m_list->viewport(), &leave);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), "");
}

TEST_F(EverydayUse, SectionsSortByNameInPinyinOrderAndSearchesStayMostClickedFirst) {
    m_catalogue.Exec(R"(INSERT INTO "网址大全" VALUES
        ('1', '2', '中国', 'http://zh.example/', 1), ('1', '2', '北京', 'http://bj.example/', 2),
        ('1', '2', '阿里', 'http://al.example/', 3), ('1', '2', 'beta', 'http://b.example/', 4);)");
    // Most clicked first is the order before any choice: beta has 4, 阿里 3, 北京 2 and 中国 1.
    SelectInTree(0, 1);
    EXPECT_EQ(ListNames(), (QStringList{"Gamma", "beta", "阿里", "北京", "中国", "Alpha"}));
    // By pinyin 阿里 sorts as ali, 北京 as beijing and 中国 as zhongguo, which puts 北京 between Alpha and
    // beta and 中国 after Gamma.
    m_view->SetSiteOrder(CLinvexView::SiteOrder::Name);
    const QStringList byName = ListNames();
    // Chinese by pinyin and Latin without regard to case, under one alphabet.
    EXPECT_EQ(byName, (QStringList{"阿里", "Alpha", "北京", "beta", "Gamma", "中国"}));
    EXPECT_EQ(ListRows().first(), "阿里|http://al.example/|1|2");  // the arrays follow

    m_view->m_searchPage->m_editText->setText("a");
    // The order by name is still set here, yet the results come by clicks: Alpha with 9 before
    // Beta with 7.
    m_view->m_searchPage->OnSearch();
    EXPECT_EQ(ListNames().first(), "Alpha");  // most clicked: 9
    EXPECT_EQ(ListNames().mid(1, 2), (QStringList{"Beta", "Gamma"}));
}

}  // namespace
