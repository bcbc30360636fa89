#include "bench/SummaryReporter.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <cstdio>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"

namespace bench {
namespace {

struct Figure {
    const char* what;
    const char* measured;
    const char* baseline;
    double limit;  // 0: shown, not bounded
};

constexpr Figure kFigures[] = {
    {"one section, store / raw, 10,000 sites", "BM_StoreSection/10000", "BM_RawSection/10000", 1.3},
    {"one section, store / raw, 100,000 sites", "BM_StoreSection/100000", "BM_RawSection/100000",
     1.3},
    {"one section, 100,000 / 10,000 sites", "BM_StoreSection/100000", "BM_StoreSection/10000", 1.5},
    {"search, store / raw", "BM_StoreSearch", "BM_RawSearch", 1.3},
    {"search, store / raw by table scan and sort", "BM_StoreSearch", "BM_RawSearchBestPlan", 0},
    {"search shown in the window / raw search", "BM_FillSiteListSearch", "BM_RawSearch", 2.0},
    {"category tree, LoadTree / raw read", "BM_LoadTree", "BM_RawLoadTree", 3.0},
    {"category tree, LoadTree / two-statement scan", "BM_LoadTree", "BM_RawLoadTreeScan", 0.0},
    {"open and count, store / raw", "BM_OpenAndCount", "BM_RawOpenAndCount", 0.0},
    {"quick find \"网\" in the window / raw search", "BM_QuickFind/wang", "BM_RawSearch", 0.1},
    {"quick find \"网站\" in the window / raw search", "BM_QuickFind/wangzhan", "BM_RawSearch",
     0.1},
    {"quick find \"wz\" in the window / raw search", "BM_QuickFind/wz", "BM_RawSearch", 0.1},
    {"quick find \"example\" in the window / raw search", "BM_QuickFind/example", "BM_RawSearch",
     0.1},
    {"quick find \"网\" matcher / memmem scan", "BM_QuickFindMatch/wang/100000",
     "BM_ScanLimit/wang/100000", 3.0},
    {"quick find \"网站\" matcher / memmem scan", "BM_QuickFindMatch/wangzhan/100000",
     "BM_ScanLimit/wangzhan/100000", 3.0},
    {"quick find \"example\" matcher / memmem scan", "BM_QuickFindMatch/example/100000",
     "BM_ScanLimit/example/100000", 3.0},
    {"quick find \"wz\" matcher / memmem scan \"网\"", "BM_QuickFindMatch/wz/100000",
     "BM_ScanLimit/wang/100000", 0.0},
    {"quick find \"网\" in the window / memmem scan", "BM_QuickFind/wang",
     "BM_ScanLimit/wang/100000", 0.0},
    {"quick find \"网站\" in the window / memmem scan", "BM_QuickFind/wangzhan",
     "BM_ScanLimit/wangzhan/100000", 0.0},
    {"quick find \"wz\" in the window / memmem scan \"网\"", "BM_QuickFind/wz",
     "BM_ScanLimit/wang/100000", 0.0},
    {"quick find \"example\" in the window / memmem scan", "BM_QuickFind/example",
     "BM_ScanLimit/example/100000", 0.0},
    {"quick-find index / raw read of names and addresses", "BM_QuickFindIndex", "BM_RawSiteTexts",
     2.0},
    {"start page / raw rows of its sections", "BM_StartPage", "BM_RawStartPageRows", 3.0},
    {"start page find \"网\" / quick find in the window", "BM_StartPageFind/wang",
     "BM_QuickFind/wang", 2.0},
    {"start page find \"wz\" / quick find in the window", "BM_StartPageFind/wz", "BM_QuickFind/wz",
     2.0},
    {"start page find \"example\" / quick find in the window", "BM_StartPageFind/example",
     "BM_QuickFind/example", 2.0},
    {"start page click / open and count", "BM_StartPageGo", "BM_OpenAndCount", 1.5},
    {"add a site under undo / raw insert, 100,000 sites", "BM_UndoAddSite/100000",
     "BM_RawAddSite/100000", 1.5},
    {"add a site under undo / raw insert, 1,000,000 sites", "BM_UndoAddSite/1000000",
     "BM_RawAddSite/1000000", 1.5},
    {"bookmark import / raw insert, 100,000 links", "BM_ImportBookmarks/100000",
     "BM_RawInsertSites/100000", 3.0},
    {"bookmark export / raw read, 100,000 sites", "BM_ExportBookmarks/100000",
     "BM_RawReadAllSites/100000", 2.0},
};

std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    return name;
}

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

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    // Repetitions of one benchmark are shown as their aggregates alone; the figures use the
    // fastest repetition, since on a shared machine noise only ever adds time.
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const std::string name = NameOf(run);
        if (run.error_occurred) {
            m_errors[name] = run.error_message;
            shown.push_back(run);
            continue;
        }
        if (run.run_type == Run::RT_Iteration) {
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto found = m_fastest.find(name);
            if (found == m_fastest.end() || seconds < found->second) m_fastest[name] = seconds;
            if (run.repetitions > 1) continue;
        }
        shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

double SummaryReporter::Seconds(const std::string& name) const {
    if (m_errors.count(name)) return 0;
    if (const auto found = m_fastest.find(name); found != m_fastest.end()) return found->second;
    return 0;
}

void SummaryReporter::PrintSummary(const Fixture& fixture) const {
    std::FILE* out = stdout;
    std::fprintf(out, "\nFigures (fastest repetition of each in this run, wall time)\n");
    std::fprintf(out, "machine: %d CPUs, %s\n", QThread::idealThreadCount(), CpuModel().c_str());
    if (const Catalogue* large = const_cast<Fixture&>(fixture).At(100'000)) {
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
        const auto ms = [](double s) { return s * 1e3; };
        if (measured <= 0 || baseline <= 0) {
            std::fprintf(out, "%-44s %12s %12s %7s %7s  n/a (not run or failed)\n", figure.what,
                         "-", "-", "-", "-");
            continue;
        }
        const double ratio = measured / baseline;
        char limit[16] = "-";
        if (figure.limit > 0) std::snprintf(limit, sizeof limit, "%.1f", figure.limit);
        const char* verdict = figure.limit <= 0 ? "" : ratio <= figure.limit ? "  ok" : "  MISSED";
        if (figure.limit > 0 && ratio > figure.limit) ++missed;
        std::fprintf(out, "%-44s %9.3f ms %9.3f ms %7.2f %7s%s\n", figure.what, ms(measured),
                     ms(baseline), ratio, limit, verdict);
    }
    for (const auto& [name, why] : m_errors)
        std::fprintf(out, "failed: %s: %s\n", name.c_str(), why.c_str());
    std::fprintf(out, "%s\n", missed ? "some figures were missed" : "every figure that ran holds");
    std::fprintf(out, "peak memory of the program on this catalogue: bash bench/memory.sh\n");
}

}  // namespace bench
