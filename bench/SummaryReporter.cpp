/*
 * Collects the fastest time of each benchmark while the run goes on, then prints ratios between
 * them against fixed limits. The library hands finished runs to ReportRuns, which files times and
 * errors under the name built by NameOf and passes a thinned list on to the console. PrintSummary
 * belongs after the last run: it looks up the names in kFigures through Seconds, judges each
 * ratio, and ends with the growth table and the failures. A time of 0 stands for "no usable
 * result" throughout, so a partial run still gives a summary.
 */
#include "bench/SummaryReporter.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <cstdio>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"

namespace bench {
namespace {

// One line of the summary. measured and baseline are benchmark names, not times; they are looked
// up when the summary is printed.
struct Figure {
    const char* what;
    const char* measured;
    const char* baseline;
    double limit;  // 0: shown, not bounded
    // When given: the figure is measured/baseline over measured2/baseline2, the growth of a
    // ratio from one size to the next.
    const char* measured2 = nullptr;
    // Goes together with measured2: a non-null measured2 alone marks the figure as a growth, and
    // both names are then looked up.
    const char* baseline2 = nullptr;
};

// Adjacent string literals join, so "BM_StoreSection" M is "BM_StoreSection/1000000", the form
// NameOf builds from a function and its argument. Benchmarks registered without an argument, such
// as BM_StartPage, are named in the table without a suffix.
#define M "/1000000"
#define L "/100000"
#define S "/10000"

// A ratio to its baseline at 1,000,000 sites over the same ratio at 100,000.
#define LINVEX_RATIO_GROWTH(what, measured, baseline) \
    { what, measured M, baseline M, 1.1, measured L, baseline L }

// Figures print in this order. A misspelt name still compiles and merely shows as n/a, so check
// the output after adding a row. Fields are positional and follow Figure's member order. The "1 M
// / 100 k" rows limited to 11.0 compare ten times the sites, which leaves a tenth above linear
// growth; the growth macro's 1.1 grants the same tenth to a ratio.
constexpr Figure kFigures[] = {
    {"one section, store / raw, 10,000 sites", "BM_StoreSection" S, "BM_RawSection" S, 1.3},
    {"one section, store / raw, 100,000 sites", "BM_StoreSection" L, "BM_RawSection" L, 1.3},
    {"one section, store / raw, 1,000,000 sites", "BM_StoreSection" M, "BM_RawSection" M, 1.3},
    {"one section, 100,000 / 10,000 sites", "BM_StoreSection" L, "BM_StoreSection" S, 1.5},
    {"one section, 1,000,000 / 100,000 sites", "BM_StoreSection" M, "BM_StoreSection" L, 1.5},
    LINVEX_RATIO_GROWTH("one section, store / raw, 1 M over 100 k", "BM_StoreSection",
                        "BM_RawSection"),
    {"search, store / raw, 100,000 sites", "BM_StoreSearch" L, "BM_RawSearch" L, 1.3},
    {"search, store / raw, 1,000,000 sites", "BM_StoreSearch" M, "BM_RawSearch" M, 0},
    LINVEX_RATIO_GROWTH("search, store / raw, 1 M over 100 k", "BM_StoreSearch", "BM_RawSearch"),
    {"search, store / table scan and sort, 100,000", "BM_StoreSearch" L, "BM_RawSearchBestPlan" L,
     0},
    {"search, store / table scan and sort, 1,000,000", "BM_StoreSearch" M, "BM_RawSearchBestPlan" M,
     1.2},
    {"search shown in the window / raw search", "BM_FillSiteListSearch" L, "BM_RawSearch" L, 2.0},
    {"category tree, LoadTree / raw read, 100,000", "BM_LoadTree" L, "BM_RawLoadTree" L, 3.0},
    LINVEX_RATIO_GROWTH("category tree, LoadTree / raw, 1 M over 100 k", "BM_LoadTree",
                        "BM_RawLoadTree"),
    {"category tree, LoadTree / two-statement scan", "BM_LoadTree" L, "BM_RawLoadTreeScan" L, 0.0},
    {"open and count, store / raw, 100,000 sites", "BM_OpenAndCount" L, "BM_RawOpenAndCount" L,
     0.0},
    LINVEX_RATIO_GROWTH("open and count, store / raw, 1 M over 100 k", "BM_OpenAndCount",
                        "BM_RawOpenAndCount"),
    {"quick find \"网\" in the window / raw search", "BM_QuickFind/wang" L, "BM_RawSearch" L, 0.1},
    {"quick find \"网站\" in the window / raw search", "BM_QuickFind/wangzhan" L, "BM_RawSearch" L,
     0.1},
    {"quick find \"wz\" in the window / raw search", "BM_QuickFind/wz" L, "BM_RawSearch" L, 0.1},
    {"quick find \"example\" in the window / raw search", "BM_QuickFind/example" L,
     "BM_RawSearch" L, 0.1},
    {"quick find \"网\" matcher / memmem, 100 k", "BM_QuickFindMatch/wang" L, "BM_ScanLimit/wang" L,
     3.0},
    {"quick find \"网站\" matcher / memmem, 100 k", "BM_QuickFindMatch/wangzhan" L,
     "BM_ScanLimit/wangzhan" L, 3.0},
    {"quick find \"example\" matcher / memmem, 100 k", "BM_QuickFindMatch/example" L,
     "BM_ScanLimit/example" L, 3.0},
    {"quick find \"网\" matcher / memmem, 1 M", "BM_QuickFindMatch/wang" M, "BM_ScanLimit/wang" M,
     3.0},
    {"quick find \"网站\" matcher / memmem, 1 M", "BM_QuickFindMatch/wangzhan" M,
     "BM_ScanLimit/wangzhan" M, 3.0},
    {"quick find \"example\" matcher / memmem, 1 M", "BM_QuickFindMatch/example" M,
     "BM_ScanLimit/example" M, 3.0},
    {"quick find \"wz\" matcher / memmem \"网\", 1 M", "BM_QuickFindMatch/wz" M,
     "BM_ScanLimit/wang" M, 0.0},
    {"quick find \"网\" in the window / memmem \"网\", 1 M", "BM_QuickFind/wang" M,
     "BM_ScanLimit/wang" M, 1.0},
    {"quick find \"网站\" in the window / memmem \"网\", 1 M", "BM_QuickFind/wangzhan" M,
     "BM_ScanLimit/wang" M, 1.0},
    {"quick find \"wz\" in the window / memmem \"网\", 1 M", "BM_QuickFind/wz" M,
     "BM_ScanLimit/wang" M, 1.0},
    {"quick find \"example\" in the window / memmem \"网\", 1 M", "BM_QuickFind/example" M,
     "BM_ScanLimit/wang" M, 1.0},
    {"quick find \"网\" in the window, 1 M / 100 k", "BM_QuickFind/wang" M, "BM_QuickFind/wang" L,
     11.0},
    {"quick find \"网站\" in the window, 1 M / 100 k", "BM_QuickFind/wangzhan" M,
     "BM_QuickFind/wangzhan" L, 11.0},
    {"quick find \"wz\" in the window, 1 M / 100 k", "BM_QuickFind/wz" M, "BM_QuickFind/wz" L,
     11.0},
    {"quick find \"example\" in the window, 1 M / 100 k", "BM_QuickFind/example" M,
     "BM_QuickFind/example" L, 11.0},
    {"quick-find index / raw read of its texts, 100 k", "BM_QuickFindIndex" L, "BM_RawSiteTexts" L,
     2.0},
    LINVEX_RATIO_GROWTH("quick-find index / raw, 1 M over 100 k", "BM_QuickFindIndex",
                        "BM_RawSiteTexts"),
    {"quick-find index, 1 M / 100 k", "BM_QuickFindIndex" M, "BM_QuickFindIndex" L, 11.0},
    {"start page / raw rows of its sections", "BM_StartPage", "BM_RawStartPageRows", 3.0},
    {"start page find \"网\" / quick find in the window", "BM_StartPageFind/wang",
     "BM_QuickFind/wang" L, 2.0},
    {"start page find \"wz\" / quick find in the window", "BM_StartPageFind/wz",
     "BM_QuickFind/wz" L, 2.0},
    {"start page find \"example\" / quick find in the window", "BM_StartPageFind/example",
     "BM_QuickFind/example" L, 2.0},
    {"start page click / open and count", "BM_StartPageGo", "BM_OpenAndCount" L, 1.5},
    {"add a site under undo / raw insert, 100,000 sites", "BM_UndoAddSite" L, "BM_RawAddSite" L,
     1.5},
    {"add a site under undo / raw insert, 1,000,000 sites", "BM_UndoAddSite" M, "BM_RawAddSite" M,
     1.5},
    LINVEX_RATIO_GROWTH("add a site under undo / raw insert, 1 M over 100 k", "BM_UndoAddSite",
                        "BM_RawAddSite"),
    {"bookmark import / raw insert, 100,000 links", "BM_ImportBookmarks" L, "BM_RawInsertSites" L,
     3.0},
    {"bookmark import / raw insert, 1,000,000 links", "BM_ImportBookmarks" M, "BM_RawInsertSites" M,
     3.0},
    LINVEX_RATIO_GROWTH("bookmark import / raw insert, 1 M over 100 k", "BM_ImportBookmarks",
                        "BM_RawInsertSites"),
    {"bookmark export / raw read, 100,000 sites", "BM_ExportBookmarks" L, "BM_RawReadAllSites" L,
     2.0},
    LINVEX_RATIO_GROWTH("bookmark export / raw read, 1 M over 100 k", "BM_ExportBookmarks",
                        "BM_RawReadAllSites"),
    {"bookmark export, 1 M / 100 k", "BM_ExportBookmarks" M, "BM_ExportBookmarks" L, 11.0},
};

#undef LINVEX_RATIO_GROWTH
#undef M
#undef L
#undef S

// Uses just the function and argument parts. The library's full name can carry further parts, such
// as a real-time mark or the repetitions, and with those the keys would no longer match the table.
std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    return name;
}

// Takes the first "model name" line and keeps what follows its colon. Where the file or such a
// line is absent, the architecture name stands in.
std::string CpuModel() {
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly)) return QSysInfo::currentCpuArchitecture().toStdString();
    // /proc files report no size: read them whole, not up to their size.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("model name"))
            return line.mid(line.indexOf(':') + 1).trimmed().toStdString();
    return QSysInfo::currentCpuArchitecture().toStdString();
}

}  // namespace

