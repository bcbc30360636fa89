// The first import in the window into the delivered starter catalogue offers to clear the
// examples; the command line never asks.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "bookmarks/BookmarkCommands.h"
#include "bookmarks/BookmarkWindow.h"
#include "bookmarks/StarterCatalogue.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/support/Fixtures.h"

namespace {

// Imports a bookmark file with a single link into temporary catalogues and checks whether the
// question about the examples appears and what the tables hold afterwards. The fixture names a
// reference starter catalogue, answers the file dialog through a driver and records message boxes,
// whose title and text are joined by a bar as in this string. The answer is set before each import
// that is expected to ask.
const char kQuestion[] = "导入书签|目录中只有示例网站。导入前先清空示例吗？";

class StarterQuestion : public testing::Test {
protected:
    void SetUp() override {
        bookmarks::SetStarterCatalogueFile(m_reference.Path());
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The link lies directly in one folder with no folder below it, so the import has to
        // supply the section 未分类 itself. The local QFile closes at the end of SetUp, which puts
        // the text on disk before an import reads it.
        file.write(R"(<DL><p><DT><H3>我的</H3><DL><p>
            <DT><A HREF="https://mine.example/">我的网站</A></DL><p></DL><p>)");
    }
    // Both settings outlive the fixture object, and the reference path would point to a catalogue
    // that is gone.
    void TearDown() override {
        bookmarks::SetStarterCatalogueFile(QString());
        ClearFileDialogDrivers();
    }
    bool ImportInWindow(CAdoDatabase& store) {
        // Pushed before the import, which opens the file dialog while it runs; each import gets a
        // driver of its own.
        PushFileDialogDriver([this](CFileDialog& dialog) { dialog.ChooseFile(m_file); });
        return ImportBookmarksInWindow(nullptr, &store);
    }
    static QString Count(const TempCatalogue& catalogue, const char* table) {
        return catalogue.Rows(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0);
    }

    TempCatalogue m_reference{StarterSql()};
    QTemporaryDir m_dir;
    // Must stay below m_dir, since members are initialised in the order of declaration and this
    // one uses the folder.
    QString m_file = m_dir.filePath("mine.html");
    MessageRecorder m_messages;
};

}  // namespace

TEST_F(StarterQuestion, YesClearsTheExamplesInTheImportAndIsAskedOnce) {
    TempCatalogue catalogue(StarterSql());
    // Click counts are the user's own use of the examples: still the starter.
    catalogue.Exec(R"(UPDATE "网址大全" SET "点击率" = "点击率" + 3)");
    auto store = catalogue.OpenStore();
    m_messages.Answer(IDYES);
    ASSERT_TRUE(ImportInWindow(*store));
    ASSERT_GE(m_messages.Count(), 2);
    EXPECT_EQ(m_messages.Texts().at(0), kQuestion);
    // Sites keep their category IDs as text, hence the casts. The single row shows that the
    // examples are gone and that the new site is linked to a channel and a section.
    EXPECT_EQ(catalogue.Rows(R"(SELECT c."类名", s."类名", w."网站名称" FROM "网址大全" w
        JOIN "一级类" c ON CAST(c."ID" AS TEXT) = w."一级ID"
        JOIN "二级类" s ON CAST(s."ID" AS TEXT) = w."二级ID")"),
              QStringList{"我的|未分类|我的网站"});
    // The join above can't show categories left without sites, so the two tables are counted
    // directly.
    EXPECT_EQ(Count(catalogue, "一级类"), "1");
    EXPECT_EQ(Count(catalogue, "二级类"), "1");

    // Asked once in the window: a later import into another starter catalogue keeps it.
    TempCatalogue second(StarterSql());
    auto secondStore = second.OpenStore();
    // Without this the question from the first import would still be in the record.
    m_messages.Clear();
    ASSERT_TRUE(ImportInWindow(*secondStore));
    EXPECT_FALSE(m_messages.Texts().contains(kQuestion));
    EXPECT_GT(Count(second, "网址大全").toInt(), 1);
}

TEST_F(StarterQuestion, NoKeepsThemAndOnlyAStarterCatalogueInTheWindowIsAsked) {
    TempCatalogue catalogue(StarterSql());
    const QString sites = Count(catalogue, "网址大全");
    auto store = catalogue.OpenStore();
    m_messages.Answer(IDNO);
    ASSERT_TRUE(ImportInWindow(*store));
    EXPECT_EQ(m_messages.Texts().at(0), kQuestion);
    // The examples stay and the file adds its one link.
    EXPECT_EQ(Count(catalogue, "网址大全").toInt(), sites.toInt() + 1);

    // A catalogue with a site of the user's own is not the starter; the command line never
    // asks and keeps the examples.
    bookmarks::SetStarterCatalogueFile(m_reference.Path());
    TempCatalogue own(StarterSql());
    // The row borrows the category IDs of an existing site, so the added site is the only
    // difference from the starter.
    own.Exec(
        R"(INSERT INTO "网址大全" SELECT "一级ID", "二级ID", '自己的', 'https://own.example/', 0
                FROM "网址大全" LIMIT 1)");
    auto ownStore = own.OpenStore();
    m_messages.Clear();
    ASSERT_TRUE(ImportInWindow(*ownStore));
    EXPECT_FALSE(m_messages.Texts().contains(kQuestion));
    TempCatalogue starter(StarterSql());
    auto starterStore = starter.OpenStore();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // This catalogue is an untouched starter, for which the window would be expected to ask. The
    // messages were last cleared before the window import above, so the final check covers both
    // imports.
    EXPECT_EQ(RunImportBookmarks(*starterStore, m_file, outStream, errStream), 0);
    EXPECT_EQ(Count(starter, "网址大全").toInt(), sites.toInt() + 1);
    EXPECT_FALSE(m_messages.Texts().contains(kQuestion));
}
