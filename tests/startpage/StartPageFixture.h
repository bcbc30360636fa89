/*
 * Runs a start page server inside the test's own thread, over a temporary catalogue with known
 * names and click counts. SetUp loads the find index, creates the server and lets the system pick
 * its port; Get then asks it through ExchangeServed, because the server needs this thread's event
 * loop to answer. Clicks and Row read the catalogue directly, so a test can compare what was
 * served with what is stored.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "find/QuickFindCatalogue.h"
#include "startpage/StartPageServer.h"
#include "store/AdoDatabase.h"
#include "tests/startpage/HttpExchange.h"
#include "tests/support/Fixtures.h"

// A small catalogue served on a free loopback port: two channels, a section with more sites
// than the page shows, a name that needs escaping and an address that is never opened.
inline QString StartPageSql() {
    QString sql = QStringLiteral(
        "INSERT INTO \"一级类\" (\"ID\", \"类名\") VALUES (1, '常用'), (2, '工具');"
        "INSERT INTO \"二级类\" (\"ID\", \"类名\", \"一级ID\") VALUES (1, '搜索', '1'), "
        "(2, '新闻', '1'), (3, '开发', '2');"
        "INSERT INTO \"网址大全\" VALUES ('1', '1', '百度', 'https://www.baidu.com/', 5),"
        "('1', '1', '必应', 'https://cn.bing.com/', 9),"
        "('2', '3', '<b>代码&\"引号\"</b>', 'https://code.example/?a=1&b=2', 1),"
        "('2', '3', '脚本', 'javascript:alert(1)', 0);");
    // Clicks fall as the number rises, from 新闻0 with 100 to 新闻24 with 76, so the order by clicks
    // is the order by number.
    for (int i = 0; i < 25; ++i)
        sql += QStringLiteral(
                   "INSERT INTO \"网址大全\" VALUES ('1', '2', '新闻%1', "
                   "'https://news%1.example/', %2);")
                   .arg(i)
                   .arg(100 - i);
    return sql;
}

class StartPageFixture : public ::testing::Test {
protected:
    static StartPageServer::Options DefaultOptions() {
        StartPageServer::Options options;
        options.catalogueName = QStringLiteral("test catalogue");
        return options;
    }

    // Options come in through the constructor because SetUp already builds the server with them; a
    // derived fixture passes its own.
    explicit StartPageFixture(StartPageServer::Options options = DefaultOptions())
        : m_options(std::move(options)) {}

    void SetUp() override {
        ASSERT_TRUE(store->IsConnected());
        // Without a loaded index the server answers the page with 503 instead of its content.
        ASSERT_TRUE(find.Load());
        server = std::make_unique<StartPageServer>(store.get(), &find, token, m_options);
        ASSERT_EQ(server->Listen(0), StartPageServer::Start::Listening);
        port = server->Port();
    }

    QByteArray Path(const QByteArray& rest = {}) const {
        return '/' + token.toLatin1() + '/' + rest;
    }
    HttpReply Get(const QByteArray& rest, const QList<QByteArray>& headers = {}) {
        return ExchangeServed(port, Request(port, Path(rest), "GET", headers));
    }
    int Clicks(const QString& name) const {
        return catalogue
            .Scalar(QStringLiteral("SELECT \"点击率\" FROM \"网址大全\" WHERE \"网站名称\" = '%1'")
                        .arg(name))
            .toInt();
    }
    // The rowid is what the page's go/ and icon/ paths are built on.
    qint64 Row(const QString& name) const {
        return catalogue
            .Scalar(QStringLiteral("SELECT rowid FROM \"网址大全\" WHERE \"网站名称\" = '%1'")
                        .arg(name))
            .toLongLong();
    }

    MessageRecorder messages;
    TempCatalogue catalogue{StartPageSql()};
    // The order of these members matters: the store comes from the catalogue, find reads the
    // store, and the server is given plain pointers to both. Destruction runs in reverse, so the
    // server goes first.
    std::unique_ptr<CAdoDatabase> store = catalogue.OpenStore();
    QuickFindCatalogue find{store.get()};
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
    std::unique_ptr<StartPageServer> server;
    quint16 port = 0;

private:
    StartPageServer::Options m_options;
};
