#pragma once

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/MenuKit.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "tests/support/Fixtures.h"

// Two channels, one with a section and a site: enough for the frame to come up on.
inline const char kShellCatalogue[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '综合门户'), (2, '新闻资讯');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (11, '门户网站', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '11', '新浪', 'https://www.sina.com.cn/', 12);
)sql";

// The menu kit installed for a scope, as the application does for its run.
struct KitHook {
    KitHook() { MenuKit::InstallHook(); }
    ~KitHook() { MenuKit::UninstallHook(); }
};

// A main frame (of type Frame) built on a catalogue of its own and shown offscreen.
template <class Frame = CMainFrame>
struct FrameOn {
    explicit FrameOn(const QString& dataSql = QString::fromUtf8(kShellCatalogue))
        : catalogue(dataSql), frame(catalogue.AppDir()) {
        loaded = frame.LoadFrame();
        frame.resize(1000, 700);
        frame.show();
    }

    KitHook hook;
    MessageRecorder messages;
    TempCatalogue catalogue;
    Frame frame;
    bool loaded = false;
};

// The frame's pull-down menus from left to right.
inline QList<QMenu*> PopupsOf(QMainWindow& frame) {
    QList<QMenu*> popups;
    for (QAction* action : frame.menuBar()->actions())
        if (action->menu()) popups.append(action->menu());
    return popups;
}
