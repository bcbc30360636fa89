// Every benchmark beside its baseline: the same rows read with the SQLite C API alone.
// Each one checks its result against a raw count before it reports a time, and fails when
// a message box appeared while it ran.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QListView>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <string>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"
#include "bench/RawSqlite.h"
#include "shell/LinvexView.h"
#include "shell/MainFrame.h"
#include "sites/LinkLine.h"
#include "sites/SiteListModel.h"
#include "store/AdoDatabase.h"
#include "store/Catalogue.h"
#include "tree/CategoryTreeCtrl.h"
#include "tree/CategoryTreeDlg.h"

namespace bench {
namespace {

const char kRawChannelsSql[] = "SELECT \"ID\", \"类名\" FROM \"一级类\"";
const char kRawSectionsSql[] = "SELECT \"ID\", \"类名\", \"一级ID\" FROM \"二级类\"";

QStringList SiteFields() {
    return {QStringLiteral("网站名称"), QStringLiteral("网址"), QStringLiteral("一级ID"),
            QStringLiteral("二级ID")};
}

QByteArray SearchPattern() { return QByteArray("%") + kSearchText + "%"; }

// Fails the benchmark when a message box was shown while it ran.
class MessageWatch {
public:
    MessageWatch() : m_before(Fixture::Get().Messages()) {}
    bool Quiet(benchmark::State& state) const {
        if (Fixture::Get().Messages() == m_before) return true;
        state.SkipWithError("a message box was shown (see stderr)");
        return false;
    }

private:
    int m_before;
};

Catalogue* CatalogueOrSkip(benchmark::State& state, int sites) {
    Catalogue* catalogue = Fixture::Get().At(sites);
    if (!catalogue) state.SkipWithError("no catalogue of that size");
    return catalogue;
}

bool CheckRows(benchmark::State& state, long long values, int columns, int expected) {
    state.counters["rows"] = double(values / columns);
    if (values == static_cast<long long>(expected) * columns) return true;
    const std::string why =
        "read " + std::to_string(values / columns) + " rows, expected " + std::to_string(expected);
    state.SkipWithError(why.c_str());
    return false;
}

// --- one section, most-clicked first --------------------------------------------------

void BM_RawSection(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const QByteArray sql = RawSiteSelect(::Catalogue::SectionSites(cat->channelId, cat->sectionId));
    long long values = 0;
    for (auto _ : state) {
        CStrings rows;
        if (!RawRead(cat->raw, sql.constData(),
                     {cat->channelIdText.constData(), cat->sectionIdText.constData()}, rows)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        values = static_cast<long long>(rows.Size());
        benchmark::DoNotOptimize(rows.Size());
    }
    CheckRows(state, values, 4, cat->sectionRows);
}

void BM_StoreSection(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const MessageWatch watch;
    long long values = 0;
    for (auto _ : state) {
        QStringList rows;
        cat->store->GetRecords(::Catalogue::SectionSites(cat->channelId, cat->sectionId),
                               SiteFields(), rows);
        values = rows.size();
        benchmark::DoNotOptimize(rows.constData());
    }
    if (watch.Quiet(state)) CheckRows(state, values, 4, cat->sectionRows);
}

// --- contains-search by name ---------------------------------

// The search's rows read raw by the statement of the table hint.
void RawSearch(benchmark::State& state, const char* tableHint) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const QByteArray pattern = SearchPattern();
    const QByteArray sql =
        RawSiteSelect(SearchByNameQuery(QString::fromUtf8(kSearchText)), tableHint);
    long long values = 0;
    for (auto _ : state) {
        CStrings rows;
        if (!RawRead(cat->raw, sql.constData(), {pattern.constData()}, rows)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        values = static_cast<long long>(rows.Size());
        benchmark::DoNotOptimize(rows.Size());
    }
    CheckRows(state, values, 4, cat->searchRows);
}

void BM_RawSearch(benchmark::State& state) { RawSearch(state, ""); }

// For reference: the same rows by the best plan for a search that matches many sites, a scan
// of the table and a sort of what matched, where SQLite walks the click-count index instead.
void BM_RawSearchBestPlan(benchmark::State& state) { RawSearch(state, " NOT INDEXED"); }

void BM_StoreSearch(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const MessageWatch watch;
    const QString text = QString::fromUtf8(kSearchText);
    long long values = 0;
    for (auto _ : state) {
        QStringList rows;
        cat->store->GetRecords(SearchByNameQuery(text), SiteFields(), rows);
        values = rows.size();
        benchmark::DoNotOptimize(rows.constData());
    }
    if (watch.Quiet(state)) CheckRows(state, values, 4, cat->searchRows);
}

// The search shown in the program's own window: the fill (store read, arrays, one model
// reset), then the list's item layout and the paint of its visible part into the window's
// backing store, then whatever else the fill posted (the link line's repaint).
void BM_FillSiteListSearch(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    CMainFrame* frame = Fixture::Get().Frame(cat->sites);
    CLinvexView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !view->m_list || !view->m_siteModel) {
        state.SkipWithError("the main window has no site list");
        return;
    }
    const MessageWatch watch;
    const QString text = QString::fromUtf8(kSearchText);
    QListView* list = view->m_list;
    for (auto _ : state) {
        view->FillSiteList(SearchByNameQuery(text));
        list->doItemsLayout();
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    const bool quiet = watch.Quiet(state);
    const int rows = view->m_siteModel->Count();
    const bool inStep = view->m_arrAddress.size() == rows;
    // Back to the section the window shows at start.
    view->FillSiteList(::Catalogue::SectionSites(cat->channelId, cat->sectionId));
    QCoreApplication::processEvents();
    if (!quiet || !CheckRows(state, rows, 1, cat->searchRows)) return;
    if (!inStep) state.SkipWithError("the address array is out of step with the rows");
}

// --- the category tree: one channel per 1,000 sites, 10 sections each
// ------------------------------------

// The two tables read as the tree reads them: the channels, then each channel's sections,
// one statement each (the tree makes one store call per channel).
void BM_RawLoadTree(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const CatalogueShape shape = ShapeFor(cat->sites);
    long long channelValues = 0;
    long long sectionValues = 0;
    for (auto _ : state) {
        CStrings channels;
        CStrings sections;
        if (!RawLoadTree(cat->raw, channels, sections)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        channelValues = static_cast<long long>(channels.Size());
        sectionValues = static_cast<long long>(sections.Size());
        benchmark::DoNotOptimize(sections.Size());
    }
    state.counters["channels"] = double(channelValues / 2);
    state.counters["sections"] = double(sectionValues / 2);
    if (channelValues != 2LL * shape.channels || sectionValues != 2LL * shape.sections)
        state.SkipWithError("the two tables do not hold every channel and section");
}

// For reference: the two tables in two statements, all sections at once, as no reading that
// keeps to one store call per channel can do.
void BM_RawLoadTreeScan(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const CatalogueShape shape = ShapeFor(cat->sites);
    long long channelValues = 0;
    long long sectionValues = 0;
    for (auto _ : state) {
        CStrings channels;
        CStrings sections;
        if (!RawRead(cat->raw, kRawChannelsSql, {}, channels) ||
            !RawRead(cat->raw, kRawSectionsSql, {}, sections)) {
            state.SkipWithError(sqlite3_errmsg(cat->raw));
            return;
        }
        channelValues = static_cast<long long>(channels.Size());
        sectionValues = static_cast<long long>(sections.Size());
        benchmark::DoNotOptimize(sections.Size());
    }
    state.counters["channels"] = double(channelValues / 2);
    state.counters["sections"] = double(sectionValues / 3);
    if (channelValues != 2LL * shape.channels || sectionValues != 3LL * shape.sections)
        state.SkipWithError("the two tables do not hold every channel and section");
}

// LoadTree on a fresh page each time (made and taken down outside the timing). The page
// stands alone, as the view creates it: hidden, with no frame around it, so the fill of
// the first section that LoadTree asks the frame's view for is not part of this figure.
void BM_LoadTree(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const CatalogueShape shape = ShapeFor(cat->sites);
    const MessageWatch watch;
    QWidget host;
    int channels = 0;
    int sections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<CCategoryTreeDlg>();
        page->Create(&host);
        page->m_pStore = cat->store.get();
        state.ResumeTiming();

        page->LoadTree();

        state.PauseTiming();
        QTreeWidget* tree = page->m_tree;
        channels = tree ? tree->topLevelItemCount() : 0;
        sections = 0;
        for (int i = 0; i < channels; ++i) sections += tree->topLevelItem(i)->childCount();
        page.reset();
        state.ResumeTiming();
    }
    if (!watch.Quiet(state)) return;
    state.counters["channels"] = channels;
    state.counters["sections"] = sections;
    if (channels != shape.channels || sections != shape.sections)
        state.SkipWithError("the tree does not hold every channel and section");
}

// --- opening a site: count, read and write of its click count -------------------------

// A site of the first section with a web address, which no other site shares.
QString CountedAddress() {
    for (int serial = 0;; ++serial) {
        const QString address = SiteAddress(serial);
        if (address.startsWith(QLatin1String("http"))) return address;
    }
}

int RawClicks(sqlite3* db, const QByteArray& address) {
    sqlite3_stmt* stmt = nullptr;
    int clicks = -1;
    if (sqlite3_prepare_v2(db, "SELECT \"点击率\" FROM \"网址大全\" WHERE \"网址\" = ?", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, address.constData(), -1, SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        clicks = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return clicks;
}

bool CheckCounted(benchmark::State& state, int before, int after) {
    if (after - before == int(state.iterations())) return true;
    state.SkipWithError("the click count did not grow by one per opening");
    return false;
}

void BM_RawOpenAndCount(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const QByteArray address = CountedAddress().toUtf8();
    const int before = RawClicks(cat->raw, address);
    for (auto _ : state) {
        bool counted = false;
        if (!RawOpenAndCount(cat->raw, address.constData(), &counted) || !counted) {
            state.SkipWithError("the raw count failed");
            return;
        }
    }
    CheckCounted(state, before, RawClicks(cat->raw, address));
}

void BM_OpenAndCount(benchmark::State& state) {
    Catalogue* cat = CatalogueOrSkip(state, int(state.range(0)));
    if (!cat) return;
    const QString address = CountedAddress();
    const int before = RawClicks(cat->raw, address.toUtf8());
    const int launchesBefore = Fixture::Get().Launches();
    const MessageWatch watch;
    for (auto _ : state) OpenLinkedSite(nullptr, cat->store.get(), address);
    if (!watch.Quiet(state)) return;
    if (!CheckCounted(state, before, RawClicks(cat->raw, address.toUtf8()))) return;
    if (Fixture::Get().Launches() - launchesBefore != int(state.iterations()))
        state.SkipWithError("the browser was not started once per opening");
}

}  // namespace

// Run in this order; the two that write come last, so that the reads before them see the
// catalogue as generated.
BENCHMARK(BM_RawSection)->Apply(EverySize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StoreSection)->Apply(EverySize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawSearch)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSearchBestPlan)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreSearch)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillSiteListSearch)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawLoadTree)->Apply(EverySize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawLoadTreeScan)->Apply(EverySize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadTree)->Apply(EverySize)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawOpenAndCount)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndCount)->Apply(EverySize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench
