#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class Fixture;

// The console report, plus the figures at the end: ratios of the fastest repetitions (wall
// time) of this one run, each beside the limit it must stay within.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintSummary(const Fixture& fixture) const;

private:
    // Seconds per iteration by benchmark name ("BM_StoreSection/10000"): the fastest of its
    // repetitions.
    std::map<std::string, double> m_fastest;
    std::map<std::string, std::string> m_errors;

    double Seconds(const std::string& name) const;
    void PrintSizes(std::FILE* out) const;
};

}  // namespace bench
