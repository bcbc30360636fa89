// The cost of the window's undo history on a write: one site added through the store with the
// history watching, beside the same INSERT with the SQLite C API in a transaction of its own,
// at 100,000 and 1,000,000 sites. The history catches the rows the write touches, so the
// ratio stays the same whatever the catalogue holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include "bench/BenchFixture.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "undo/UndoHistory.h"

namespace bench {
namespace {

Catalogue* CatalogueOrSkip(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    if (!cat || !cat->store || !cat->raw) state.SkipWithError("no catalogue of that size");
    return cat;
}

// The site each iteration adds goes again, untimed, so that every benchmark sees the
// catalogue it was made with.
bool RemoveSite(sqlite3* raw, sqlite3_int64 rowId) {
    sqlite3_stmt* stmt = nullptr;
    bool done = sqlite3_prepare_v2(raw, "DELETE FROM \"网址大全\" WHERE rowid = ?", -1, &stmt,
                                   nullptr) == SQLITE_OK &&
                sqlite3_bind_int64(stmt, 1, rowId) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return done;
}

void BM_RawAddSite(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state);
    if (!cat) return;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        bool done =
            sqlite3_exec(cat->raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(cat->raw,
                               "INSERT INTO \"网址大全\" (\"一级ID\", \"二级ID\", "
                               "\"网站名称\", \"网址\", \"点击率\") VALUES (?, ?, ?, ?, 0)",
                               -1, &stmt, nullptr) == SQLITE_OK;
        done =
            done &&
            sqlite3_bind_text(stmt, 1, cat->channelIdText.constData(), -1, SQLITE_STATIC) ==
                SQLITE_OK &&
            sqlite3_bind_text(stmt, 2, cat->sectionIdText.constData(), -1, SQLITE_STATIC) ==
                SQLITE_OK &&
            sqlite3_bind_text(stmt, 3, "撤销测量", -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_text(stmt, 4, "https://undo.example/", -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        done = done && sqlite3_exec(cat->raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        const sqlite3_int64 rowId = sqlite3_last_insert_rowid(cat->raw);
        state.PauseTiming();
        if (!done || !RemoveSite(cat->raw, rowId)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            break;
        }
        state.ResumeTiming();
    }
}

void BM_UndoAddSite(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state);
    if (!cat) return;
    undo::UndoHistory history(*cat->store);
    ::Catalogue words(cat->store.get());
    for (auto _ : state) {
        qint64 id = 0;
        const bool added = words.AddSite(cat->channelId, cat->sectionId, QStringLiteral("撤销测量"),
                                         QStringLiteral("https://undo.example/"), id);
        state.PauseTiming();
        if (!added || !history.CanUndo() || !RemoveSite(cat->raw, id)) {
            state.SkipWithError("the site was not added, or the history missed it");
            break;
        }
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RawAddSite)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UndoAddSite)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace bench
