#pragma once
// The middle of a benchmark's times.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The median of the times (0 for none): a pass slowed by another program of
// a shared machine does not decide it.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratios of the pairs timed side by side (a round of the one way and the
// round of the other beside it), each held apart: a change of the machine's
// load falls on both of a pair alike.
inline std::vector<double> pairRatios(const std::vector<double>& ways, const std::vector<double>& references)
{
    std::vector<double> r;
    for (size_t i = 0; i < ways.size() && i < references.size(); ++i)
        if (references[i] > 0)
            r.push_back(ways[i] / references[i]);
    return r;
}

// Whether the medians of the first and the second half of the ratios agree
// within the tolerance: two runs of the benchmark whose halves disagree
// more than that would disagree as much. Its line's note: empty when they
// agree.
inline std::string steadiness(const std::vector<double>& ratios, double tolerance = 0.1)
{
    if (ratios.size() < 4)
        return {};
    const auto half = std::ptrdiff_t(ratios.size() / 2);
    const double a = median({ratios.begin(), ratios.begin() + half}), b = median({ratios.begin() + half, ratios.end()});
    if (std::abs(a - b) <= tolerance)
        return {};
    char note[120];
    std::snprintf(note, sizeof note, "; unsteady: the halves' medians %.2fx and %.2fx differ by more than %.2fx", a, b, tolerance);
    return note;
}
