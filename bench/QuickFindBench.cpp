// The quick find over the large catalogue: building its index beside a raw read of every
// name and address, one keystroke's update of the list in the real window beside the
// search page's raw LIKE search (BM_RawSearch), and the index's matcher alone beside one
// memmem pass over every name and address (BM_ScanLimit), the most a search by text could
// hope for.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QString>
#include <QThread>
#include <cstring>
#include <string>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"
#include "bench/RawSqlite.h"
#include "find/QuickFindCatalogue.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/SiteListModel.h"
#include "store/AdoDatabase.h"

namespace bench {
namespace {

const char kRawSiteTextsSql[] = "SELECT \"网站名称\", \"网址\" FROM \"网址大全\"";

void BM_RawSiteTexts(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    std::size_t values = 0;
    for (auto _ : state) {
        CStrings rows;
        if (!RawRead(cat->raw, kRawSiteTextsSql, {}, rows)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        values = rows.Size();
        benchmark::DoNotOptimize(rows.Size());
    }
    state.counters["rows"] = double(values / 2);
    if (values != 2u * std::size_t(cat->sites)) state.SkipWithError("not every site was read");
}

// The index made from the catalogue: every site read through the store, names and
// addresses folded, the readings of every character looked up.
void BM_QuickFindIndex(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    qsizetype sites = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QuickFindCatalogue catalogue(cat->store.get());
        catalogue.Load();
        sites = catalogue.Index().Count();
        bytes = catalogue.Index().MemoryBytes();
        benchmark::DoNotOptimize(sites);
    }
    state.counters["sites"] = double(sites);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    if (sites != cat->sites) state.SkipWithError("the index does not hold every site");
}

// Every name and then every address of the catalogue in UTF-8, as the file holds them, each
// followed by a NUL.
bool SiteTexts(Catalogue* cat, std::string& texts, int& sites) {
    CStrings rows;
    if (!RawRead(cat->raw, kRawSiteTextsSql, {}, rows)) return false;
    sites = int(rows.Size() / 2);
    texts.clear();
    for (std::size_t column : {0, 1})
        for (std::size_t i = column; i < rows.Size(); i += 2) {
            texts += rows.At(i);
            texts += '\0';
        }
    return true;
}

// The physical reference of a search by text: memmem over every name and address, going on
// after each hit.
void BM_ScanLimit(benchmark::State& state, const char* typed) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    std::string texts;
    int sites = 0;
    if (!cat || !SiteTexts(cat, texts, sites)) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    const std::size_t length = std::strlen(typed);
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        const char* const end = texts.data() + texts.size();
        for (const char* p = texts.data();; p += length) {
            p = static_cast<const char*>(memmem(p, std::size_t(end - p), typed, length));
            if (!p) break;
            ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
    state.counters["MB"] = double(texts.size()) / (1024.0 * 1024.0);
}

// The quick find's matcher alone, no window: the index made once, then one query.
void BM_QuickFindMatch(benchmark::State& state, const char* typed) {
    const int size = int(state.range(0));
    Catalogue* cat = Fixture::Get().At(size);
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    QuickFindCatalogue catalogue(cat->store.get());
    if (!catalogue.Load() || catalogue.Index().Count() != size) {
        state.SkipWithError("the index does not hold every site");
        return;
    }
    const QString text = QString::fromUtf8(typed);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = catalogue.Index().Find(text).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    if (text == QString::fromUtf8(kSearchText) && rows != std::size_t(cat->searchRows))
        state.SkipWithError("the matcher did not find every site with the text");
}

// One keystroke in the real window: the index query, the list model's reset, the list's
// item layout and the paint of its visible part, then whatever that posted.
void BM_QuickFind(benchmark::State& state, const char* typed) {
    Catalogue* cat = Fixture::Get().At(int(state.range(0)));
    CMainFrame* frame = cat ? Fixture::Get().Frame(cat->sites) : nullptr;
    CLinvexView* view = frame ? frame->GetActiveView() : nullptr;
    // The index is made in the background once the window is up; its delivery is an event.
    QElapsedTimer waited;
    waited.start();
    while (view && view->FindIndex() && waited.elapsed() < 30'000 &&
           (view->FindIndex()->IsBuilding() || !view->FindIndex()->IsLoaded())) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    if (!view || !view->m_list || !view->FindIndex() ||
        view->FindIndex()->Index().Count() != cat->sites) {
        state.SkipWithError("the main window has no site list or no index of every site");
        return;
    }
    const QString text = QString::fromUtf8(typed);
    QListView* list = view->m_list;
    for (auto _ : state) {
        view->QuickFind(text);
        list->doItemsLayout();
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(view->m_siteModel->Count());
    const bool expected =
        text != QString::fromUtf8(kSearchText) || view->m_siteModel->Count() == cat->searchRows;
    // Back to what the window showed.
    view->QuickFind(QString());
    QCoreApplication::processEvents();
    if (!expected) state.SkipWithError("the find did not show every site with the text");
}

}  // namespace

BENCHMARK(BM_RawSiteTexts)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickFindIndex)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
#define LINVEX_TEXT_BENCHMARK(function, name, text) \
    BENCHMARK_CAPTURE(function, name, text)         \
        ->Apply(EverySize)                          \
        ->Unit(benchmark::kMillisecond)             \
        ->UseRealTime()
LINVEX_TEXT_BENCHMARK(BM_QuickFind, wang, "网");
LINVEX_TEXT_BENCHMARK(BM_QuickFind, wangzhan, "网站");
LINVEX_TEXT_BENCHMARK(BM_QuickFind, wz, "wz");
LINVEX_TEXT_BENCHMARK(BM_QuickFind, example, "example");
LINVEX_TEXT_BENCHMARK(BM_ScanLimit, wang, "网");
LINVEX_TEXT_BENCHMARK(BM_ScanLimit, wangzhan, "网站");
LINVEX_TEXT_BENCHMARK(BM_ScanLimit, example, "example");
LINVEX_TEXT_BENCHMARK(BM_QuickFindMatch, wang, "网");
LINVEX_TEXT_BENCHMARK(BM_QuickFindMatch, wangzhan, "网站");
LINVEX_TEXT_BENCHMARK(BM_QuickFindMatch, wz, "wz");
LINVEX_TEXT_BENCHMARK(BM_QuickFindMatch, example, "example");

}  // namespace bench
