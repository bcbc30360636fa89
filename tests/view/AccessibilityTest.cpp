// What a screen reader finds in the window, read through Qt's accessibility interfaces.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "platform/AccessibleFocus.h"
#include "platform/Dialog.h"
#include "platform/Launcher.h"
#include "res/resource.h"
#include "shell/TabCtrl.h"
#include "sites/LinkLine.h"
#include "sites/SiteSearchDlg.h"
#include "tests/view/ViewFixture.h"
#include "tree/CategoryTreeCtrl.h"

namespace {

// Qt caches the interface it hands out for an object and keeps ownership of it, so nothing here
// deletes one. The same cache lets the tests compare interfaces by pointer.
QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QObject* object) {
    QAccessibleInterface* iface = Iface(object);
    return iface ? iface->text(QAccessible::Name) : QString("<none>");
}

// The texts of the labels that label a control.
QStringList LabelTexts(QObject* object) {
    QStringList texts;
    // The Label flag keeps just the relations in which another object labels this one; the first
    // half of a pair is that other object's interface. The object passed in must have an
    // interface, since the result is used unchecked.
    for (const auto& relation : Iface(object)->relations(QAccessible::Label))
        texts.append(relation.first->text(QAccessible::Name));
    return texts;
}

// The edits of a dialog by their ids, each with its name and the labels that label it.
QStringList NamedFields(const CDialog& dialog) {
    QStringList fields;
    // The search goes through nested children too, so edits inside a group are found. An entry has
    // the form "id|name|labels", with several labels joined by commas.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        fields.append(edit->objectName() + "|" + Name(edit) + "|" + LabelTexts(edit).join(","));
    // Sorting makes the result independent of the order in which the edits were created. It
    // compares text, so the expected lists must be written in that order as well.
    fields.sort();
    return fields;
}

// Holds the shown main frame and the addresses that were to be launched. The launch handler fills
// the list, so a test can see which site was opened without a browser starting.
class Accessibility : public testing::Test {
protected:
    void SetUp() override {
        QAccessible::setActive(true);
        // A failed assertion here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(f.loaded);
        // The handler captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        SetLaunchHandler([this](const QString&, const QStringList& arguments) {
            // The last argument is recorded as the address. With no arguments the index is -1, for
            // which value() gives an empty string.
            launched.append(arguments.value(arguments.size() - 1));
            return true;
        });
    }
    void TearDown() override {
        SetLaunchHandler({});
        // Drivers capture locals of their test by reference, so one left queued by a failed test
        // must not live on into the next.
        ClearModalDrivers();
    }
    // Reads the stored count as text from the database, so a test checks what was saved and not
    // what the window shows. The address goes between single quotes in the SQL, so it must not
    // contain one.
    QString Clicks(const QString& address) {
        return f.catalogue.Scalar(
            QString(R"(SELECT "点击率" FROM "网址大全" WHERE "网址" = '%1')").arg(address));
    }

    ShownFrame f;
    QStringList launched;
};

TEST_F(Accessibility, EveryFieldIsNamedByItsLabelWithoutColonAndBlanks) {
    EXPECT_EQ(Name(f.frame.m_quickFindEdit), "快速查找");
    // The third part still has the colon that the second lacks: the name is derived from the
    // label, and the label itself is unchanged.
    EXPECT_EQ(NamedFields(*f.view->m_searchPage),
              QStringList{QString::number(IDC_SEARCH_TEXT) + "|搜索内容|搜索内容:"});

    // The address row shows that blanks inside a label go as well as the colon: "网    址:" is read
    // as "网址".
    const struct {
        int command;
        QStringList fields;
    } dialogs[] = {
        {ID_ADD_SITE,
         {QString::number(IDC_SITE_NAME) + "|网站实名|网站实名:",
          QString::number(IDC_SITE_ADDRESS) + "|网址|网    址:"}},
        {ID_ADD_CHANNEL, {QString::number(IDC_CATEGORY_NAME) + "|名称|名称:"}},
    };
    f.Tree()->SelectItem(f.Channel(0)->child(0));  // a site is added to a section
    for (const auto& d : dialogs) {
        QStringList seen;
        // The driver has to be queued before the command, because the dialog runs modally inside
        // OnCommand. It collects the fields and then cancels, which lets OnCommand return.
        PushModalDriver([&](CDialog& dialog) {
            seen = NamedFields(dialog);
            dialog.PressButton(IDCANCEL);
        });
        f.frame.OnCommand(d.command);
        // No driver left proves that the command really brought up a dialog; otherwise an empty
        // list of fields could come from a dialog that was not shown.
        EXPECT_EQ(PendingModalDrivers(), 0) << d.command;
        EXPECT_EQ(seen, d.fields) << d.command;
    }
    // The texts on screen stay as designed.
    QStringList labels;
    for (QLabel* label : f.view->m_searchPage->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains("搜索内容:"));
}

