#pragma once
// The time one pass of a benchmark takes. The library runs a benchmark more
// than once (a first short run finds the count of iterations): the last run
// gives the time, so nothing of an earlier run is added in.

#include "bench/Median.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>

template <typename F>
void timed(benchmark::State& state, double& seconds, int64_t itemsPerPass, F&& f)
{
    double sum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds = sum / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * itemsPerPass);
}

// This thread's processor time, in seconds: a shared machine's other
// programs do not add to it.
inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
