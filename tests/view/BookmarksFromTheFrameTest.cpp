// The bookmark file commands of the "系统" menu, run in the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "res/resource.h"
#include "tests/support/Files.h"
#include "tests/view/ViewFixture.h"

namespace {

// Runs the bookmark import and export commands in a shown frame and checks the messages, the tree,
// the list and the bytes on disk. A test queues a file dialog driver first and then triggers the
// menu action, because the command opens its dialog while Trigger processes events. The fixture
// forgets the remembered bookmark folder before a test and clears leftover drivers after it; its
// temporary directory holds the files the dialogs choose. WriteFile replaces what the file held
// and returns the full path, which the tests use again in the expected messages.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// Numbers the hosts from s0.example up to count - 1, so no address repeats and none can be passed
// over as a duplicate of an earlier link.
QByteArray ManyLinks(int count) {
    QByteArray html = "<DL><p><DT><H3>大量</H3><DL><p>\n";
    for (int i = 0; i < count; ++i)
        html += "<DT><A HREF=\"https://s" + QByteArray::number(i) + ".example/\">s</A>\n";
    return html + "</DL><p></DL><p>\n";
}

void Trigger(ShownFrame& f, int id) {
    f.frame.CommandAction(id)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
}

class BookmarksFromTheFrame : public testing::Test {
protected:
    // A folder remembered by an earlier run would become the dialog's start folder, where the
    // first test expects the home directory.
    void SetUp() override { settings::Open().remove(settings::kBookmarkFolderKey); }
    // Drivers capture locals of the test by reference, so an unused one must not outlive it.
    void TearDown() override { ClearFileDialogDrivers(); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(BookmarksFromTheFrame, ImportShowsItsFiguresAndKeepsTheSelectedSection) {
    ShownFrame f;
    f.Tree()->SelectItem(f.Channel(0)->child(1));  // 搜索引擎: 百度, 必应
    // The file covers each figure of the report: channel and section 综合门户/搜索引擎 exist already, 百度
    // is a known site, DuckDuckGo is new, 新频道 is a new channel and its javascript: link is
    // skipped. The new channel is made although its one link is not imported.
    const QString file = WriteFile(m_dir, "bookmarks.html", R"html(
        <DL><p><DT><H3>综合门户</H3><DL><p>
          <DT><H3>搜索引擎</H3><DL><p>
            <DT><A HREF="https://www.baidu.com/">百度</A>
            <DT><A HREF="https://duckduckgo.com/">DuckDuckGo</A>
          </DL><p>
        </DL><p>
        <DT><H3>新频道</H3><DL><p><DT><A HREF="javascript:void(0)">js</A></DL><p></DL><p>)html");
    QString startFolder;
    PushFileDialogDriver([&](CFileDialog& dialog) {
        EXPECT_TRUE(dialog.IsOpenDialog());
        EXPECT_EQ(dialog.Title(), "导入书签");
        EXPECT_EQ(dialog.QtFilter(), "书签文件 (*.html *.htm)");
        startFolder = dialog.StartFolder();
        EXPECT_TRUE(dialog.ChooseFile(file));
    });
    Trigger(f, ID_IMPORT_BOOKMARKS);

    EXPECT_EQ(startFolder, QDir::homePath());
    EXPECT_EQ(
        f.messages.Texts(),
        QStringList({"导入书签|书签已导入。\n\n新建频道：1 个\n新建栏目：0 个\n新建网站：1 个\n"
                     "已在目录中：1 个\n跳过非网页地址：1 个"}));
    EXPECT_EQ(f.Channel(3)->text(0), "新频道");
    EXPECT_EQ(f.Tree()->GetSelectedItem(), f.Channel(0)->child(1));
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应", "DuckDuckGo"}));

    // The next dialog starts in the folder of the file used last.
    PushFileDialogDriver([&](CFileDialog& dialog) { startFolder = dialog.StartFolder(); });
    // This driver picks no file; the second run serves to read the start folder.
    Trigger(f, ID_IMPORT_BOOKMARKS);
    EXPECT_EQ(startFolder, m_dir.path());
}

TEST_F(BookmarksFromTheFrame, ALongImportShowsItsProgressAndItsCancelWritesNothing) {
    ShownFrame f;
    const QString file = WriteFile(m_dir, "many.html", ManyLinks(3000));
    const QByteArray before = FileBytes(f.catalogue.Path());
    PushFileDialogDriver([&](CFileDialog& dialog) { EXPECT_TRUE(dialog.ChooseFile(file)); });
    // The user presses the progress dialog's cancel button while the import runs.
    QString progressTitle, progressLabel;
    QTimer canceller;
    // With an interval of 0 the timer fires whenever events are processed, so it gets its turn
    // during the import. Cancelling waits for a value of 1000 of the 3000 links: by then work has
    // been done, and the unchanged file shows that it was discarded.
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (!progress || !progress->isVisible() || progress->value() < 1000) continue;
            progressTitle = progress->windowTitle();
            progressLabel = progress->labelText();
            progress->cancel();
        }
    });
    canceller.start(0);
    Trigger(f, ID_IMPORT_BOOKMARKS);
    canceller.stop();

