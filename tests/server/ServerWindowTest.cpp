// The window on a catalogue kept on a PostgreSQL server: browsing, the site operations,
// opening and searching work as on a file, and what another user of the same database
// commits shows in the window soon.
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/ChangeWatch.h"
#include "model/Settings.h"
#include "sites/SiteSearchDlg.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "tests/server/EngineFixture.h"
#include "tests/server/ServerCluster.h"
#include "tests/sites/SitesFixture.h"
#include "tests/view/ViewFixture.h"

namespace {

// A main frame whose store the program's settings point at a data source on the server.
class ServerFrame {
public:
    // The data source is stored before the frame is made, so that LoadFrame already finds the
    // server's catalogue. The outcome is kept in loaded for the test to check, since a constructor
    // can't return it.
    explicit ServerFrame(const QString& dataSource) {
        {
            QSettings s = settings::Open();
            s.setValue(settings::kDataSourceKey, dataSource);
        }
        m_frame = std::make_unique<CMainFrame>(m_folder.path() + QLatin1Char('/'));
        loaded = m_frame->LoadFrame();
        view = m_frame->GetActiveView();
        m_frame->resize(900, 600);
        m_frame->show();
    }
    // The window goes first and the setting after it, so the frame doesn't outlive the data source
    // it was opened with.
    ~ServerFrame() {
        m_frame.reset();
        settings::Open().remove(settings::kDataSourceKey);
    }

    CMainFrame& Frame() { return *m_frame; }
    CCategoryTreeCtrl& Tree() { return *view->m_treePage->m_tree; }
    void SelectSection(int channel, int section) {
        Tree().SelectItem(Tree().topLevelItem(channel)->child(section));
    }
    void SelectRow(int row) {
        view->m_list->selectionModel()->select(view->m_siteModel->index(row),
                                               QItemSelectionModel::ClearAndSelect);
    }
    int RowNamed(const QString& name) {
        for (int row = 0; row < view->m_siteModel->Count(); ++row)
            if (view->m_siteModel->RowText(row) == name) return row;
        return -1;
    }
    QStringList ListNames() const { return ::ListNames(view); }
    // Every channel as "name: section, section".
    QStringList TreeText() {
        QStringList all;
        for (int i = 0; i < Tree().topLevelItemCount(); ++i) {
            QTreeWidgetItem* channel = Tree().topLevelItem(i);
            QStringList sections;
            for (int j = 0; j < channel->childCount(); ++j)
                sections.append(channel->child(j)->text(0));
            all.append(channel->text(0) + QStringLiteral(": ") +
                       sections.join(QStringLiteral(", ")));
        }
        return all;
    }

