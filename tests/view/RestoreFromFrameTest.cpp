// The restore command of the main window shows the restored catalogue at once.
#include <QAction>
#include <QCoreApplication>

#include "res/resource.h"
#include "tests/maintenance/MaintenanceFixture.h"
#include "tests/view/ViewFixture.h"

namespace {

TEST(RestoreFromFrame, TheTreeAndListShowTheRestoredCatalogue) {
    ShownFrame f;
    ASSERT_TRUE(f.loaded);
    TempCatalogue saved(QStringLiteral(
        "INSERT INTO \"一级类\" (\"ID\", \"类名\") VALUES (5, '恢复的频道');"
        "INSERT INTO \"二级类\" (\"ID\", \"类名\", \"一级ID\") VALUES (11, '恢复的栏目', '5');"
        "INSERT INTO \"网址大全\" VALUES ('5', '11', '恢复的网站', 'http://saved.example/', 3);"));

    maint::TypeRestorePath(saved.Path());
    f.frame.CommandAction(ID_RESTORE_DATABASE)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop

    EXPECT_EQ(f.messages.Count(), 0) << f.messages.Texts().join("\n").toStdString();
    ASSERT_EQ(f.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(f.Channel(0)->text(0), "恢复的频道");
    EXPECT_EQ(CCategoryTreeCtrl::GetItemData(f.Channel(0)->child(0)), 11);
    EXPECT_EQ(f.ListNames(), QStringList{"恢复的网站"});
    EXPECT_EQ(f.view->m_arrAddress, QStringList{"http://saved.example/"});
}

TEST(RestoreFromFrame, ACancelledRestoreLeavesTheTreeAsItWas) {
    ShownFrame f;
    const int channels = f.Tree()->topLevelItemCount();
    const QStringList names = f.ListNames();
    f.frame.CommandAction(ID_RESTORE_DATABASE)->trigger();  // no driver: the dialog cancels
    QCoreApplication::processEvents();                      // the command runs from the event loop
    EXPECT_EQ(f.Tree()->topLevelItemCount(), channels);
    EXPECT_EQ(f.ListNames(), names);
}

}  // namespace
