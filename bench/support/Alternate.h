#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Ours and the bare statements timed on the same pages take turns at going
// first: whichever runs first reads the pages cold and warms them for the
// other, so a fixed order shows a ratio the code does not have. One untimed
// warm-up of each comes first (statements prepared, pages read once).
namespace benchsupport {

struct AlternateSteps {
    std::function<void()> ours;
    std::function<void()> bare;
    // Untimed, before each round and before the warm-up: picks the round's
    // key, puts back what a write changed. May be empty.
    std::function<void()> between = {};
    // Untimed, after each timed step: undoes a write, so the other side starts
    // from the rows this one found. May be empty.
    std::function<void()> afterEach = {};
};

struct Alternated {
    std::vector<double> ours, bare; // seconds, one a round
    double oursMedian = 0, bareMedian = 0;
    double ratio() const { return bareMedian > 0 ? oursMedian / bareMedian : 0; }
};

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

namespace alternate_detail {

inline double timed(const std::function<void()>& step, const std::function<void()>& after)
{
    const auto a = std::chrono::steady_clock::now();
    step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    if (after)
        after();
    return s;
}

// One round: ours first in even rounds, the bare statements first in odd ones.
inline void round(const AlternateSteps& steps, std::size_t index, Alternated& out)
{
    if (steps.between)
        steps.between();
    double ours = 0, bare = 0;
    if (index % 2 == 0) {
        ours = timed(steps.ours, steps.afterEach);
        bare = timed(steps.bare, steps.afterEach);
    } else {
        bare = timed(steps.bare, steps.afterEach);
        ours = timed(steps.ours, steps.afterEach);
    }
    out.ours.push_back(ours);
    out.bare.push_back(bare);
}

inline void warmUp(const AlternateSteps& steps)
{
    if (steps.between)
        steps.between();
    timed(steps.ours, steps.afterEach);
    timed(steps.bare, steps.afterEach);
}

inline void finish(Alternated& out)
{
    out.oursMedian = medianOf(out.ours);
    out.bareMedian = medianOf(out.bare);
}

} // namespace alternate_detail

// A warm-up of each, then `rounds` rounds in alternating order.
inline Alternated alternate(int rounds, const AlternateSteps& steps)
{
    Alternated out;
    alternate_detail::warmUp(steps);
    for (int i = 0; i < rounds; ++i)
        alternate_detail::round(steps, std::size_t(i), out);
    alternate_detail::finish(out);
    return out;
}

// The same inside a benchmark: each of its iterations is one round, and its
// (manual) time is ours. Counters: ours_ms and bare_ms (medians) and
// ratio_to_bare (their quotient). Register the benchmark with UseManualTime().
inline Alternated alternate(benchmark::State& state, const AlternateSteps& steps)
{
    Alternated out;
    alternate_detail::warmUp(steps);
    std::size_t i = 0;
    for (auto _ : state) {
        alternate_detail::round(steps, i++, out);
        state.SetIterationTime(out.ours.back());
    }
    alternate_detail::finish(out);
    state.counters["ours_ms"] = out.oursMedian * 1000;
    state.counters["bare_ms"] = out.bareMedian * 1000;
    state.counters["ratio_to_bare"] = out.ratio();
    return out;
}

} // namespace benchsupport
