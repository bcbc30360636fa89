// The bookmark file in and out at every catalogue size (10,000 to 1,000,000 links): the program's
// import (read, decode, parse, plan, write in one transaction) beside the same rows inserted with
// the SQLite C API in one transaction, and its export beside a raw read of every site.
#include "bench/BookmarkBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFixture.h"
#include "bench/RawSqlite.h"
#include "bookmarks/BookmarkFileWriter.h"
#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "store/AdoDatabase.h"
#include "store/CatalogueFile.h"
#include "store/DataSource.h"
#include "store/PageCache.h"

namespace bench {

// Spreads links over folders by whole-number division. With 100,000 links and 1,000 folders it
// makes 100 channels of ten sections, each section holding 100 links. The totals come out exact
// when folders is a multiple of ten and links a multiple of folders; the inner loops also stop
// once serial reaches links.
BookmarkFileRows GenerateBookmarkFile(int links, int folders) {
    BookmarkFileRows rows;
    bookmarks::BookmarkTree tree;
    const int channels = std::max(1, folders / 10);
    const int perFolder = std::max(1, links / std::max(1, folders));
    // Runs on through the whole tree and is not reset per folder, so no two links share a title or
    // an address.
    int serial = 0;
    for (int c = 0; c < channels; ++c) {
        // The reference is used only until the next channel is appended; it must not be kept
        // beyond that.
        bookmarks::Folder& channel = tree.root.folders.emplace_back();
        channel.title = QStringLiteral("频道 %1").arg(c);
        rows.channels.push_back(channel.title.toStdString());
        for (int s = 0; s < 10 && serial < links; ++s) {
            bookmarks::Folder& section = channel.folders.emplace_back();
            section.title =
                (s % 2 ? QStringLiteral("Section %1") : QStringLiteral("栏目 %1")).arg(s);
            // The row names its channel by index, since no database id exists until the raw insert
            // has run.
            rows.sections.push_back({c, section.title.toStdString()});
            for (int i = 0; i < perFolder && serial < links; ++i, ++serial) {
                bookmarks::Link& link = section.links.emplace_back();
                // Two links in five get the Chinese title: serials 0, 1, 5, 6 and so on.
                link.title = (serial % 5 < 2 ? QStringLiteral("中文网站 %1 & 新闻")
                                             : QStringLiteral("Example site %1 <news>"))
                                 .arg(serial);
                // One arg() call replaces both %1 markers, so link 7 is at site7 with id=7.
                link.url = QStringLiteral("https://site%1.example.com/path/page?id=%1&lang=zh")
                               .arg(serial);
                // The index counts sections over all channels: the fourth section of the third
                // channel is 23, not 3.
                rows.sites.push_back({int(rows.sections.size()) - 1, link.title.toStdString(),
                                      link.url.toStdString()});
            }
        }
    }
    rows.html = bookmarks::WriteBookmarkFile(tree, QStringLiteral("Bookmarks"), 1700000000);
    return rows;
}

namespace {

// A hundred links per folder: 1,000 folders for 100,000 links.
constexpr int kLinksPerFolder = 100;

// The generated file of one size, written once, and an empty catalogue to copy for each
// import.
struct BookmarkSetup {
    QTemporaryDir dir;
    int links = 0;
    BookmarkFileRows rows;
    QString file;
    QString emptyCatalogue;
    bool ready = false;

