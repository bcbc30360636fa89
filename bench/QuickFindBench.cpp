// The quick find over the large catalogue: building its index beside a raw read of every
// name and address, and one keystroke's update of the list in the real window beside the
// search page's raw LIKE search (BM_RawSearch).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QString>
#include <QThread>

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

constexpr int kLarge = 100'000;

const char kRawSiteTextsSql[] = "SELECT \"网站名称\", \"网址\" FROM \"网址大全\"";

void BM_RawSiteTexts(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(kLarge);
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
    if (values != 2u * kLarge) state.SkipWithError("not every site was read");
}

// The index made from the catalogue: every site read through the store, names and
// addresses folded, the readings of every character looked up.
void BM_QuickFindIndex(benchmark::State& state) {
    Catalogue* cat = Fixture::Get().At(kLarge);
    if (!cat) {
        state.SkipWithError("no catalogue of that size");
        return;
    }
    qsizetype sites = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        CQuickFindCatalogue catalogue(cat->store.get());
        catalogue.Load();
        sites = catalogue.Index().Count();
        bytes = catalogue.Index().MemoryBytes();
        benchmark::DoNotOptimize(sites);
    }
    state.counters["sites"] = double(sites);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    if (sites != kLarge) state.SkipWithError("the index does not hold every site");
}

// One keystroke in the real window: the index query, the list model's reset, the list's
// item layout and the paint of its visible part, then whatever that posted.
void BM_QuickFind(benchmark::State& state, const char* typed) {
    Catalogue* cat = Fixture::Get().At(kLarge);
    CMainFrame* frame = cat ? Fixture::Get().Frame() : nullptr;
    CLinvexView* view = frame ? frame->GetActiveView() : nullptr;
    // The index is made in the background once the window is up; its delivery is an event.
    QElapsedTimer waited;
    waited.start();
    while (view && view->QuickFindIndex() && waited.elapsed() < 30'000 &&
           (view->QuickFindIndex()->IsBuilding() || !view->QuickFindIndex()->IsLoaded())) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    if (!view || !view->m_list || !view->QuickFindIndex() ||
        view->QuickFindIndex()->Index().Count() != kLarge) {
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

BENCHMARK(BM_RawSiteTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickFindIndex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickFind, wang, "网")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickFind, wangzhan, "网站")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickFind, wz, "wz")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickFind, example, "example")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
