// The window's browser import on a profile made by a real Firefox.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "browsers/BrowserImportDlg.h"
#include "platform/FolderBrowser.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "tests/browsers/BrowserDrivers.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedHome.h"
#include "tests/view/ViewFixture.h"

namespace {

// Looks at direct children only and compares the first column; the first match wins, and nullptr
// means there is none.
QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
}

// Channels are top-level items and so have no parent item to hand to FindChild.
QTreeWidgetItem* FindChannel(CCategoryTreeCtrl* tree, const QString& text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
    return nullptr;
}

}  // namespace

TEST(BrowserWindowTest, TheChosenProfileIsImportedAndTheListShowsItsVisitCountsInOrder) {
    QTemporaryDir work;
    const QString home = work.filePath("home");
    const QString profile = QDir(home).filePath(".config/mozilla/firefox/work");
    ASSERT_TRUE(CreateFirefoxProfile(home, "work", profile));
    QString error;
    ASSERT_TRUE(BuildFirefoxProfile(profile, home, R"JS(
          const tech = await folder(roots.menu, "技术");
          await bookmark(tech, "零", "https://zero.example/");
          await bookmark(tech, "三", "https://three.example/");
          await bookmark(tech, "七", "https://seven.example/");
          await visit("https://seven.example/", 7);
          await visit("https://three.example/", 3);
          resolve("ok");)JS",
                                    error))
        << error.toStdString();
    const QMap<QString, QByteArray> untouched = FolderDigest(profile);

    ScopedHome scopedHome(home);
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    QStringList rows;
    PushModalDriver([&](CDialog& dialog) {
        auto* browsers = qobject_cast<CBrowserImportDlg*>(&dialog);
        ASSERT_NE(browsers, nullptr);
        EXPECT_EQ(dialog.windowTitle(), LoadResString(IDS_BROWSER_IMPORT_TITLE));
        QTreeWidget* list = browsers->ProfileList();
        // "选择文件夹" refuses a folder that is no profile, saying what it wants, and takes
        // the browser's user-data folder for its default profile, already listed here.
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        PushFolderBrowserDriver([&](FolderBrowserWindow& window) { window.Confirm(work.path()); });
        dialog.PressButton(IDC_BROWSER_CHOOSE_FOLDER);
        PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
            window.Confirm(QDir(home).filePath(".config/mozilla/firefox"));
        });
        dialog.PressButton(IDC_BROWSER_CHOOSE_FOLDER);
        EXPECT_EQ(PendingFolderBrowserDrivers(), 0);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3),
                                item->checkState(0) == Qt::Checked ? "checked" : "-"}
                        .join('|');
        }
        dialog.PressButton(IDOK);
    });
    f.frame.CommandAction(ID_IMPORT_BROWSER)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    EXPECT_EQ(PendingModalDrivers(), 0);

    // The new profile's own default bookmarks are four; the test's three come on top.
    EXPECT_EQ(rows, QStringList{"Firefox|work（默认）|7|" + QDir::toNativeSeparators(profile) +
                                "|checked"});
    ASSERT_EQ(f.messages.Count(), 2);
    EXPECT_EQ(f.messages.Messages()[0].text,
              LoadResString(IDS_BROWSER_NOT_A_PROFILE)
                      .arg("Firefox / Chromium", QDir::toNativeSeparators(work.path())) +
                  "\n" +
                  LoadResString(IDS_BROWSER_PROFILE_EXPECTED)
                      .arg("places.sqlite / Bookmarks / History", "profiles.ini / Local State"));
    EXPECT_EQ(f.messages.Messages()[1].title, LoadResString(IDS_BROWSER_IMPORT_TITLE));
    EXPECT_TRUE(f.messages.Messages()[1].text.contains("新建网站：7 个"))
        << f.messages.Messages()[1].text.toStdString();

    // The tree was read again: the new channel is there and its section lists the sites most
    // visited first.
    QTreeWidgetItem* channel = FindChannel(f.Tree(), "技术");
    ASSERT_NE(channel, nullptr);
    QTreeWidgetItem* section = FindChild(channel, "未分类");
    ASSERT_NE(section, nullptr);
    f.Tree()->SelectItem(section);
    EXPECT_EQ(f.ListNames(), (QStringList{"七", "三", "零"}));
    EXPECT_EQ(FolderDigest(profile), untouched);
}