TEST_F(Accessibility, ContainersAreNamedAfterWhatTheyShow) {
    EXPECT_EQ(Name(f.Tree()), "频道和栏目");
    EXPECT_EQ(Name(f.view->m_treePage), "网站浏览");
    EXPECT_EQ(Name(f.view->m_searchPage), "网站搜索");
    EXPECT_EQ(Name(f.view->m_list), "网站列表：门户网站");

    // The list's name must follow whatever fills it: the chosen section, a quick find or a search
    // from the page.
    f.Tree()->SelectItem(f.Channel(0)->child(1));
    EXPECT_EQ(Name(f.view->m_list), "网站列表：搜索引擎");
    f.view->QuickFind("百度");
    EXPECT_EQ(Name(f.view->m_list), "网站列表：查找结果");
    // An empty quick find ends the results and brings back the section selected before, name
    // included.
    f.view->QuickFind("");
    EXPECT_EQ(Name(f.view->m_list), "网站列表：搜索引擎");

    CSiteSearchDlg& page = *f.view->m_searchPage;
    page.m_editText->setText("新浪");
    page.PressButton(IDC_SEARCH);
    EXPECT_EQ(Name(f.view->m_list), "网站列表：查找结果");
}

TEST_F(Accessibility, TheLinkLineIsALinkThatOpensAndCountsItsSite) {
    CLinkLine* line = f.view->m_linkLine;
    const QString address = line->text();
    ASSERT_EQ(address, "https://www.sina.com.cn/");  // the most-clicked site of the section
    QAccessibleInterface* iface = Iface(line);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_EQ(iface->text(QAccessible::Name), address);
    EXPECT_TRUE(iface->state().focusable);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions->localizedActionName(QAccessibleActionInterface::pressAction()), "打开");

    // The action answers at once and opens from the event loop, as a click does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The launch must still be outstanding here; it happens once the events are processed below.
    EXPECT_TRUE(launched.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(launched, QStringList{address});
    // The site starts with 12 clicks, so one opening makes 13.
    EXPECT_EQ(Clicks(address), "13");

    // Enter and Space open it too; other keys do nothing.
    line->setFocus();
    // Return and Space open the site once each and A does not, which gives three launches in all
    // and a count of 13 + 2 = 15.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_A}) QTest::keyClick(line, key);
    EXPECT_EQ(launched, QStringList({address, address, address}));
    EXPECT_EQ(Clicks(address), "15");
}

TEST_F(Accessibility, SitesTellTheirAddressAndClicksAndOpenAsADoubleClickDoes) {
    QAccessibleInterface* list = Iface(f.view->m_list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QStringList sites;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        // Going down to a child and back up must agree, or a reader would lose its place in the
        // list.
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(item->parent(), list);
        sites.append(item->text(QAccessible::Name) + "|" + item->text(QAccessible::Description));
    }
    EXPECT_EQ(sites, QStringList({"新浪|https://www.sina.com.cn/，点击率 12",
                                  "网易|https://www.163.com/，点击率 9",
                                  "搜狐|https://www.sohu.com/，点击率 7"}));

    QAccessibleInterface* netease = list->child(1);
    QAccessibleActionInterface* actions = netease->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              QStringList({QAccessibleActionInterface::toggleAction(), "打开"}));
    // Toggle selects the site, and the link line follows the selection; a second toggle clears it.
    // Neither opens anything, which the empty launch list confirms.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(netease->state().selected);
    EXPECT_EQ(f.view->m_linkLine->text(), "https://www.163.com/");
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(netease->state().selected);
    EXPECT_TRUE(launched.isEmpty());

    // Open answers at once, then opens and counts the site, as a double click on it does.
    list->child(2)->actionInterface()->doAction("打开");
    EXPECT_TRUE(launched.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(launched, QStringList{"https://www.sohu.com/"});
    // The third site had 7 clicks before it was opened.
    EXPECT_EQ(Clicks("https://www.sohu.com/"), "8");
    EXPECT_TRUE(list->child(2)->state().selected);

    // With the focus in the list, its current site is the one focused.
    f.frame.activateWindow();
    // A widget reports focus only while its window is active, so the test waits for that before it
    // looks at the focused state.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    f.view->m_list->setFocus();
    EXPECT_TRUE(list->child(2)->state().focused);
    // This relies on the step above, where opening the third site made it the current one.
    EXPECT_EQ(list->focusChild(), list->child(2));
}

