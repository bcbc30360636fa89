// linvex_bench [benchmark flags]     runs the benchmarks, then prints the figures
// linvex_bench --make-catalogue PATH N_SITES   writes a generated catalogue and ends
// linvex_bench --cached-catalogue N_SITES      prints the cached catalogue's path, made if
//                                              it is not there yet
//
// Without --benchmark_repetitions every benchmark runs nine times, the repetitions of all
// benchmarks interleaved at random, and only the aggregates are shown; the figures at the end
// are ratios of the fastest repetitions of this one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchFixture.h"
#include "bench/CatalogueGenerator.h"
#include "bench/SummaryReporter.h"
#include "store/CatalogueFile.h"

namespace {

int MakeCatalogueCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int sites = args.size() == 4 ? args[3].toInt(&ok) : 0;
    if (!ok || sites < 0) {
        std::fprintf(stderr, "usage: linvex_bench --make-catalogue PATH N_SITES\n");
        return 2;
    }
    QString error;
    if (!bench::MakeCatalogue(args[2], ReadTextFile(QStringLiteral(LINVEX_SCHEMA_FILE)), sites,
                              &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const bench::CatalogueShape shape = bench::ShapeFor(sites);
    std::printf("%s: %d sites in %d channels x %d sections\n", qPrintable(args[2]), shape.sites,
                shape.channels, bench::kSectionsPerChannel);
    return 0;
}

int CachedCatalogueCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int sites = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || sites < 0) {
        std::fprintf(stderr, "usage: linvex_bench --cached-catalogue N_SITES\n");
        return 2;
    }
    QString error;
    const QString path =
        bench::CachedCatalogue(sites, ReadTextFile(QStringLiteral(LINVEX_SCHEMA_FILE)), &error);
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--make-catalogue") == 0)
        return MakeCatalogueCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--cached-catalogue") == 0)
        return CachedCatalogueCommand(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    // Colours only on a terminal, unless asked for otherwise.
    bool color = isatty(STDOUT_FILENO);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_repetitions", 0) == 0) repetitionsGiven = true;
        if (arg.rfind("--benchmark_color=", 0) == 0) {
            const std::string value = arg.substr(18);
            color = value == "true" || value == "yes" || value == "1" ||
                    (value == "auto" && isatty(STDOUT_FILENO));
        }
    }
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(interleaved);
    }
    int benchArgc = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data())) return 2;

    {
        bench::Fixture fixture;
        if (!fixture.Prepare({bench::kSmall, bench::kLarge, bench::kHuge})) return 1;
        bench::SummaryReporter reporter(color ? benchmark::ConsoleReporter::OO_ColorTabular
                                              : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary(fixture);
    }
    benchmark::Shutdown();
    return 0;
}