// Times have to be recorded before a run is dropped from the display, because the figures draw on
// repetitions the console does not show.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    // Repetitions of one benchmark are shown as their aggregates alone; the figures use the
    // fastest repetition, since on a shared machine noise only ever adds time.
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const std::string name = NameOf(run);
        // A failed run is displayed but leaves no time behind. Its message is kept by name, and a
        // later failure under the same name replaces it.
        if (run.error_occurred) {
            m_errors[name] = run.error_message;
            shown.push_back(run);
            continue;
        }
        // Aggregates are passed over for timing: they share the benchmark's name, and a standard
        // deviation would easily pass for the fastest repetition.
        if (run.run_type == Run::RT_Iteration) {
            // The adjusted time is per iteration in the benchmark's own unit. Dividing by the
            // units per second makes them comparable: 25 ms / 1000 = 0.025 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto found = m_fastest.find(name);
            if (found == m_fastest.end() || seconds < found->second) m_fastest[name] = seconds;
            // With a single repetition there are no aggregates to stand for it, so that run is
            // shown itself.
            if (run.repetitions > 1) continue;
        }
        shown.push_back(run);
    }
    // The list is empty when the batch held nothing but single repetitions.
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

void SummaryReporter::PrintSizes(std::FILE* out) const {
    // Every benchmark that ran at the three catalogue sizes, with its growth per 10 x.
    std::fprintf(out, "\nBy catalogue size (fastest repetition, ms) and growth per 10 x\n");
    std::fprintf(out, "%-30s %11s %11s %11s %8s %8s\n", "benchmark", "10,000", "100,000",
                 "1,000,000", "x 100k", "x 1M");
    // Names at the largest size drive the table; the two smaller sizes are derived from them.
    const std::string suffix = "/1000000";
    for (const auto& [name, seconds] : m_fastest) {
        // The length test comes first: it keeps the subtraction from wrapping below zero and
        // demands at least one character before the suffix.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // "BM_LoadTree/1000000" gives "BM_LoadTree", to which the other two sizes are appended.
        const std::string base = name.substr(0, name.size() - suffix.size());
        const double small = Seconds(base + "/10000");
        const double large = Seconds(base + "/100000");
        // Leaves out a benchmark lacking one of the sizes and keeps the divisions below from
        // meeting a zero.
        if (small <= 0 || large <= 0 || seconds <= 0) continue;
        // Seconds become milliseconds, and each growth is a size over the one before: 2, 20 and
        // 220 ms print as 10.00 and 11.00.
        std::fprintf(out, "%-30s %11.3f %11.3f %11.3f %8.2f %8.2f\n", base.c_str(), small * 1e3,
                     large * 1e3, seconds * 1e3, large / small, seconds / large);
    }
}

