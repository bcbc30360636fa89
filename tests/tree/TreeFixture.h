#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidgetItem>
#include <memory>
#include <optional>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "store/AdoDatabase.h"
#include "tests/support/Fixtures.h"
#include "tree/CategoryNameDlg.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

// A small catalogue: "新闻" with two sections of one name and one with a site, "工具" with one
// section, "空频道" with none. The site under ("2", "1") belongs to no section of "新闻", so it
// must not keep section 1 from being deleted.
inline const char kTreeFixtureSql[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '新闻'), (2, '工具'), (3, '空频道');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES
    (1, '国内', '1'), (2, '国内', '1'), (3, '国际', '1'), (4, '编程', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '3', 'BBC', 'https://www.bbc.com/', 3),
    ('2', '1', '错位', 'https://example.com/', 1);
)sql";

// What the operation showed in its name dialog.
struct NameDlgSeen {
    bool ran = false;
    QString title;
    int mode = -1;
    QString shown;
};

// Queues one run of the name dialog: records what it shows, optionally types a text into the
// name edit, then presses the button.
inline void PushNameDriver(NameDlgSeen* seen, std::optional<QString> typed, int button = IDOK) {
    PushModalDriver([seen, typed, button](CDialog& dialog) {
        auto& dlg = dynamic_cast<CCategoryNameDlg&>(dialog);
        if (seen) *seen = {true, dlg.windowTitle(), dlg.m_nMode, dlg.m_editName->text()};
        if (typed) dlg.m_editName->setText(*typed);
        dlg.PressButton(button);
    });
}

// The tree page on a catalogue file, with every message recorded.
class TreePageTest : public ::testing::Test {
protected:
    explicit TreePageTest(const QString& sql = QString::fromUtf8(kTreeFixtureSql))
        : m_catalogue(sql) {}

    void SetUp() override {
        ClearModalDrivers();
        m_store = m_catalogue.OpenStore();
        m_page.Create(nullptr);
        m_page.m_pStore = m_store.get();
        Load();
        m_messages.Clear();
    }

    void TearDown() override { ClearModalDrivers(); }

    CCategoryTreeCtrl& Tree() { return *m_page.m_tree; }

    void Load() { m_page.LoadTree(); }

    QTreeWidgetItem* Channel(const QString& name) {
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            if (Tree().topLevelItem(i)->text(0) == name) return Tree().topLevelItem(i);
        ADD_FAILURE() << "no channel " << name.toStdString();
        return nullptr;
    }
    QTreeWidgetItem* Section(const QString& channel, int index) {
        return Channel(channel)->child(index);
    }
    void Select(QTreeWidgetItem* item) { Tree().SelectItem(item); }

    // Every item as "name=ID", sections indented under their channel.
    QStringList TreeItems() {
        QStringList items;
        for (int i = 0; i < Tree().topLevelItemCount(); ++i) {
            QTreeWidgetItem* channel = Tree().topLevelItem(i);
            items.append(Describe(channel));
            for (int j = 0; j < channel->childCount(); ++j)
                items.append("  " + Describe(channel->child(j)));
        }
        return items;
    }
    static QString Describe(QTreeWidgetItem* item) {
        return CCategoryTreeCtrl::GetItemText(item) + '=' +
               QString::number(CCategoryTreeCtrl::GetItemData(item));
    }

    QStringList Channels() {
        return m_catalogue.Rows(R"(SELECT "ID", "类名" FROM "一级类" ORDER BY "ID")");
    }
    QStringList Sections() {
        return m_catalogue.Rows(R"(SELECT "ID", "类名", "一级ID" FROM "二级类" ORDER BY "ID")");
    }
    QStringList Database() { return Channels() + QStringList{"--"} + Sections(); }

    TempCatalogue m_catalogue;
    MessageRecorder m_messages;
    std::unique_ptr<CAdoDatabase> m_store;
    CCategoryTreeDlg m_page;
};
