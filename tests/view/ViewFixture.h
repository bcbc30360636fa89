#pragma once

#include <QTreeWidgetItem>
#include <memory>
#include <ostream>

#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FrameFixture.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

// Channel 1 has two sections with sites, channel 2 one section without sites, channel 3
// none. Section 9 names channel "01", which is no channel's ID text.
inline const char* const kSmallCatalogue = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '综合门户'), (2, '新闻资讯'), (3, '生活娱乐');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
    (11, '门户网站', '1'), (12, '搜索引擎', '1'), (21, '国内新闻', '2'), (9, '孤儿栏目', '01');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '11', '网易', 'https://www.163.com/', 9),
    ('1', '11', '新浪', 'https://www.sina.com.cn/', 12),
    ('1', '11', '搜狐', 'https://www.sohu.com/', 7),
    ('1', '12', '百度', 'https://www.baidu.com/', 25),
    ('1', '12', '必应', 'https://www.bing.com/', 8),
    ('01', '9', '孤儿', 'https://orphan.example/', 99);
)sql";

// A main frame on a catalogue of its own, shown (offscreen) at a fixed size.
struct ShownFrame {
    explicit ShownFrame(const QString& dataSql = QString::fromUtf8(kSmallCatalogue),
                        QSize size = QSize(900, 600))
        : catalogue(dataSql), frame(catalogue.AppDir()) {
        loaded = frame.LoadFrame();
        view = frame.GetActiveView();
        frame.resize(size);
        frame.show();
    }

    CCategoryTreeCtrl* Tree() const { return view->m_treePage->m_tree; }
    QTreeWidgetItem* Channel(int i) const { return Tree()->topLevelItem(i); }
    QStringList ListNames() const { return ::ListNames(view); }

    MessageRecorder messages;
    TempCatalogue catalogue;
    CMainFrame frame;
    bool loaded = false;
    CLinvexView* view = nullptr;
};