double SummaryReporter::Seconds(const std::string& name) const {
    // An error outweighs any recorded time, so one failed repetition takes the whole benchmark out
    // of the figures.
    if (m_errors.count(name)) return 0;
    if (const auto found = m_fastest.find(name); found != m_fastest.end()) return found->second;
    return 0;
}

void SummaryReporter::PrintSummary(const Fixture& fixture) const {
    std::FILE* out = stdout;
    std::fprintf(out, "\nFigures (fastest repetition of each in this run, wall time)\n");
    std::fprintf(out, "machine: %d CPUs, %s\n", QThread::idealThreadCount(), CpuModel().c_str());
    for (int sites : {kSmall, kLarge, kHuge}) {
        // Despite its name, the pointer holds each of the three sizes in turn. A size without a
        // catalogue gets no line.
        const Catalogue* large = const_cast<Fixture&>(fixture).At(sites);
        if (!large) continue;
        // The share is of all sites: 2,500 hits among 10,000 names print as 25.0%. An empty
        // catalogue divides by 1 and shows 0.0%.
        std::fprintf(out,
                     "catalogue: %d sites, %d channels x %d sections; the measured section "
                     "holds %d sites; \"%s\" is in %d names (%.1f%%)\n",
                     large->sites, ShapeFor(large->sites).channels, kSectionsPerChannel,
                     large->sectionRows, kSearchText, large->searchRows,
                     100.0 * large->searchRows / (large->sites ? large->sites : 1));
    }
    std::fprintf(out, "%-44s %12s %12s %7s %7s\n", "figure", "measured", "baseline", "ratio",
                 "limit");
    int missed = 0;
    for (const Figure& figure : kFigures) {
        const double measured = Seconds(figure.measured);
        const double baseline = Seconds(figure.baseline);
        const bool growth = figure.measured2 != nullptr;
        // A plain figure uses 1 for both second times. They then pass the check for missing
        // results and leave the ratio unchanged.
        const double measured2 = growth ? Seconds(figure.measured2) : 1;
        const double baseline2 = growth ? Seconds(figure.baseline2) : 1;
        const auto ms = [](double s) { return s * 1e3; };
        // One missing time is enough to make a figure n/a. It does not count as missed, so a
        // filtered run can still end with the good verdict.
        if (measured <= 0 || baseline <= 0 || measured2 <= 0 || baseline2 <= 0) {
            std::fprintf(out, "%-44s %12s %12s %7s %7s  n/a (not run or failed)\n", figure.what,
                         "-", "-", "-", "-");
            continue;
        }
        // A growth shows the two ratios in place of the times.
        const double ratio = (measured / baseline) / (measured2 / baseline2);
        // Example: 32 ms over 20 ms is 1.600 x at the larger size, 3 ms over 2 ms is 1.500 x at
        // the smaller. Their quotient 1.07 keeps within 1.1; with 36 ms it would be 1.20 and
        // missed.
        if (growth) {
            char limit[16] = "-";
            if (figure.limit > 0) std::snprintf(limit, sizeof limit, "%.1f", figure.limit);
            // A figure without a limit counts as ok so that it never adds to the misses; its
            // verdict column stays blank.
            const bool ok = figure.limit <= 0 || ratio <= figure.limit;
            if (!ok) ++missed;
            std::fprintf(out, "%-44s %9.3f x  %9.3f x  %7.2f %7s%s\n", figure.what,
                         measured / baseline, measured2 / baseline2, ratio, limit,
                         figure.limit <= 0 ? ""
                         : ok              ? "  ok"
                                           : "  MISSED");
            continue;
        }
        char limit[16] = "-";
        if (figure.limit > 0) std::snprintf(limit, sizeof limit, "%.1f", figure.limit);
        // A ratio equal to the limit still passes. For a plain figure it is simply measured over
        // baseline: 25 ms against 20 ms gives 1.25, within a limit of 1.3.
        const char* verdict = figure.limit <= 0 ? "" : ratio <= figure.limit ? "  ok" : "  MISSED";
        if (figure.limit > 0 && ratio > figure.limit) ++missed;
        std::fprintf(out, "%-44s %9.3f ms %9.3f ms %7.2f %7s%s\n", figure.what, ms(measured),
                     ms(baseline), ratio, limit, verdict);
    }
    PrintSizes(out);
    // Lists each failure with its message, including benchmarks that no figure uses.
    for (const auto& [name, why] : m_errors)
        std::fprintf(out, "failed: %s: %s\n", name.c_str(), why.c_str());
    // The outcome is printed text alone; nothing is returned for a caller to act on.
    std::fprintf(out, "%s\n", missed ? "some figures were missed" : "every figure that ran holds");
    std::fprintf(out, "peak memory of the program on this catalogue: bash bench/memory.sh\n");
}

}  // namespace bench
