// A running window shows what another program commits to its catalogue, soon, keeping its
// place, and never under an open dialog or menu.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/ChangeWatch.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Wait.h"
#include "tests/view/ViewFixture.h"

namespace {

// Another program's commit: the sqlite3 shell on the catalogue file.
void CommitElsewhere(const QString& path, const QString& sql) {
    // A separate process commits over its own connection, so the window isn't told of the change
    // by its own code. The wait also fails when the shell can't be started.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, sql});
    ASSERT_TRUE(shell.waitForFinished(10000)) << shell.errorString().toStdString();
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

// The values go in by column position: channel 1, section 12, name, address and 10 clicks. The
// tests expect the row between 百度 and 必应, so a list that merely appended it would fail.
const char kNewSite[] =
    R"(INSERT INTO "网址大全" VALUES ('1', '12', '搜狗', 'https://www.sogou.com/', 10);)";

TEST(ChangeWatch, AChangeByAnotherProgramShowsWithinTwoSecondsInItsPlace) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    // Declared after the frame it points to, and so destroyed before it.
    ChangeWatch watch(&f.frame);
    f.Tree()->SelectItem(f.Channel(0)->child(1));
    ASSERT_EQ(f.ListNames(), (QStringList{"百度", "必应"}));
    // Activated before the change: only the look every second can find it.
    LINVEX_TRY_VERIFY(f.frame.isActiveWindow());
    // Lets pending activation events be handled first; otherwise the look made on activation could
    // find the commit and hide a timer that doesn't work.
    QTest::qWait(100);

    CommitElsewhere(f.catalogue.Path(), kNewSite);
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}), 2000);
    EXPECT_EQ(f.Tree()->GetSelectedItem(), f.Channel(0)->child(1));
    EXPECT_EQ(f.messages.Count(), 0);
}

TEST(ChangeWatch, AnImportOnTheCommandLineShowsInTheRunningWindow) {
    ShownFrame f;
    ChangeWatch watch(&f.frame);
    // Taken before the import, so that the later check can prove the channel count really rose.
    const int channels = f.Tree()->topLevelItemCount();
    LINVEX_TRY_VERIFY(f.frame.isActiveWindow());
    QTemporaryDir work;
    const QString file = work.filePath("bookmarks.html");
    {
        // The enclosing block closes the file, and so flushes it, before the other process opens
        // it.
        QFile html(file);
        ASSERT_TRUE(html.open(QIODevice::WriteOnly));
        html.write(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE><H1>Bookmarks</H1>
<DL><p>
<DT><H3>影音</H3>
<DL><p>
<DT><H3>视频</H3>
<DL><p><DT><A HREF="https://www.bilibili.com/">哔哩哔哩</A></DL><p>
</DL><p>
</DL><p>
)");
    }
    QProcess import;
    QProcessEnvironment env = EnvironmentWithoutDisplay();
    // Points the program at the same catalogue the window shows, while its configuration folder is
    // a temporary one.
    env.insert("LINVEX_HOME", f.catalogue.AppDir());
    env.insert("XDG_CONFIG_HOME", work.path());
    import.setProcessEnvironment(env);
    import.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {"--import-bookmarks", file});
    ASSERT_TRUE(import.waitForFinished(30000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();

    const QStringList stored = f.catalogue.Rows(R"(SELECT "类名" FROM "一级类" ORDER BY "ID")");
    // Had the import added no channel, the wait below would succeed at once without the window
    // having reloaded anything.
    ASSERT_GT(stored.size(), channels);
    LINVEX_TRY_COMPARE_WITH_TIMEOUT(f.Tree()->topLevelItemCount(), int(stored.size()), 2000);
    EXPECT_EQ(f.Tree()->topLevelItem(int(stored.size()) - 1)->text(0), stored.last());
}

TEST(ChangeWatch, ActivatingTheWindowLooksAtOnce) {
    ShownFrame f;
    ChangeWatch watch(&f.frame);
    f.Tree()->SelectItem(f.Channel(0)->child(1));
    CommitElsewhere(f.catalogue.Path(), kNewSite);
    QEvent activate(QEvent::WindowActivate);
    // sendEvent returns only after the event has been handled, and no event loop runs between the
    // commit and the check. The list must therefore be right at once, which is why nothing waits
    // here and the timer can't be what refreshed it.
    QCoreApplication::sendEvent(&f.frame, &activate);
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}));
}

TEST(ChangeWatch, NothingIsReadWhileADialogOrAMenuIsOpen) {
    // Each case gets its own frame and catalogue, so the site added in one can't show up in the
    // other.
    for (const bool menu : {false, true}) {
        ShownFrame f;
        ChangeWatch watch(&f.frame);
        f.Tree()->SelectItem(f.Channel(0)->child(1));
        QDialog dialog(&f.frame);
        // Opened with show() rather than exec(), which would block the test; application modality
        // still makes it the active modal widget that is awaited below.
        dialog.setWindowModality(Qt::ApplicationModal);
        QMenu popup(&f.frame);
        popup.addAction(QStringLiteral("x"));
        if (menu)
            popup.popup(QPoint(10, 10));
        else
            dialog.show();
        LINVEX_TRY_VERIFY(menu ? QApplication::activePopupWidget() != nullptr
                               : QApplication::activeModalWidget() != nullptr);

        CommitElsewhere(f.catalogue.Path(), kNewSite);
        // One and a half intervals, so that a timed look falls due while the dialog or menu is
        // open. The direct Check() then has to decline as well.
        QTest::qWait(ChangeWatch::kIntervalMs * 3 / 2);
        EXPECT_FALSE(watch.Check());
        EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应"})) << (menu ? "menu" : "dialog");

        popup.close();
        dialog.close();
        // The change held back must not be lost: it has to appear once nothing is open. Closing
        // the one of the two that was never shown has no effect.
        LINVEX_TRY_COMPARE_WITH_TIMEOUT(f.ListNames(), (QStringList{"百度", "搜狗", "必应"}), 2000);
    }
}

}  // namespace
