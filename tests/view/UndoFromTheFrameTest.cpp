// Undo and redo in the window: the site menu's last two items, their keys outside text
// fields, and the window shown as after the change with its selection and find.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "bookmarks/ImportMemory.h"
#include "find/QuickFindCatalogue.h"
#include "platform/FileDialog.h"
#include "res/resource.h"
#include "tests/maintenance/MaintenanceFixture.h"
#include "tests/support/Wait.h"
#include "tests/view/SiteViewFixture.h"
#include "tests/view/ViewFixture.h"
#include "undo/UndoHistory.h"

namespace {

// Works on its own copy. Sites put back by an undo may come out of the table in another order, so
// tests compare sorted rows; duplicates still count.
QStringList Sorted(QStringList rows) {
    rows.sort();
    return rows;
}

class UndoFromTheFrame : public SiteViewTest {
protected:
    // The base class comes first because it provides the view and the frame used here. The wait
    // lets the find index finish loading, and the window must be active because Qt matches
    // shortcuts against the active window.
    void SetUp() override {
        SiteViewTest::SetUp();
        LINVEX_TRY_VERIFY(m_view->FindIndex()->IsLoaded());
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    QAction* Undo() const { return m_frame->CommandAction(ID_EDIT_UNDO); }
    QAction* Redo() const { return m_frame->CommandAction(ID_EDIT_REDO); }
    QString Status() const { return m_frame->m_wndStatusBar->currentMessage(); }
    // A key pressed where the focus is, as a user would.
    void Press(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        focus->setFocus();
        QApplication::processEvents();
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }
};

// Checks place, text, shortcuts and enabled state in a fresh window, then follows the texts
// through one deletion and its undo.
TEST_F(UndoFromTheFrame, TheSiteMenuEndsWithUndoAndRedoNamingTheStep) {
    QMenu* siteMenu = nullptr;
    // The menu is recognised by holding the undo action, so the test does not depend on its title.
    for (QMenu* menu : m_frame->menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(Undo())) siteMenu = menu;
    ASSERT_NE(siteMenu, nullptr);
    const QList<QAction*> items = siteMenu->actions();
    // Guards the indices below, which reach back to the fourth item from the end.
    ASSERT_GE(items.size(), 5);
    // After the designed items and the order, behind a separator.
    EXPECT_EQ(items[items.size() - 4]->objectName(), "ID_SITE_ORDER");
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2], Undo());
    EXPECT_EQ(items.last(), Redo());
    EXPECT_EQ(Undo()->text(), "撤销(&U)");
    EXPECT_EQ(Redo()->text(), "重做(&R)");
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(Undo()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Redo()->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    SelectRows({1});
    // Queued before DeleteSite, whose dialog would otherwise wait for an answer.
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    EXPECT_EQ(Undo()->text(), "撤销删除网站“Beta”(&U)");
    EXPECT_TRUE(Undo()->isEnabled());
    m_frame->OnUndo();
    EXPECT_EQ(Undo()->text(), "撤销(&U)");
    EXPECT_EQ(Redo()->text(), "重做删除网站“Beta”(&R)");
    EXPECT_TRUE(Redo()->isEnabled());
}

// Goes undo, redo, undo, redo by keys, covering both redo shortcuts, with the focus first in the
// list and at the end in the tree.
TEST_F(UndoFromTheFrame, KeysUndoDeletedSitesBackIntoTheListAndRedoThem) {
    const QStringList rows = ListRows();
    const QStringList sites = Sorted(Sites(m_catalogue));
    SelectRows({0, 1});
    Press(m_view->m_list, Qt::Key_Delete, {});
    ASSERT_EQ(ListNames(), (QStringList{"Twin", "Twin"}));
    // Selects one Twin while two rows are left. After the undo the two deleted rows stand above it
    // again, so the same site is found at rows 2 and 3: the selection follows the site and not the
    // row number.
    SelectRows({0});

    Press(m_view->m_list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Sorted(Sites(m_catalogue)), sites);
    EXPECT_EQ(ListRows(), rows);
    EXPECT_EQ(Status(), "已撤销：删除 2 个网站");
    // The site selected before stays selected (both its rows).
    EXPECT_EQ(m_view->SelectedRows(), (QList<int>{2, 3}));

    Press(m_view->m_list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListNames(), (QStringList{"Twin", "Twin"}));
    EXPECT_EQ(Status(), "已重做：删除 2 个网站");
    Press(m_view->m_list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListRows(), rows);
    Press(m_view->m_treePage->m_tree, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ListNames(), (QStringList{"Twin", "Twin"}));
    // The last deletion has been redone, so nothing is left to redo.
    EXPECT_FALSE(Redo()->isEnabled());
}

// A deletion is left in the history on purpose: if one of the keys got past the field to the
// window, the catalogue or the undo action would change.
TEST_F(UndoFromTheFrame, InATextFieldTheKeysBelongToTheField) {
    SelectRows({1});
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    const QStringList sites = Sites(m_catalogue);
    QLineEdit* field = m_frame->m_quickFindEdit;
    // Gives the field a typing step of its own to undo, so that Ctrl+Z has something to act on
    // there.
    Press(field, Qt::Key_X, {});
    Press(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");  // the typing undone
    Press(field, Qt::Key_Y, Qt::ControlModifier);
    Press(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Sites(m_catalogue), sites);
    EXPECT_TRUE(Undo()->isEnabled());
}

// A refused undo writes nothing, drops the step, and still refreshes the list so that it shows the
// other program's value.
TEST_F(UndoFromTheFrame, ACatalogueChangedElsewhereIsLeftAloneAndSaidSo) {
    SelectRows({0});
    PushSiteDriver(nullptr, "Alpha 2", "http://alpha2.example/");
    m_view->ModifySite();
    // Written straight to the catalogue, past the history, to the same row the recorded step would
    // put back.
    m_catalogue.Exec(
        R"(UPDATE "网址大全" SET "网站名称" = 'Alpha 3' WHERE "网站名称" = 'Alpha 2')");
    const QStringList sites = Sites(m_catalogue);
    m_frame->OnUndo();
    EXPECT_EQ(Status(), "无法撤销：目录已被另一个程序修改。");
    EXPECT_EQ(Sites(m_catalogue), sites);
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_TRUE(ListNames().contains("Alpha 3"));
}

// The deletion empties the find result, and the undo must bring the site back into it without the
// find being entered again.
TEST_F(UndoFromTheFrame, AnActiveFindRunsAgainOverWhatCameBack) {
    m_view->QuickFind("Beta");
    ASSERT_EQ(ListNames(), QStringList{"Beta"});
    SelectRows({0});
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    m_view->DeleteSite();
    ASSERT_TRUE(ListNames().isEmpty());
    // Lets the building started by the deletion finish first, so that the wait after the undo is
    // about the undo's own change.
    LINVEX_TRY_VERIFY(!m_view->FindIndex()->IsBuilding());
    m_frame->OnUndo();
    LINVEX_TRY_VERIFY(!m_view->FindIndex()->IsBuilding());
    EXPECT_TRUE(m_view->IsQuickFinding());
    EXPECT_EQ(ListNames(), QStringList{"Beta"});
}

}  // namespace

namespace {

// The recorded steps describe the replaced catalogue, so none of them may stay available after a
// restore.
TEST(UndoAfterRestore, ARestoreEmptiesTheHistory) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    qint64 id = 0;
    // Made through the model and not through a menu; the next line shows that the history records
    // it all the same.
    ASSERT_TRUE(Catalogue(f.frame.m_pStore).AddChannel("体育", id));
    ASSERT_TRUE(f.frame.History()->CanUndo());
    TempCatalogue saved(
        QStringLiteral("INSERT INTO \"一级类\" (\"ID\", \"类名\") VALUES (5, '恢复的频道');"));
    maint::TypeRestorePath(saved.Path());
    f.frame.CommandAction(ID_RESTORE_DATABASE)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    // Makes sure the restored catalogue is really shown before the empty history is taken as the
    // result of the restore.
    ASSERT_EQ(f.Channel(0)->text(0), "恢复的频道");
    EXPECT_FALSE(f.frame.History()->CanUndo());
    EXPECT_FALSE(f.frame.CommandAction(ID_EDIT_UNDO)->isEnabled());
}

// The import adds a site to an existing section and also brings a new channel. One undo must take
// back both, together with the memory that this file was imported.
TEST(UndoImportInTheWindow, AnImportFromTheMenuIsOneStepUndoneWithItsMemory) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    f.Tree()->SelectItem(f.Channel(0)->child(1));  // 搜索引擎: 百度, 必应
    QTemporaryDir dir;
    QFile file(dir.filePath("bookmarks.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"html(<DL><p><DT><H3>综合门户</H3><DL><p><DT><H3>搜索引擎</H3><DL><p>
        <DT><A HREF="https://duckduckgo.com/">DuckDuckGo</A></DL><p></DL><p>
        <DT><H3>新频道</H3><DL><p><DT><A HREF="https://new.example/">新</A></DL><p></DL><p>)html");
    // Closing flushes the buffered text to disk, where the import reads it.
    file.close();
    // Channels, sections and sites in one result, tagged c, s and w. The order covers all four
    // columns, so the snapshots compare equal regardless of the order of rows in the tables.
    const char kEverything[] =
        R"(SELECT 'c', "ID", "类名", '' FROM "一级类" UNION ALL SELECT 's', "ID", "类名", "一级ID" FROM "二级类"
        UNION ALL SELECT 'w', "一级ID" || '/' || "二级ID", "网站名称", "网址" || ' ' || "点击率" FROM "网址大全" ORDER BY 1, 2, 3, 4)";
    const QStringList before = f.catalogue.Rows(kEverything);
    PushFileDialogDriver(
        [&](CFileDialog& dialog) { EXPECT_TRUE(dialog.ChooseFile(file.fileName())); });
    f.frame.CommandAction(ID_IMPORT_BOOKMARKS)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    // Comes after the events are processed, because the command takes its driver there and not in
    // trigger().
    ClearFileDialogDrivers();
    ASSERT_EQ(f.ListNames(), (QStringList{"百度", "必应", "DuckDuckGo"}));
    EXPECT_EQ(f.frame.CommandAction(ID_EDIT_UNDO)->text(), "撤销导入书签(&U)");
    // The keys are kept so that the same entry can be looked up before the undo, when it must be
    // known, and after it, when it must not.
    const QString catalogue = bookmarks::CatalogueMemoryKey(*f.frame.m_pStore);
    const QString source = bookmarks::SourceMemoryKey(file.fileName());
    ASSERT_TRUE(bookmarks::RecallImport(catalogue, source).known);

    f.frame.OnUndo();
    EXPECT_EQ(f.catalogue.Rows(kEverything), before);
    EXPECT_EQ(f.Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(f.Tree()->GetSelectedItem(), f.Channel(0)->child(1));
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应"}));
    EXPECT_FALSE(bookmarks::RecallImport(catalogue, source).known);
    EXPECT_EQ(f.frame.m_wndStatusBar->currentMessage(), "已撤销：导入书签");
}

}  // namespace

namespace {

// The second undo works after a redo, so the odd values must survive the whole round and not just
// the first way back.
TEST_F(UndoFromTheFrame, CountsStoredAsTextOrNullComeBackAsTheyWere) {
    const QStringList sites = Sorted(Sites(m_catalogue));  // 乙一 holds "abc" and NULL counts
    ASSERT_TRUE(Catalogue(m_frame->m_pStore).DeleteChannelWithContents(2));
    m_frame->OnUndo();
    EXPECT_EQ(Sorted(Sites(m_catalogue)), sites);
    m_frame->OnRedo();
    m_frame->OnUndo();
    EXPECT_EQ(Sorted(Sites(m_catalogue)), sites);
    // Read as strings, a number and the same digits stored as text look alike, so SQLite is asked
    // for the storage type itself.
    EXPECT_EQ(
        m_catalogue.Scalar(R"(SELECT typeof("点击率") FROM "网址大全" WHERE "网站名称" = 'Odd')"),
        "text");
}

}  // namespace