    bool loaded = false;
    CLinvexView* view = nullptr;

private:
    QTemporaryDir m_folder;  // the program folder; the catalogue is not in it
    std::unique_ptr<CMainFrame> m_frame;
};

// Sorted by rowid, so a site that was just added is the last row.
QStringList ServerSites(const EngineCatalogue& catalogue) {
    return catalogue.Rows(
        R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY "rowid")");
}

// A second user of the catalogue's database: a role of its own with the rights a user of
// the catalogue needs, under a data source of its own.
QString SecondUserSource(const EngineCatalogue& catalogue) {
    ServerCluster* cluster = ServerCluster::Get();
    QSettings s = settings::Open();
    const QString database =
        s.value("DataSources/" + catalogue.DataSource() + "/Database").toString();
    cluster->Exec(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE linvex_second LOGIN"));
    QString error;
    EXPECT_TRUE(cluster->Exec(
        database,
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                       "linvex_second; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO "
                       "linvex_second"),
        &error))
        << error.toStdString();
    const QString source = catalogue.DataSource() + QStringLiteral("Second");
    RegisterServerSource(source, {cluster->SocketFolder(), database, {}, "linvex_second"});
    return source;
}

TEST(ServerWindow, BrowsesChangesOpensAndSearchesTheServersCatalogue) {
    EngineCatalogue catalogue(Place::Server, QString::fromUtf8(kSmallCatalogue));
    MessageRecorder messages;
    LaunchRecorder launcher;
    ServerFrame f(catalogue.DataSource());
    ASSERT_TRUE(f.loaded);
    // Connected, and to no file: the catalogue is the server's.
    ASSERT_TRUE(f.Frame().m_pStore->IsConnected());
    ASSERT_TRUE(f.Frame().m_pStore->DatabasePath().isEmpty());
    EXPECT_EQ(f.TreeText(),
              (QStringList{"综合门户: 门户网站, 搜索引擎", "新闻资讯: 国内新闻", "生活娱乐: "}));
    f.SelectSection(0, 0);
    EXPECT_EQ(f.ListNames(), (QStringList{"新浪", "网易", "搜狐"}));

    f.SelectSection(0, 1);
    PushSiteDriver(nullptr, "搜狗", "https://www.sogou.com/");
    f.view->m_treePage->AddSite();
    EXPECT_EQ(ServerSites(catalogue).last(), "1|12|搜狗|https://www.sogou.com/|0");
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应", "搜狗"}));

    f.SelectRow(f.RowNamed("必应"));
    PushSiteDriver(nullptr, "必应国际", "https://cn.bing.com/");
    f.view->ModifySite();
    f.SelectRow(f.RowNamed("搜狗"));
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    f.view->DeleteSite();
    const QStringList stored = ServerSites(catalogue);
    EXPECT_EQ(stored.filter("|12|"), (QStringList{"1|12|百度|https://www.baidu.com/|25",
                                                  "1|12|必应国际|https://cn.bing.com/|8"}));
    EXPECT_EQ(f.ListNames(), (QStringList{"百度", "必应国际"}));

    f.SelectRow(f.RowNamed("百度"));
    f.view->OpenSelectedSites();
    EXPECT_EQ(launcher.Launches(), QStringList{"xdg-open https://www.baidu.com/"});
    EXPECT_EQ(catalogue.Scalar(R"(SELECT "点击率" FROM "网址大全" WHERE "网站名称" = '百度')"),
              "26");

    f.view->m_searchPage->m_editText->setText("新");
    f.view->m_searchPage->OnSearch();
    EXPECT_EQ(f.ListNames(), QStringList{"新浪"});
    EXPECT_EQ(messages.Count(), 0) << messages.Texts().join('\n').toStdString();
    ClearModalDrivers();
}

TEST(ServerWindow, WhatAnotherUserCommitsShowsInTheWindowWithinTwoSeconds) {
    EngineCatalogue catalogue(Place::Server, QString::fromUtf8(kSmallCatalogue));
    MessageRecorder messages;
    ServerFrame f(catalogue.DataSource());
    ASSERT_TRUE(f.loaded);
    ChangeWatch watch(&f.Frame());
    f.SelectSection(0, 1);
    ASSERT_EQ(f.ListNames(), (QStringList{"百度", "必应"}));

    CAdoDatabase other(StoreSettings{SecondUserSource(catalogue), QString(), QString()});
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(other.DatabasePath().isEmpty());
    Catalogue words(&other);
    qint64 id = 0;
    ASSERT_TRUE(words.AddSite(1, 12, "搜狗", "https://www.sogou.com/", id));
    ASSERT_TRUE(words.CountClick("https://www.sogou.com/"));
    // (QTest's own QTRY_ macros only return on a failure: gtest would not see it.)
    const QStringList expected{"百度", "必应", "搜狗"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.ListNames() == expected; }, 2000));
    EXPECT_EQ(f.ListNames(), expected);
    EXPECT_EQ(f.Tree().GetSelectedItem(), f.Tree().topLevelItem(0)->child(1));

    // And the other way: the window's write is news to the other user, not to the window.
    f.SelectRow(f.RowNamed("必应"));
    PushSiteDriver(nullptr, std::nullopt, std::nullopt);
    f.view->DeleteSite();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.ChangedElsewhere(); }, 2000));
    EXPECT_FALSE(f.Frame().m_pStore->ChangedElsewhere());
    EXPECT_EQ(messages.Count(), 0) << messages.Texts().join('\n').toStdString();
    ClearModalDrivers();
}

}  // namespace
