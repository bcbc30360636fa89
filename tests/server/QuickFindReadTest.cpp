// The quick-find index read a slice at a time from the event loop, on a file and on a
// server: the loop goes on turning while the rows are read, and whatever the program
// changes meanwhile, the index delivered is the one a read in one go gives afterwards.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <functional>

#include "find/QuickFindCatalogue.h"
#include "tests/server/EngineFixture.h"

namespace {

// Sites 1 to n in sections 1 and 2 of channel 1, counts 0 to 4; in either dialect.
QString Sites(int n) {
    return QStringLiteral(
               R"(INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '搜索', '1'), (2, '新闻', '1');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率")
SELECT '1', CAST(1 + i % 2 AS TEXT), '网站' || i, 'http://s' || i || '.example/', i % 5 FROM n;
)")
        .arg(n);
}

// Every site in list order, and what a query finds.
QStringList See(const QuickFindIndex& index) {
    QStringList seen;
    for (QuickFindIndex::Slot slot : index.Order())
        seen << QStringLiteral("%1 %2 %3 %4/%5 %6")
                    .arg(index.Id(slot))
                    .arg(index.Name(slot), index.Address(slot), index.ChannelId(slot),
                         index.SectionId(slot))
                    .arg(index.Clicks(slot));
    for (QuickFindIndex::Slot slot : index.Find(u"wz")) seen << QString::number(index.Id(slot));
    return seen;
}

// What one list has that the other has not: "-" only in the first, "+" only in the second.
QStringList Differences(const QStringList& got, const QStringList& wanted) {
    const QSet<QString> had(got.cbegin(), got.cend());
    const QSet<QString> want(wanted.cbegin(), wanted.cend());
    QStringList differences;
    for (const QString& line : got)
        if (!want.contains(line)) differences << "-" + line;
    for (const QString& line : wanted)
        if (!had.contains(line)) differences << "+" + line;
    return differences;
}

bool WaitFor(const QuickFindCatalogue& find) {
    for (QDeadlineTimer deadline(60'000); find.IsBuilding() && !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return !find.IsBuilding();
}

// A catalogue on the engine and its index, followed as the main view follows it: every
// change told of, and the index read again when the store changed in a way nothing told of.
class Followed {
public:
    Followed(Place place, int sites, const QString& moreSql = QString())
        : m_catalogue(place, Sites(sites) + moreSql), m_store(m_catalogue.OpenStore()) {
        QObject::connect(m_store->Notifier(), &CatalogueNotifier::changed, &m_context,
                         [this](CatalogueNotifier::Changes what) {
                             if (what & CatalogueNotifier::Sites) m_find.StoreChanged();
                         });
    }

    void Load() {
        m_find.LoadInBackground([this](bool read) {
            EXPECT_TRUE(read);
            ++m_ready;
        });
    }
    void Told() {
        if (m_find.TakeUnexplained()) Load();
    }
    static Catalogue::SiteKey Key(int site) {
        return {QStringLiteral("网站%1").arg(site), QStringLiteral("http://s%1.example/").arg(site),
                QStringLiteral("1"), QString::number(1 + site % 2)};
    }
    void Rename(const Catalogue::SiteKey& key, const QString& name) {
        ASSERT_TRUE(m_words.ModifySite(key, name, key.address));
        m_find.SiteModified(key.channelId, key.sectionId, key.name, key.address, name, key.address);
        Told();
    }
    void Delete(const Catalogue::SiteKey& key) {
        ASSERT_TRUE(m_words.DeleteSite(key));
        m_find.SitesDeleted(key.channelId, key.sectionId, key.name, key.address);
        Told();
    }
    void Add(const Catalogue::SiteKey& key) {
        qint64 id = 0;
        ASSERT_TRUE(m_words.AddSite(1, key.sectionId.toInt(), key.name, key.address, id));
        m_find.SiteAdded(id, key.channelId, key.sectionId, key.name, key.address);
        Told();
    }
    void Click(int site) {
        const QString address = Key(site).address;
        ASSERT_TRUE(m_words.CountClick(address));
        m_find.SiteOpened(address);
        Told();
    }
    // What a read in one go gives now.
    QStringList Fresh() const {
        QuickFindCatalogue fresh(m_store.get());
        EXPECT_TRUE(fresh.Load());
        return See(fresh.Index());
    }

    EngineCatalogue m_catalogue;
    std::unique_ptr<CAdoDatabase> m_store;
    Catalogue m_words{m_store.get()};
    MessageRecorder m_messages;
    QObject m_context;
    QuickFindCatalogue m_find{m_store.get()};
    int m_ready = 0;
};

struct ChangeCase {
    const char* what;
    std::size_t readFirst;  // the rows read before the changes
    // A site clicked goes after the others of its new count, where a fresh read keeps the
    // order they were added: the same sites, in another order.
    bool clicked;
    std::function<void(Followed&)> change;
};

// Site 61, after every other: a copy of site 3 in its section, more clicked.
const char kCopy[] = R"(INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率")
    VALUES ('1', '2', '网站3', 'http://s3.example/', 7);)";

const ChangeCase kChanges[] = {
    {"renamed before and after the rows read", 20, false,
     [](Followed& t) {
         t.Rename(t.Key(5), "五");
         t.Rename(t.Key(40), "四十");
         t.Rename({"四十", "http://s40.example/", "1", "1"}, "又四十");
     }},
    {"deleted before and after, and copies on both sides", 20, false,
     [](Followed& t) {
         t.Delete(t.Key(7));
         t.Delete(t.Key(33));
         t.Delete({"网站3", "http://s3.example/", "", ""});
     }},
    {"added, renamed, deleted and added again", 20, false,
     [](Followed& t) {
         t.Add({"新一", "http://new1/", "1", "1"});
         t.Add({"新二", "http://new2/", "1", "2"});
         t.Rename({"新一", "http://new1/", "1", "1"}, "新的");
         t.Delete({"新二", "http://new2/", "1", "2"});
         t.Delete(t.Key(10));
         t.Add(t.Key(10));
     }},
    {"clicked before and after", 20, true,
     [](Followed& t) {
         t.Click(2);
         t.Click(2);
         t.Click(50);
     }},
    {"the first of two copies renamed", 20, false,
     [](Followed& t) {
         t.Rename({"网站3", "http://s3.example/", "1", "2"}, "三");
     }},
    {"moved, then renamed where they went", 20, false,
     [](Followed& t) {
         ASSERT_TRUE(t.m_words.MoveSites({t.Key(4), t.Key(44)}, 1, 2));
         t.Told();
         t.Rename({"网站4", "http://s4.example/", "1", "2"}, "四");
     }},
    // Every row read, the end not yet seen: a new site may take the last one's number.
    {"the last site's number given again", 61, false,
     [](Followed& t) {
         t.Delete({"网站3", "http://s3.example/", "1", "2"});
         t.Add({"新", "http://new/", "1", "1"});
     }},
};

class QuickFindRead : public EngineTest {};

TEST_P(QuickFindRead, ChangesDuringTheReadEndInTheIndexOfAFreshRead) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.what);
        Followed t(GetParam(), 60, QString::fromUtf8(kCopy));
        ASSERT_TRUE(t.m_find.Load());
        t.m_find.SetForegroundRows(c.readFirst - 1);
        t.m_find.SetSliceRows(10);
        t.Load();
        ASSERT_TRUE(t.m_find.IsReading());
        c.change(t);
        ASSERT_TRUE(WaitFor(t.m_find));
        EXPECT_EQ(t.m_ready, 1);
        const QStringList got = See(t.m_find.Index());
        const QStringList fresh = t.Fresh();
        EXPECT_EQ(Differences(got, fresh), QStringList());
        if (!c.clicked) {
            EXPECT_EQ(got, fresh);
        }
        EXPECT_EQ(t.m_messages.Count(), 0);
    }
}

TEST_P(QuickFindRead, EventLoopTurnsWhileTheRowsAreRead) {
    Followed t(GetParam(), 40'000);
    t.m_find.SetForegroundRows(1000);
    t.Load();
    ASSERT_TRUE(t.m_find.IsReading());
    int turns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!t.m_find.IsReading()) return;
        // A click on a site read already and one on the last to be read.
        if (turns++ == 0) {
            t.Click(5);
            t.Click(40'000);
        }
    });
    timer.start(0);
    ASSERT_TRUE(WaitFor(t.m_find));
    EXPECT_GE(turns, 2);
    EXPECT_EQ(t.m_ready, 1);
    const QuickFindIndex& index = t.m_find.Index();
    ASSERT_EQ(index.Count(), 40'000);
    for (const char16_t* address : {u"http://s5.example/", u"http://s40000.example/"}) {
        const auto sites = index.WithAddress(address);
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(index.Clicks(sites.front()), 1) << QString::fromUtf16(address).toStdString();
    }
    EXPECT_EQ(Differences(See(index), t.Fresh()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, QuickFindRead, testing::Values(Place::File, Place::Server),
                         EngineName);

}  // namespace