    EXPECT_EQ(progressTitle, "导入书签");
    EXPECT_EQ(progressLabel, "正在导入书签...");
    EXPECT_EQ(f.messages.Texts(), QStringList({"导入书签|导入已取消，目录没有改变。"}));
    EXPECT_EQ(FileBytes(f.catalogue.Path()), before);
    EXPECT_EQ(f.Tree()->topLevelItemCount(), 3);
}

TEST_F(BookmarksFromTheFrame, AFileWithoutBookmarksIsRefusedWithItsReason) {
    ShownFrame f;
    const QString file = WriteFile(m_dir, "empty.html", QByteArray());
    const QByteArray before = FileBytes(f.catalogue.Path());
    PushFileDialogDriver([&](CFileDialog& dialog) { EXPECT_TRUE(dialog.ChooseFile(file)); });
    Trigger(f, ID_IMPORT_BOOKMARKS);
    EXPECT_EQ(f.messages.Texts(),
              QStringList({"导入书签|" + file + " 不是书签文件：其中没有任何书签或文件夹。"}));
    EXPECT_EQ(FileBytes(f.catalogue.Path()), before);
}

TEST_F(BookmarksFromTheFrame, ExportRefusesWhatIsNoBookmarkFileAndAsksBeforeItReplacesOne) {
    ShownFrame f;
    const QString file = WriteFile(m_dir, "bookmarks.html", "an older file, not bookmarks");
    // The remembered folder makes the dialog propose bookmarks.html in m_dir, which the driver
    // compares with file even when it then chooses another path.
    settings::Open().setValue(settings::kBookmarkFolderKey, m_dir.path());
    auto choose = [&](const QString& path) {
        // The driver runs after choose has returned, so it keeps its own copy of path; the rest it
        // refers to belongs to the test.
        return [&, path](CFileDialog& dialog) {
            EXPECT_FALSE(dialog.IsOpenDialog());
            EXPECT_EQ(dialog.Title(), "导出书签");
            EXPECT_EQ(dialog.InitialFileName(), file);
            EXPECT_TRUE(dialog.ChooseFile(path));
        };
    };

    // Not asked whether to replace it: refused, as the catalogue itself is.
    const QByteArray catalogue = FileBytes(f.catalogue.Path());
    for (const QString& path : {file, f.catalogue.Path()}) {
        f.messages.Clear();
        PushFileDialogDriver(choose(path));
        Trigger(f, ID_EXPORT_BOOKMARKS);
        EXPECT_EQ(f.messages.Texts(),
                  QStringList{"导出书签|导出失败：“" + path + "”不是书签文件，没有覆盖。"});
    }
    EXPECT_EQ(FileBytes(file), "an older file, not bookmarks");
    EXPECT_EQ(FileBytes(f.catalogue.Path()), catalogue);

    // The doctype line marks this one as a bookmark file, so the export now asks instead of
    // refusing.
    const QByteArray older = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>older</TITLE>\n";
    WriteFile(m_dir, "bookmarks.html", older);
    const QString question = "导出书签|" + file + " 已存在。\n要替换它吗？";
    f.messages.Clear();
    PushFileDialogDriver(choose(file));
    f.messages.Answer(IDNO);
    Trigger(f, ID_EXPORT_BOOKMARKS);
    EXPECT_EQ(f.messages.Texts(), QStringList{question});
    EXPECT_EQ(FileBytes(file), older);

    f.messages.Clear();
    PushFileDialogDriver(choose(file));
    f.messages.Answer(IDYES);
    Trigger(f, ID_EXPORT_BOOKMARKS);
    // The question comes again, as the earlier No is not remembered; the figures follow once the
    // file is written.
    EXPECT_EQ(f.messages.Texts(),
              (QStringList{question, "导出书签|书签已导出到 " + file +
                                         "\n\n频道：3 个\n栏目：3 个\n网站：5 个"}));
    EXPECT_TRUE(FileBytes(file).contains("<DT><A HREF=\"https://www.baidu.com/\""));
}
