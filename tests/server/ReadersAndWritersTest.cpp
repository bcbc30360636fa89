// Sixteen programs reading a section while four add and delete sites in it: no read fails
// and no list shows half a change, on either engine.
#include <QThread>
#include <atomic>
#include <thread>

#include "store/Catalogue.h"
#include "store/CatalogueBatch.h"
#include "store/StoreReporter.h"
#include "tests/server/EngineFixture.h"

namespace {

// Three sites that no writer touches. They are the 3 the readers subtract from a list's length
// before they judge it.
const char kCatalogue[] = R"(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '门户');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '综合', '1');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', '甲', 'http://a/', 3), ('1', '1', '乙', 'http://b/', 2), ('1', '1', '丙', 'http://c/', 1);
)";

constexpr int kReaders = 16;
constexpr int kWriters = 4;
constexpr int kRounds = 15;
// A writer adds or deletes its five sites in one commit, so four writers can leave lists of 3, 8,
// 13, 18 or 23 sites and no other length.
constexpr int kSitesPerChange = 5;

class ReadersAndWriters : public EngineTest {};

}  // namespace

TEST_P(ReadersAndWriters, ReadersSeeWholeChangesAndNoFailure) {
    EngineCatalogue catalogue(GetParam(), kCatalogue);
    std::atomic<int> failures{0};
    // A report counts as a failure beside any false result, so one fault may count twice; the test
    // asks only for zero.
    SetStoreReporter([&](const QString&, const QString&) { ++failures; });
    std::atomic<int> writersLeft{kWriters};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            // Each thread opens a store of its own and shares only the catalogue and the atomic
            // counters.
            auto store = catalogue.OpenStore();
            for (int round = 0; round < kRounds; ++round) {
                QList<qint64> ids;
                {
                    // The inner block ends this batch before the delete batch begins on the same
                    // store.
                    CatalogueBatch batch(*store);
                    for (int i = 0; i < kSitesPerChange; ++i)
                        ids.append(batch.AddSite(1, 1, QStringLiteral("写%1-%2").arg(w).arg(i),
                                                 QStringLiteral("http://w%1/%2").arg(w).arg(i)));
                    if (!batch.Commit()) ++failures;
                }
                CatalogueBatch batch(*store);
                batch.DeleteSites(ids);
                if (!batch.Commit()) ++failures;
            }
            --writersLeft;
        });
    }
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            auto store = catalogue.OpenStore();
            Catalogue words(store.get());
            // The body runs before the test of writersLeft, so a reader that starts late still
            // reads once; the final check on reads rests on this.
            do {
                QList<Catalogue::Site> sites;
                if (!words.ReadSites(Catalogue::SectionSites(1, 1), sites)) ++failures;
                // A list of 13 gives 10 % 5 = 0 and is whole; one of 10 gives 7 % 5 = 2 and is
                // torn. An empty list gives -3, so it counts as torn too.
                const bool whole = (sites.size() - 3) % kSitesPerChange == 0 &&
                                   std::all_of(sites.begin(), sites.end(), [](const auto& s) {
                                       return !s.name.isEmpty() && !s.address.isEmpty();
                                   });
                if (!whole) ++torn;
                ++reads;
            } while (writersLeft > 0);
        });
    }
    // The reporter holds a reference to failures, and the counters are final only once every
    // thread has ended.
    for (std::thread& thread : threads) thread.join();
    SetStoreReporter(nullptr);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GE(reads, kReaders);
    EXPECT_EQ(catalogue.Scalar(R"(SELECT count(*) FROM "网址大全")"), "3");
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ReadersAndWriters,
                         testing::Values(Place::File, Place::Server), EngineName);
