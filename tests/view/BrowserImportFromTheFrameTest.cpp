// The 系统 menu's browser import where there is nothing it can import. (Profiles made by the
// real browsers are imported in the browsers suite.)
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "browsers/BrowserImportDlg.h"
#include "platform/FolderBrowser.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "tests/support/ScopedHome.h"
#include "tests/view/ViewFixture.h"

// Runs the browser import command in a temporary home directory, so the profiles of whoever runs
// the tests stay out of the result. One test leaves that home without profiles and answers the
// question with No and then Yes; the other puts a Firefox profile there whose database cannot be
// read. ScopedHome has to be in place before the command looks for profiles, and the dialog
// drivers before the command is triggered. The drivers note what they see in locals, which are
// checked once the events are processed.
TEST(BrowserImportFromTheFrame, WithoutAnyProfileTheUserIsToldSoAndMayChooseAFolder) {
    QTemporaryDir home;
    ScopedHome scopedHome(home.path());
    const QString told = LoadResString(IDS_BROWSER_IMPORT_TITLE) + "|" +
                         LoadResString(IDS_BROWSER_NONE_FOUND) + "\n\n" +
                         LoadResString(IDS_BROWSER_NONE_FOUND_CHOOSE);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        ShownFrame f;
        const QString before = f.catalogue.Rows(R"(SELECT COUNT(*) FROM "网址大全")").join(',');
        // The count must be the same at the end: No opens no dialog, and the dialog opened by Yes
        // is handled by its driver.
        const int runs = ModalRunsWithoutDriver();
        f.messages.Answer(answer);
        bool chooserOpened = false;
        bool listEmpty = false;
        if (answer == IDYES) {
            // The folder chooser opens with the dialog; a folder that is no profile is refused
            // and the dialog stays with nothing to import.
            PushModalDriver([&](CDialog& dialog) {
                // Queued from inside the dialog's driver; the chooser runs when processEvents is
                // called below. The answer to the refusal message must be queued before that call
                // too.
                PushFolderBrowserDriver([&](FolderBrowserWindow& window) {
                    chooserOpened = true;
                    window.Confirm(home.path());
                });
                f.messages.Answer(IDOK);
                QCoreApplication::processEvents();
                listEmpty =
                    static_cast<CBrowserImportDlg&>(dialog).ProfileList()->topLevelItemCount() == 0;
                dialog.PressButton(IDCANCEL);
            });
        }

        f.frame.CommandAction(ID_IMPORT_BROWSER)->trigger();
        QCoreApplication::processEvents();  // the command runs from the event loop

        ASSERT_FALSE(f.messages.Texts().isEmpty());
        EXPECT_EQ(f.messages.Texts().first(), told);
        EXPECT_EQ(chooserOpened, answer == IDYES);
        EXPECT_EQ(listEmpty, answer == IDYES);
        EXPECT_EQ(f.messages.Count(), answer == IDYES ? 2 : 1);  // 2: the folder's refusal
        EXPECT_EQ(ModalRunsWithoutDriver(), runs);
        EXPECT_EQ(f.catalogue.Rows(R"(SELECT COUNT(*) FROM "网址大全")").join(','), before);
        // The drivers refer to locals of this pass, so leftovers must go before the next pass
        // begins.
        ClearModalDrivers();
        ClearFolderBrowserDrivers();
    }
}

TEST(BrowserImportFromTheFrame, AnUnreadableProfileIsListedButCannotBeChosen) {
    QTemporaryDir home;
    const QDir firefox(home.filePath(".mozilla/firefox"));
    ASSERT_TRUE(QDir().mkpath(firefox.filePath("x.default")));
    QFile ini(firefox.filePath("profiles.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // IsRelative=1 makes Path count from the folder of profiles.ini, which leads to the x.default
    // directory made above.
    ini.write("[Profile0]\nName=default\nIsRelative=1\nPath=x.default\nDefault=1\n");
    ini.close();
    QFile places(firefox.filePath("x.default/places.sqlite"));
    ASSERT_TRUE(places.open(QIODevice::WriteOnly));
    // Plain text has no SQLite header, so the profile is found but its bookmarks cannot be
    // counted.
    places.write("not a database");
    places.close();

    ScopedHome scopedHome(home.path());
    ShownFrame f;
    bool stayedOpen = false;
    QStringList rows;
    PushModalDriver([&](CDialog& dialog) {
        QTreeWidget* list = static_cast<CBrowserImportDlg&>(dialog).ProfileList();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* item = list->topLevelItem(0);
        rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        EXPECT_FALSE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(item->toolTip(0).contains(QDir::toNativeSeparators(places.fileName())));
        dialog.PressButton(IDOK);  // nothing chosen: the dialog stays
        // Read before Cancel is pressed, since Cancel ends the dialog and would hide whether OK
        // had done so.
        stayedOpen = !dialog.IsEnded();
        dialog.PressButton(IDCANCEL);
    });
    f.frame.CommandAction(ID_IMPORT_BROWSER)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop

    EXPECT_EQ(rows, QStringList{"Firefox|default（默认）|" +
                                LoadResString(IDS_BROWSER_UNREADABLE_COUNT)});
    EXPECT_TRUE(stayedOpen);
    // A listed profile is enough to open the dialog directly, without the question asked when none
    // is found.
    EXPECT_EQ(f.messages.Count(), 0);
}