// The rows the tree shows, top to bottom, read from the tree itself.
QStringList ShownRows(const CCategoryTreeCtrl& tree) {
    QStringList rows;
    // indexBelow steps through the rows as displayed, going into expanded items and passing over
    // the children of collapsed ones. After the last row it returns an invalid index, which ends
    // the loop.
    for (QModelIndex i = tree.model()->index(0, 0); i.isValid(); i = tree.indexBelow(i))
        rows.append(i.data().toString());
    return rows;
}

// The tree's children as a reader walks them, each checked to lead back to where it is.
QStringList ReadRows(QAccessibleInterface* tree) {
    QStringList rows;
    QAccessibleTableInterface* table = tree->tableInterface();
    // The fatal ASSERT macros need a function returning void, so this one uses EXPECT and guards
    // the later uses of the table itself.
    EXPECT_NE(table, nullptr);
    if (table) {
        EXPECT_EQ(table->rowCount(), tree->childCount());
    }
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* row = tree->child(i);
        if (!row) {
            // The placeholder keeps the following rows in position and makes the comparison with
            // the shown rows fail visibly.
            rows.append("<null>");
            continue;
        }
        // A header counted among the children would shift the rows by one against the tree's own.
        EXPECT_NE(row->role(), QAccessible::ColumnHeader) << i;
        EXPECT_EQ(row->role(), QAccessible::TreeItem) << i;
        EXPECT_EQ(tree->indexOfChild(row), i);
        EXPECT_EQ(row->parent(), tree);
        if (table) {
            EXPECT_EQ(table->cellAt(i, 0)->text(QAccessible::Name), row->text(QAccessible::Name))
                << i;
        }
        if (QAccessibleTableCellInterface* cell = row->tableCellInterface()) {
            EXPECT_EQ(cell->rowIndex(), i);
        }
        rows.append(row->text(QAccessible::Name));
    }
    // One past the last child must give null, not a stale or repeated row.
    EXPECT_EQ(tree->child(tree->childCount()), nullptr);
    return rows;
}

TEST_F(Accessibility, TheTreeShowsAReaderItsRowsAndNoHeader) {
    CCategoryTreeCtrl& tree = *f.Tree();
    QAccessibleInterface* iface = Iface(&tree);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Tree);
    ASSERT_GT(iface->childCount(), 0);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), f.Channel(0)->text(0));
    EXPECT_EQ(ReadRows(iface), ShownRows(tree));
    EXPECT_EQ(iface->tableInterface()->columnCount(), 1);

    // Opening and closing a channel changes the rows, and the reader's rows with them.
    QTreeWidgetItem* channel = f.Channel(1);
    ASSERT_GT(channel->childCount(), 0);
    // Flipping the current state works whether the channel starts open or closed; the second flip
    // puts it back, so both directions are checked.
    channel->setExpanded(!channel->isExpanded());
    EXPECT_EQ(ReadRows(iface), ShownRows(tree));
    channel->setExpanded(!channel->isExpanded());
    EXPECT_EQ(ReadRows(iface), ShownRows(tree));
}

TEST_F(Accessibility, TheTreeTellsAReaderOfTheItemTakingTheFocusOrSelection) {
    CCategoryTreeCtrl& tree = *f.Tree();
    QAccessibleInterface* iface = Iface(&tree);
    QTreeWidgetItem* channel = f.Channel(1);
    // The item a reader is told of is the one that takes the focus or the selection. Qt
    // sends these only to an active screen reader (under X with
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1); the offscreen platform has none.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 300))
        GTEST_SKIP() << "no active accessibility";
    // Qt takes a plain function pointer as handler, so the lambda cannot capture. A static list is
    // reachable without capture, but keeps its contents between runs and therefore has to be
    // cleared.
    static QStringList told;
    told.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() != QAccessible::Focus && event->type() != QAccessible::SelectionAdd)
            return;
        QAccessibleInterface* item = event->accessibleInterface();
        told.append(QString::number(event->type()) + "|" +
                    (item ? item->text(QAccessible::Name) : QString("<none>")));
    });
    // Qt keeps a single update handler, so installing the recorder displaces the one before it.
    // The program's filter is put in again after each such change, here and at the end.
    InstallAccessibleFocusFilter();
    f.frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    tree.setFocus();
    channel->setExpanded(true);
    // Focusing the tree and opening the channel may send events of their own; from here on the
    // list holds just what selecting the section causes.
    told.clear();
    ASSERT_TRUE(tree.hasFocus());
    QTreeWidgetItem* section = channel->child(channel->childCount() - 1);
    tree.SelectItem(section);
    QAccessible::installUpdateHandler(nullptr);
    InstallAccessibleFocusFilter();
    EXPECT_TRUE(told.contains(QString::number(QAccessible::Focus) + "|" + section->text(0)))
        << told.join(",").toStdString();
    EXPECT_TRUE(told.contains(QString::number(QAccessible::SelectionAdd) + "|" + section->text(0)))
        << told.join(",").toStdString();
    ASSERT_NE(iface->focusChild(), nullptr);
    EXPECT_EQ(iface->focusChild()->text(QAccessible::Name), section->text(0));
}

