// Two ways to do the same work, measured in one run on a shared, noisy machine: the sides
// take turns (A B, then B A, ...) for a number of rounds, each round timing a batch of
// calls of one side, and each side's time per call is the median of its rounds. The ratio
// of the medians is what the benchmarks compare against their goals.
//
// OSTREL_BENCH_ROUNDS overrides the number of rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ostrel::bench {

struct TSide {
    std::string Name;
    std::function<void()> Call;
    // Run after each call with the clock stopped: what must be undone before the next call
    // but is not the work measured (a window opened to its first paint is freed here).
    std::function<void()> Afterwards = {};
};

struct TComparison {
    double SubjectMs = 0;  // median time per call
    double BaselineMs = 0;
    double Ratio = 0;
};

inline int Rounds(int fallback)
{
    const char* text = std::getenv("OSTREL_BENCH_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The value below which the share p (0 to 1) of the values lie; the largest for 1.
inline double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Milliseconds per call of a batch of calls.
inline double TimeBatch(const TSide& side, int batch)
{
    if (!side.Afterwards) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
            side.Call();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / batch;
    }
    std::chrono::duration<double, std::milli> spent{0};
    for (int i = 0; i < batch; ++i) {
        const auto start = std::chrono::steady_clock::now();
        side.Call();
        spent += std::chrono::steady_clock::now() - start;
        side.Afterwards();
    }
    return spent.count() / batch;
}

inline TComparison CompareInterleaved(const TSide& subject, const TSide& baseline, int rounds, int batch)
{
    TimeBatch(subject, 1); // warm-up, not counted
    TimeBatch(baseline, 1);
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            a.push_back(TimeBatch(subject, batch));
            b.push_back(TimeBatch(baseline, batch));
        } else {
            b.push_back(TimeBatch(baseline, batch));
            a.push_back(TimeBatch(subject, batch));
        }
    }
    TComparison c;
    c.SubjectMs = Median(a);
    c.BaselineMs = Median(b);
    c.Ratio = c.BaselineMs > 0 ? c.SubjectMs / c.BaselineMs : 0;
    return c;
}

// Prints one line for the figures and returns whether the ratio meets the goal (goal 0: no goal).
inline bool Report(const std::string& label, const TSide& subject, const TSide& baseline, const TComparison& c,
                   double goal, int rounds, int batch)
{
    std::printf("%s\n  %-44s %10.3f ms\n  %-44s %10.3f ms\n  ratio %.2f", label.c_str(), subject.Name.c_str(),
                c.SubjectMs, baseline.Name.c_str(), c.BaselineMs, c.Ratio);
    if (goal > 0)
        std::printf(" (goal at most %.2f: %s)", goal, c.Ratio <= goal ? "met" : "NOT met");
    std::printf("  [median of %d interleaved rounds of %d]\n", rounds, batch);
    std::fflush(stdout);
    return goal <= 0 || c.Ratio <= goal;
}

} // namespace ostrel::bench
