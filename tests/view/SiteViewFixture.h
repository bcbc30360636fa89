#pragma once

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QListView>
#include <memory>

#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "sites/SiteSearchDlg.h"
#include "tests/sites/SitesFixture.h"
#include "tests/support/FrameFixture.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

// The main frame on the fixture catalogue, with the site side of its view at hand. The list
// starts with the sites of section ("1", "1"): Alpha, Beta, Twin, Twin.
class SiteViewTest : public FrameTest {
protected:
    SiteViewTest() : FrameTest(kSitesSql, QSize(900, 600)) {}

    CCategoryTreeCtrl& Tree() { return *m_view->m_treePage->m_tree; }
    // Section index of the channel at index channel; -1: the channel itself.
    void SelectInTree(int channel, int section = -1) {
        QTreeWidgetItem* item = Tree().topLevelItem(channel);
        if (section >= 0) item = item->child(section);
        Tree().SelectItem(item);
    }
    void SelectRows(std::initializer_list<int> rows) { SelectListRows(m_view, rows); }
    // Every list row as "name|address|channel|section"; the arrays must keep in step.
    QStringList ListRows() {
        const int rows = m_view->m_siteModel->Count();
        EXPECT_EQ(m_view->m_arrAddress.size(), rows);
        EXPECT_EQ(m_view->m_arrChannelID.size(), rows);
        EXPECT_EQ(m_view->m_arrSectionID.size(), rows);
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all.append(QStringList{m_view->m_siteModel->RowText(i), m_view->m_arrAddress.value(i),
                                   m_view->m_arrChannelID.value(i), m_view->m_arrSectionID.value(i)}
                           .join(QLatin1Char('|')));
        return all;
    }
    QString LinkText() { return m_view->m_linkLine->text(); }
    QString Clicks(const QString& address) const {
        return m_catalogue.Scalar(
            QStringLiteral(
                R"(SELECT ifnull("点击率", '<null>') FROM "网址大全" WHERE "网址" = '%1')")
                .arg(address));
    }
};