TEST_F(Accessibility, TheListTakingTheFocusTellsOnlyOfItsCurrentSite) {
    // As for the tree above: told only to an active screen reader.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 300))
        GTEST_SKIP() << "no active accessibility";
    f.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    QListView& list = *f.view->m_list;
    // Row 1 becomes current before any focus change, so all three ways below must end on "网易".
    list.setCurrentIndex(list.model()->index(1, 0));
    static QStringList told;
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() != QAccessible::Focus) return;
        QAccessibleInterface* focused = event->accessibleInterface();
        told.append(focused
                        ? QString::number(focused->role()) + "|" + focused->text(QAccessible::Name)
                        : QString("<none>"));
    });
    InstallAccessibleFocusFilter();  // what a reader hears passes the program's filter
    QAccessibleInterface* iface = Iface(&list);
    const struct {
        const char* how;
        std::function<void()> focus;
    } ways[] = {
        {"setFocus", [&] { list.setFocus(); }},
        {"Shift+Tab",
         [&] {
             // Starting from the link line makes Shift+Tab step back into the list. Focusing the
             // line can itself send a focus event, so the record is cleared again before the key.
             f.view->m_linkLine->setFocus();
             QCoreApplication::processEvents();
             told.clear();
             QTest::keyClick(f.view->m_linkLine, Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"click",
         [&] {
             // The click lands in the middle of the current site's row, so it moves the focus
             // without changing the current site. Mouse events of an item view go to its viewport.
             QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                               list.visualRect(list.currentIndex()).center());
         }},
    };
    for (const auto& way : ways) {
        // Focus goes back to the tree first, so that every way really has to move it into the
        // list.
        f.Tree()->setFocus();
        QCoreApplication::processEvents();
        told.clear();
        way.focus();
        // The short wait lets events sent late arrive before the record is checked.
        QTest::qWait(20);
        // No focus event for the list itself: Qt's delivery tells a reader of the list's
        // focused child, its current site, and of nothing else.
        EXPECT_EQ(told, QStringList{}) << way.how;
        EXPECT_TRUE(list.hasFocus()) << way.how;
        ASSERT_NE(iface->focusChild(), nullptr) << way.how;
        EXPECT_EQ(iface->focusChild()->text(QAccessible::Name), "网易") << way.how;
    }
    QAccessible::installUpdateHandler(nullptr);
    InstallAccessibleFocusFilter();
}

TEST_F(Accessibility, TabGoesFromTheListToTheLinkLineAndOnToTheTree) {
    f.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    f.view->m_list->setFocus();
    ASSERT_TRUE(f.view->m_list->hasFocus());
    QWidget* order[] = {f.view->m_linkLine, f.Tree()};
    for (QWidget* expected : order) {
        // The key goes to whichever widget has the focus now, so each step goes on from where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->metaObject()->className();
    }
    // Focused, the line draws its focus frame: it paints differently than without focus.
    f.view->m_linkLine->setFocus();
    // grab() renders the widget as it is at that moment, so the two images differ if the focus
    // changes what is painted.
    const QImage focused = f.view->m_linkLine->grab().toImage();
    f.view->m_list->setFocus();
    EXPECT_NE(f.view->m_linkLine->grab().toImage(), focused);
}

