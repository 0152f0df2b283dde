// A console reporter of the benchmarks that keeps the time of each one (with repetitions,
// its median) for the figures a program prints after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal.
    MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> times; // in the benchmarks' own unit
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.repetitions <= 1) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The kept time of a benchmark; not a number when it did not run.
    double kept(const std::string& name) const {
        const auto t = times.find(name);
        return t == times.end() ? std::nan("") : t->second;
    }
};
