#pragma once
// Medians for the benchmarks: of a list of figures, and of the milliseconds
// of repeated runs of some work.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of `runs` calls of `work`, each after a call of
// `prepare`, which is not timed.
inline double medianMillis(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return median(std::move(times));
}
inline double medianMillis(int runs, const std::function<void()>& work) { return medianMillis(runs, {}, work); }

}  // namespace bench