TEST_F(Accessibility, TheSearchChoicesAreRadioButtonsInTwoGroups) {
    CSiteSearchDlg& page = *f.view->m_searchPage;
    f.view->m_tab->SetCurSel(1);
    f.view->OnTabSelChange();
    const int ids[] = {IDC_SEARCH_BY_NAME, IDC_SEARCH_BY_ADDRESS, IDC_MATCH_EXACT,
                       IDC_MATCH_CONTAINS};
    QList<QAccessibleInterface*> parents;
    QStringList seen;
    for (int id : ids) {
        QAccessibleInterface* iface = Iface(page.Item<QRadioButton>(id));
        ASSERT_NE(iface, nullptr) << id;
        EXPECT_EQ(iface->role(), QAccessible::RadioButton) << id;
        // The suffix records the initial choice: "+" for checked, "-" for unchecked.
        seen.append(iface->text(QAccessible::Name) + (iface->state().checked ? "+" : "-"));
        QAccessibleInterface* parent = iface->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->role(), QAccessible::Grouping) << id;
        parents.append(parent);
    }
    EXPECT_EQ(seen, QStringList({"网站实名+", "网址-", "精确-", "模糊+"}));
    // Buttons of a pair must share one parent interface, and the two pairs must have different
    // ones; this is how a reader tells which choices belong together.
    EXPECT_EQ(parents[0], parents[1]);
    EXPECT_EQ(parents[2], parents[3]);
    EXPECT_NE(parents[0], parents[2]);
    EXPECT_EQ(parents[0]->text(QAccessible::Name), "网址搜索");
    EXPECT_FALSE(parents[2]->text(QAccessible::Name).isEmpty());

    // Each pair stays exclusive on its own; a click on one pair leaves the other.
    QTest::mouseClick(page.Item<QRadioButton>(IDC_SEARCH_BY_ADDRESS), Qt::LeftButton, {},
                      QPoint(6, 5));
    // The point lies near the button's left edge, where its indicator is. A radio button reacts
    // only within the area of indicator and text, which the middle of a wide button can miss.
    QTest::mouseClick(page.Item<QRadioButton>(IDC_MATCH_EXACT), Qt::LeftButton, {}, QPoint(6, 5));
    seen.clear();
    for (int id : ids) seen.append(page.Item<QRadioButton>(id)->isChecked() ? "+" : "-");
    EXPECT_EQ(seen, QStringList({"-", "+", "+", "-"}));
    // The members hold the position within each pair: the second field button gives 1, the first
    // match button gives 0.
    EXPECT_EQ(page.m_nField, 1);
    EXPECT_EQ(page.m_nMatch, 0);
    // Tab still walks the page in its order.
    QStringList order;
    // The focus chain also contains widgets that Tab does not stop at, so the inner loop skips
    // them. Five stops cover the four radio buttons and the search button.
    QWidget* at = page.m_editText;
    for (int i = 0; i < 5; ++i) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
        order.append(at->objectName());
    }
    EXPECT_EQ(order,
              QStringList({QString::number(IDC_SEARCH_BY_NAME),
                           QString::number(IDC_SEARCH_BY_ADDRESS), QString::number(IDC_MATCH_EXACT),
                           QString::number(IDC_MATCH_CONTAINS), QString::number(IDC_SEARCH)}));
}

TEST_F(Accessibility, AMenuItemsPressReturnsBeforeItsDialogRuns) {
    QAction* add = f.frame.CommandAction(ID_ADD_CHANNEL);
    ASSERT_NE(add, nullptr);
    QMenu* menu = nullptr;
    // The menu is found through the action it contains, so the test does not depend on the menu's
    // title or place.
    for (QMenu* candidate : f.frame.menuBar()->findChildren<QMenu*>())
        if (candidate->actions().contains(add)) menu = candidate;
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* menuIface = Iface(menu);
    ASSERT_NE(menuIface, nullptr);
    QAccessibleInterface* item = nullptr;
    // Comparing the first four characters is enough to find the item and ignores whatever follows
    // them in the name.
    for (int i = 0; i < menuIface->childCount(); ++i)
        if (menuIface->child(i)->text(QAccessible::Name).startsWith(add->text().left(4)))
            item = menuIface->child(i);
    ASSERT_NE(item, nullptr);

    bool ran = false;
    PushModalDriver([&](CDialog& dialog) {
        ran = true;
        dialog.PressButton(IDCANCEL);
    });
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The driver is still queued, so doAction returned without running the dialog. If it ran the
    // dialog itself, the caller would be held until the dialog closed.
    EXPECT_FALSE(ran);
    EXPECT_EQ(PendingModalDrivers(), 1);
    // The dialog runs inside this call; the driver cancels it, which lets processEvents return.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(PendingModalDrivers(), 0);
}

}  // namespace
