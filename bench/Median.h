#pragma once
// The middle of a benchmark's times.

#include <algorithm>
#include <cstddef>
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
