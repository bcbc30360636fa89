// One telling of a catalogue from any other file, for the store's Open and for a file
// brought in from outside; and what a failure leaves in the store's log.
#include <gtest/gtest.h>

#include <QFile>
#include <QMutex>

#include "store/AdoDatabase.h"
#include "store/CatalogueBackup.h"
#include "store/DataSource.h"
#include "tests/support/Fixtures.h"

namespace {

// Messages of the store's logging category while it lives.
class StoreLogRecorder {
public:
    StoreLogRecorder() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&Record);
    }
    ~StoreLogRecorder() { qInstallMessageHandler(m_previous); }
    QStringList Lines() const { return s_lines; }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("linvex.store"))
            s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST(CatalogueCheck, OpenAndTheCheckOfAFileFromOutsideTellACatalogueAlike) {
    struct Case {
        const char* name;
        const char* change;  // run on a catalogue made from the schema
        bool opens;
        CatalogueStatus check;
    };
    const Case cases[] = {
        {"the program's own catalogue", "", true, CatalogueStatus::Ok},
        // Made by hand from the table layout: the user's own file still opens; a file
        // brought in from outside must carry the mark.
        {"unmarked", "PRAGMA application_id = 0", true, CatalogueStatus::Foreign},
        {"another program's mark", "PRAGMA application_id = 42", false, CatalogueStatus::Foreign},
        {"a newer layout", "PRAGMA user_version = 2", false, CatalogueStatus::TooNew},
        {"sites without clicks",
         R"(DROP TABLE "网址大全"; CREATE TABLE "网址大全" ("一级ID", "二级ID", "网站名称", "网址"))",
         false, CatalogueStatus::NoCatalogue},
        {"channels as a view",
         R"(DROP TABLE "一级类"; CREATE VIEW "一级类" AS SELECT 1 AS "ID", 'x' AS "类名")", false,
         CatalogueStatus::NoCatalogue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue(c.change);
        EXPECT_EQ(CheckCatalogueFile(catalogue.Path()).Code(), c.check);
        const StoreSettings settings{catalogue.DataSource(), "KORVANT", QString()};
        ASSERT_TRUE(RegisterDataSource(catalogue.Path(), settings));
        CAdoDatabase store(settings);
        EXPECT_EQ(store.Open(), c.opens);
    }
}

TEST(CatalogueCheck, AFailureLogsTheEnginesCodeAndMessageNeverThePassword) {
    TempCatalogue catalogue;
    const StoreSettings settings{catalogue.DataSource(), "KORVANT", "geheim-Passwort-77"};
    ASSERT_TRUE(RegisterDataSource(catalogue.Path(), settings));
    CAdoDatabase store(settings);
    ASSERT_TRUE(store.Open());
    MessageRecorder messages;
    StoreLogRecorder log;
    EXPECT_FALSE(store.AddRecord("没有这张表", {"类名"}, {"x"}));
    EXPECT_EQ(messages.Texts(), QStringList({"数据库插入|插入失败"}));
    const QString lines = log.Lines().join('\n');
    EXPECT_TRUE(lines.contains("SQLite result 1")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("no such table")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("geheim")) << lines.toStdString();
}
