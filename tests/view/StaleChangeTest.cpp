// A rename, modify or delete whose record another program has deleted or changed meanwhile,
// or an add or move whose channel or section it has deleted: the window shows the catalogue
// read again, never the change it did not make, and says so in the status bar; when the
// record is there, the tree item or list row changes in place.
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QStatusBar>
#include <functional>
#include <memory>

#include "tests/sites/SitesFixture.h"
#include "tests/tree/TreeFixture.h"
#include "tests/view/ViewFixture.h"

namespace {

// Each channel as "name:section,section".
QStringList TreeTexts(const ShownFrame& shown) {
    // A channel without sections gives its name and a bare colon, as in "乙:".
    QStringList channels;
    for (int i = 0; i < shown.Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* channel = shown.Channel(i);
        QStringList sections;
        for (int j = 0; j < channel->childCount(); ++j) sections.append(channel->child(j)->text(0));
        channels.append(channel->text(0) + ":" + sections.join(","));
    }
    return channels;
}

// Every row of the three tables.
QStringList CatalogueRows(const ShownFrame& shown) {
    // The literal in the first column keeps rows of different tables apart, and the order by rowid
    // makes two snapshots comparable as plain lists.
    return shown.catalogue.Rows(R"(SELECT 'channel', * FROM "一级类" ORDER BY rowid)") +
           shown.catalogue.Rows(R"(SELECT 'section', * FROM "二级类" ORDER BY rowid)") +
           shown.catalogue.Rows(R"(SELECT 'site', * FROM "网址大全" ORDER BY rowid)");
}

void SelectRow(const ShownFrame& shown, int row) { SelectListRows(shown.view, {row}); }

// Each case runs twice on a fresh frame and catalogue: once with another program's change slipped
// in between selection and operation, once without. The first run must end with the catalogue read
// again and a note in the status bar, the second with the change made in place and no note.
TEST(StaleChange, WindowShowsTheCatalogueAsItIsWhenNothingWasChanged) {
    const struct {
        const char* name;
        const char* setup;  // the catalogue before the window reads it again, or empty
        std::function<void(ShownFrame&)> select;
        const char* behind;  // another program's change between selection and operation
        std::function<void(ShownFrame&)> run;
        QStringList staleTree, staleList;    // shown after the change behind the window
        QStringList normalTree, normalList;  // shown when nothing happened behind it
    } cases[] = {
        {"site delete",
         "",
         [](ShownFrame& s) { SelectRow(s, 1); },
         R"(UPDATE "网址大全" SET "网站名称" = 'Beta X' WHERE "网站名称" = 'Beta')",
         [](ShownFrame& s) {
             // The record still exists but under another name, so it no longer matches the listed
             // row. It must survive and show up as Beta X.
             PushSiteDriver(nullptr, std::nullopt, std::nullopt);
             s.view->DeleteSite();
         },
         {"甲:甲一,甲二", "乙:乙一"},
         {"Alpha", "Beta X", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Alpha", "Twin", "Twin"}},
        {"site modify",
         "",
         [](ShownFrame& s) { SelectRow(s, 1); },
         R"(UPDATE "网址大全" SET "网址" = 'https://beta.example/x' WHERE "网站名称" = 'Beta')",
         [](ShownFrame& s) {
             // Only the address differs here. The stale list looks like the one at the start, and
             // what proves the point is that Beta did not become Beta 2.
             PushSiteDriver(nullptr, "Beta 2", "https://beta2.example/");
             s.view->ModifySite();
         },
         {"甲:甲一,甲二", "乙:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Alpha", "Beta 2", "Twin", "Twin"}},
        {"channel rename",
         "",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(1)); },
         R"(UPDATE "一级类" SET "类名" = '乙X' WHERE "ID" = 2)",
         [](ShownFrame& s) {
             // The channel keeps its ID 2 and only its name has changed, which is enough to refuse
             // the rename: the other program's 乙X must not be overwritten with 丙.
             PushNameDriver(nullptr, "丙");
             s.view->m_treePage->ModifyChannel();
         },
         {"甲:甲一,甲二", "乙X:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "丙:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"}},
        {"channel delete",
         R"(INSERT INTO "一级类" ("ID", "类名") VALUES (3, '丙'))",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(2)); },
         R"(UPDATE "一级类" SET "类名" = '丙X' WHERE "ID" = 3)",
         [](ShownFrame& s) {
             // Works on channel 3, which the setup adds without sections; after the other
             // program's rename it reads "丙X:".
             PushNameDriver(nullptr, std::nullopt);
             s.view->m_treePage->DeleteChannel();
         },
         {"甲:甲一,甲二", "乙:乙一", "丙X:"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"}},
        {"section rename",
         "",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(0)->child(1)); },
         R"(DELETE FROM "二级类" WHERE "ID" = 2)",
         [](ShownFrame& s) {
             // With section 2 gone the list cannot stay on it and falls back to the first section.
             // In the normal run it keeps showing Gamma and Alpha, the sites of the renamed
             // section.
             PushNameDriver(nullptr, "甲三");
             s.view->m_treePage->ModifySection();
         },
         {"甲:甲一", "乙:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲三", "乙:乙一"},
         {"Gamma", "Alpha"}},
        {"section delete",
         R"(INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (4, '乙二', '2'))",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(1)->child(1)); },
         R"(DELETE FROM "二级类" WHERE "ID" = 4;
            INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (5, '乙三', '2'))",
         [](ShownFrame& s) {
             // The other program replaces section 4 with a new section 5, so 乙三 in the tree can
             // only come from reading the catalogue again. After a normal delete the list shows
             // the sites of 乙一, the section left in that channel.
             PushNameDriver(nullptr, std::nullopt);
             s.view->m_treePage->DeleteSection();
         },
         {"甲:甲一,甲二", "乙:乙一,乙三"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Odd", "it's \"q\"", "Shared", "100%_off", "Shared2", "Nul"}},
        {"site add",
         "",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(0)->child(1)); },
         R"(DELETE FROM "网址大全" WHERE "二级ID" = '2'; DELETE FROM "二级类" WHERE "ID" = 2)",
         [](ShownFrame& s) {
             // Storing the site would leave it under a section that no longer exists. In the
             // normal run New is appended to the two sites of section 2.
             PushSiteDriver(nullptr, "New", "http://new.example/");
             s.view->m_treePage->AddSite();
         },
         {"甲:甲一", "乙:乙一"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Gamma", "Alpha", "New"}},
        {"section add",
         "",
         [](ShownFrame& s) { s.Tree()->SelectItem(s.Channel(1)); },
         R"(DELETE FROM "网址大全" WHERE "一级ID" = '2'; DELETE FROM "二级类" WHERE "一级ID" = '2';
            DELETE FROM "一级类" WHERE "ID" = 2)",
         [](ShownFrame& s) {
             // The whole channel has gone with its sections and sites, so the new section would
             // have no parent.
             PushNameDriver(nullptr, "乙二");
             s.view->m_treePage->AddSection();
         },
         {"甲:甲一,甲二"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一,乙二"},
         {"Alpha", "Beta", "Twin", "Twin"}},
        {"sites dragged onto a section",
         "",
         [](ShownFrame& s) {
             // SelectRow() selects a single row; the second is added to the selection so that
             // Alpha and Beta are dragged together.
             SelectRow(s, 0);
             s.view->m_list->selectionModel()->select(s.view->m_siteModel->index(1),
                                                      QItemSelectionModel::Select);
         },
         R"(DELETE FROM "网址大全" WHERE "二级ID" = '3'; DELETE FROM "二级类" WHERE "ID" = 3)",
         [](ShownFrame& s) {
             const std::unique_ptr<QMimeData> mime(s.view->DragMimeData(s.view->SelectedRows()));
             // The window has not read the catalogue again yet, so the tree still has an item for
             // the deleted section and the drop can land on it.
             QTreeWidgetItem* section = s.Channel(1)->child(0);
             EXPECT_TRUE(DropOn(s.Tree()->viewport(), s.Tree()->visualItemRect(section).center(),
                                mime.get()));
         },
         {"甲:甲一,甲二", "乙:"},
         {"Alpha", "Beta", "Twin", "Twin"},
         {"甲:甲一,甲二", "乙:乙一"},
         {"Twin", "Twin"}},
    };
    for (const auto& c : cases) {
        for (const bool stale : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stale ? ", changed behind the window" : ""));
            // Drops a driver left queued by an earlier run, which would otherwise answer this
            // run's dialog.
            ClearModalDrivers();
            ShownFrame shown(QString::fromUtf8(kSitesSql));
            ASSERT_TRUE(shown.loaded);
            // An empty setup means the fixture catalogue is used as it is. Otherwise the window
            // has to read the catalogue again, or select() would look for an item the tree does
            // not have yet.
            if (*c.setup) {
                shown.catalogue.Exec(QString::fromUtf8(c.setup));
                shown.view->ReloadCatalogue();
            }
            c.select(shown);
            // Comes after the selection, so the window goes on with what it read before the
            // change.
            if (stale) shown.catalogue.Exec(QString::fromUtf8(c.behind));
            // Kept only to compare addresses later. It is not dereferenced, since reading the
            // catalogue again may destroy the item.
            QTreeWidgetItem* const firstChannel = shown.Channel(0);
            // Taken after the other program's change, so any difference later is the window's own
            // writing.
            const QStringList before = CatalogueRows(shown);
            c.run(shown);
            // What the window did not find is never written, not even in part.
            if (stale) {
                EXPECT_EQ(CatalogueRows(shown), before);
            }
            EXPECT_EQ(TreeTexts(shown), stale ? c.staleTree : c.normalTree);
            EXPECT_EQ(shown.ListNames(), stale ? c.staleList : c.normalList);
            // The normal path changes the tree in place; it is not read again.
            if (!stale) {
                // The same item object as before shows that the tree was not rebuilt; equal texts
                // alone would not.
                EXPECT_EQ(shown.Channel(0), firstChannel);
            }
            EXPECT_EQ(shown.frame.statusBar()->currentMessage(),
                      stale ? "目录已被另一个程序修改，已重新读取。" : "");
            // A stale record is reported in the status bar only, never in a message box.
            EXPECT_EQ(shown.messages.Count(), 0);
            ClearModalDrivers();
        }
    }
}

}  // namespace