    explicit BookmarkSetup(int links) : links(links) {
        rows = GenerateBookmarkFile(links, std::max(1, links / kLinksPerFolder));
        file = dir.filePath("bookmarks.html");
        QFile out(file);
        emptyCatalogue = dir.filePath("empty/Database/LinvexDB.mdb");
        // The steps run left to right and stop at the first failure, so ready is true only when
        // the whole file was accepted for writing and the empty catalogue exists.
        ready = out.open(QIODevice::WriteOnly) && out.write(rows.html) == rows.html.size() &&
                CreateCatalogueFile(emptyCatalogue,
                                    ReadTextFile(QStringLiteral(LINVEX_SCHEMA_FILE)), QString());
    }
    // Kept per size for the life of the process, so the import and the raw insert work from the
    // same rows. A setup that failed is kept too and not tried again; callers test ready.
    static BookmarkSetup& Get(int links) {
        static std::map<int, std::unique_ptr<BookmarkSetup>> setups;
        std::unique_ptr<BookmarkSetup>& setup = setups[links];
        if (!setup) setup = std::make_unique<BookmarkSetup>(links);
        return *setup;
    }
};

// A fresh copy of the empty catalogue for one repetition.
QString FreshCatalogue(const BookmarkSetup& setup, int run) {
    const QString path = setup.dir.filePath(QStringLiteral("run%1/Database/LinvexDB.mdb").arg(run));
    // QFile::copy neither makes folders nor overwrites a file, hence the mkpath here and the
    // remove before the copy.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile::copy(setup.emptyCatalogue, path);
    return path;
}

// Only ImportBookmarkFile is timed. Copying the catalogue, registering the data source, opening
// the store and closing it all happen with the timer stopped.
void BM_ImportBookmarks(benchmark::State& state) {
    BookmarkSetup& setup = BookmarkSetup::Get(int(state.range(0)));
    if (!setup.ready) return state.SkipWithError("no bookmark file");
    // Static, so the number goes on rising when the library calls the function again, and neither
    // a path nor a data source name comes up twice in one process.
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = FreshCatalogue(setup, ++run);
        const StoreSettings settings{QStringLiteral("VelqoraBenchImport%1").arg(run),
                                     QStringLiteral("KORVANT"), QString()};
        RegisterDataSource(path, settings);
        auto store = std::make_unique<CAdoDatabase>(settings);
        if (!store->Open()) {
            state.SkipWithError("cannot open the catalogue");
            break;
        }
        state.ResumeTiming();
        const bookmarks::ImportOutcome outcome = bookmarks::ImportBookmarkFile(*store, setup.file);
        state.PauseTiming();
        // Value() is read only after the code says Imported. The count check keeps an import that
        // dropped links from passing as a fast one.
        if (outcome.Code() != bookmarks::ImportStatus::Imported ||
            outcome.Value().newSites != setup.links) {
            state.SkipWithError("the import did not add every link");
            break;
        }
        store.reset();
        // The timer has to be running again when the iteration ends, because the next one begins
        // by pausing it.
        state.ResumeTiming();
    }
}

// Timed from the cache setting to COMMIT; opening and closing the database are left out, as in the
// import.
void BM_RawInsertSites(benchmark::State& state) {
    BookmarkSetup& setup = BookmarkSetup::Get(int(state.range(0)));
    if (!setup.ready) return state.SkipWithError("no bookmark file");
    static int run = 0;
    const BookmarkFileRows& rows = setup.rows;
    for (auto _ : state) {
        state.PauseTiming();
        // The offset keeps these folders apart from the import's in the shared temporary
        // directory: the first run here uses run1000001, the import's first uses run1.
        const QString path = FreshCatalogue(setup, 1'000'000 + ++run);
        sqlite3* db = RawOpen(path.toUtf8().constData());
        state.ResumeTiming();
        // The batch writer's page cache for its one transaction.
        const QByteArray cache =
            "PRAGMA cache_size = -" + QByteArray::number(store::kBatchCacheKiB);
        // From here ok guards each step: after a failure the remaining inserts and the COMMIT are
        // skipped, and the run is reported as failed.
        bool ok = db &&
                  sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Null at the start, because sqlite3_finalize below is reached even when a statement was
        // not prepared, and it accepts null.
        sqlite3_stmt* channel = nullptr;
        sqlite3_stmt* section = nullptr;
        sqlite3_stmt* site = nullptr;
        ok = ok &&
             sqlite3_prepare_v2(db, "INSERT INTO \"一级类\" (\"类名\") VALUES (?1)", -1, &channel,
                                nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db, "INSERT INTO \"二级类\" (\"一级ID\", \"类名\") VALUES (?1, ?2)",
                                -1, &section, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db,
                                "INSERT INTO \"网址大全\" (\"一级ID\", \"二级ID\", \"网站名称\", "
                                "\"网址\", \"点击率\") VALUES (?1, ?2, ?3, ?4, 0)",
                                -1, &site, nullptr) == SQLITE_OK;
        // Bound as SQLITE_STATIC, so SQLite keeps pointers into these strings. Each vector is
        // complete before the loop that binds from it, so no string moves while in use.
        std::vector<std::string> channelIds, sectionIds;
        for (const std::string& name : rows.channels) {
            if (!ok) break;
            sqlite3_bind_text(channel, 1, name.c_str(), int(name.size()), SQLITE_STATIC);
            ok = sqlite3_step(channel) == SQLITE_DONE;
            sqlite3_reset(channel);
            channelIds.push_back(std::to_string(sqlite3_last_insert_rowid(db)));
        }
        // A site row knows only its section, so its channel is found through this table: section
        // 23 gives channel 2, whose id is channelIds[2].
        std::vector<int> sectionChannel;
        for (const auto& [owner, name] : rows.sections) {
            if (!ok) break;
            sqlite3_bind_text(section, 1, channelIds[owner].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(section, 2, name.c_str(), int(name.size()), SQLITE_STATIC);
            ok = sqlite3_step(section) == SQLITE_DONE;
            sqlite3_reset(section);
            sectionIds.push_back(std::to_string(sqlite3_last_insert_rowid(db)));
            sectionChannel.push_back(owner);
        }
        for (const auto& [owner, name, address] : rows.sites) {
            if (!ok) break;
            sqlite3_bind_text(site, 1, channelIds[sectionChannel[owner]].c_str(), -1,
                              SQLITE_STATIC);
            sqlite3_bind_text(site, 2, sectionIds[owner].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(site, 3, name.c_str(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(site, 4, address.c_str(), int(address.size()), SQLITE_STATIC);
            ok = sqlite3_step(site) == SQLITE_DONE;
            sqlite3_reset(site);
        }
        // Must come before sqlite3_close, which refuses to close a connection that still has
        // statements.
        sqlite3_finalize(channel);
        sqlite3_finalize(section);
        sqlite3_finalize(site);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        state.PauseTiming();
        sqlite3_close(db);
        if (!ok) {
            state.SkipWithError("raw insert failed");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_ExportBookmarks(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    if (!cat) return state.SkipWithError("no catalogue of that size");
    QTemporaryDir dir;
    const QString path = dir.filePath("export.html");
    for (auto _ : state) {
        const bookmarks::ExportOutcome outcome = bookmarks::ExportBookmarkFile(*cat->store, path);
        // The export replaces the same file on each iteration, and its site count is checked every
        // time.
        if (!outcome.Ok() || outcome.Value().sites != cat->sites) {
            state.SkipWithError("the export did not write every site");
            break;
        }
    }
}

void BM_RawReadAllSites(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    if (!cat) return state.SkipWithError("no catalogue of that size");
    for (auto _ : state) {
        CStrings values;
        // The values arrive as one flat list, five per site, so 10,000 sites must give 50,000.
        if (!RawRead(cat->raw,
                     "SELECT \"一级ID\", \"二级ID\", \"网站名称\", \"网址\", \"点击率\" FROM "
                     "\"网址大全\"",
                     {}, values) ||
            values.Size() != std::size_t(cat->sites) * 5) {
            state.SkipWithError("raw read failed");
            break;
        }
        benchmark::DoNotOptimize(values.Size());
    }
}

}  // namespace

// One iteration per run, as each needs its own catalogue copy. Real time also counts waiting for
// the disk, which CPU time would miss.
BENCHMARK(BM_ImportBookmarks)
    ->Apply(EverySize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_RawInsertSites)
    ->Apply(EverySize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// Needs no fresh catalogue per pass, so the library chooses the number of iterations.
BENCHMARK(BM_ExportBookmarks)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadAllSites)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
