// Every menu item and tool-bar button reaches its handler; the handlers reach the pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "shell/MainToolBar.h"
#include "tests/shell/ShellFixture.h"

namespace {

// A frame that notes which handler ran instead of running it.
class RecordingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    // Handler names in the order they ran. The routing test clears it before each command and
    // compares it with a one-entry list, so a handler that runs twice fails just as one that never
    // runs.
    QStringList log;

    void OnBackupDatabase() override { log << "Backup"; }
    void OnRestoreDatabase() override { log << "Restore"; }
    void OnAddChannel() override { log << "AddChannel"; }
    void OnModifyChannel() override { log << "ModifyChannel"; }
    void OnDeleteChannel() override { log << "DeleteChannel"; }
    void OnAddSection() override { log << "AddSection"; }
    void OnModifySection() override { log << "ModifySection"; }
    void OnDeleteSection() override { log << "DeleteSection"; }
    void OnAddSite() override { log << "AddSite"; }
    void OnModifySite() override { log << "ModifySite"; }
    void OnDeleteSite() override { log << "DeleteSite"; }
    void OnGlossary() override { log << "Glossary"; }
};

// One command and the ways to it. The handler text must match, letter for letter, what the
// RecordingFrame override appends to its log.
struct Route {
    int menuId;
    int toolBarId;  // 0: menu only
    const char* handler;
};

const Route kRoutes[] = {
    {ID_BACKUP_DATABASE, 0, "Backup"},
    {ID_RESTORE_DATABASE, 0, "Restore"},
    {ID_ADD_CHANNEL, ID_TB_ADD_CHANNEL, "AddChannel"},
    {ID_MODIFY_CHANNEL, ID_TB_MODIFY_CHANNEL, "ModifyChannel"},
    {ID_DELETE_CHANNEL, ID_TB_DELETE_CHANNEL, "DeleteChannel"},
    {ID_ADD_SECTION, ID_TB_ADD_SECTION, "AddSection"},
    {ID_MODIFY_SECTION, ID_TB_MODIFY_SECTION, "ModifySection"},
    {ID_DELETE_SECTION, ID_TB_DELETE_SECTION, "DeleteSection"},
    {ID_ADD_SITE, ID_TB_ADD_SITE, "AddSite"},
    {ID_MODIFY_SITE, ID_TB_MODIFY_SITE, "ModifySite"},
    {ID_DELETE_SITE, ID_TB_DELETE_SITE, "DeleteSite"},
    {ID_GLOSSARY, 0, "Glossary"},
};

}  // namespace

TEST(CommandRouting, MenuItemAndToolBarButtonReachTheSameHandler) {
    FrameOn<RecordingFrame> f;
    ASSERT_TRUE(f.loaded);
    CMainToolBar* bar = f.frame.m_wndToolBar;
    for (const Route& route : kRoutes) {
        f.frame.log.clear();
        QAction* item = f.frame.CommandAction(route.menuId);
        ASSERT_NE(item, nullptr) << route.menuId;
        item->trigger();
        QCoreApplication::processEvents();  // the command runs from the event loop
        EXPECT_EQ(f.frame.log, QStringList{route.handler}) << route.menuId;
        if (!route.toolBarId) continue;

        // The button as the user clicks it.
        f.frame.log.clear();
        QWidget* button = nullptr;
        // Finds the slot whose action carries the tool-bar id as its object name. Separators have
        // no action, so the null test has to come before objectName() is read.
        for (int i = 0; i < bar->ButtonCount(); ++i)
            if (bar->ButtonAction(i) &&
                bar->ButtonAction(i)->objectName().toInt() == route.toolBarId)
                button = bar->ButtonWidget(i);
        ASSERT_NE(button, nullptr) << route.toolBarId;
        // Clicks the widget instead of triggering the action, so a button that is not wired to its
        // action fails here.
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.frame.log, QStringList{route.handler}) << route.toolBarId;
        // The tool-bar id has an action of its own: the lookup yields that id, not the menu id of
        // the same command.
        EXPECT_EQ(f.frame.CommandAction(route.toolBarId)->objectName().toInt(), route.toolBarId);
    }
}

TEST(CommandRouting, ExitClosesTheWindow) {
    FrameOn<RecordingFrame> f;
    ASSERT_TRUE(f.loaded);
    f.frame.CommandAction(ID_APP_EXIT)->trigger();
    QCoreApplication::processEvents();  // the command runs from the event loop
    EXPECT_FALSE(f.frame.isVisible());
    // Exit passes through none of the recorded handlers.
    EXPECT_TRUE(f.frame.log.isEmpty());
}

// Runs on the plain CMainFrame, so the real handler opens its modal dialog and the queued driver
// answers it.
TEST(CommandRouting, AddChannelFromMenuAndToolBarOpensTheNameDialog) {
    FrameOn<> f;
    ASSERT_TRUE(f.loaded);
    ClearModalDrivers();
    for (int id : {ID_ADD_CHANNEL, ID_TB_ADD_CHANNEL}) {
        QString title;
        // Queued before the trigger because a modal dialog holds up processEvents() until it is
        // closed. The driver notes the title and cancels, which lets the test go on.
        PushModalDriver([&title](CDialog& dialog) {
            title = dialog.windowTitle();
            dialog.PressButton(IDCANCEL);
        });
        f.frame.CommandAction(id)->trigger();
        QCoreApplication::processEvents();  // the command runs from the event loop
        // Nothing pending means the driver was used up, so a dialog did open for this id.
        EXPECT_EQ(PendingModalDrivers(), 0) << id;
        EXPECT_EQ(title, "添加频道") << id;
    }
    EXPECT_EQ(f.messages.Count(), 0);
}
