// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric functions on the sizes the window uses: 10,000 time samples, 2,000 ratios.
#include "models/response_models.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quorvane;

constexpr Eigen::Index time_samples = 10000;
constexpr Eigen::Index ratio_samples = 2000;
constexpr double time_limit = 10.0;

const Eigen::ArrayXd& times()
{
    static const Eigen::ArrayXd t = evenly_spaced_samples(time_limit, time_samples);
    return t;
}

void evenly_spaced(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(evenly_spaced_samples(time_limit, time_samples));
    }
}
BENCHMARK(evenly_spaced)->Name("models/evenly_spaced_samples/10000");

void zero_order(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(step_response_0th(times(), 2.0));
    }
}
BENCHMARK(zero_order)->Name("models/step_response_0th/10000");

void first_order(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(step_response_1st(times(), 1.0, 1.0));
    }
}
BENCHMARK(first_order)->Name("models/step_response_1st/10000");

// The three branches of the second-order response: oscillating, critical, two real poles.
void second_order(benchmark::State& state, double zeta)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(step_response_2nd(times(), 1.0, 3.0, zeta));
    }
}
BENCHMARK_CAPTURE(second_order, underdamped, 0.4)->Name("models/step_response_2nd/underdamped/10000");
BENCHMARK_CAPTURE(second_order, critical, 1.0)->Name("models/step_response_2nd/critical/10000");
BENCHMARK_CAPTURE(second_order, overdamped, 1.5)->Name("models/step_response_2nd/overdamped/10000");

// The search walks back from the end: the window's first second-order curve settles
// near 3 s, so some 7,000 samples are inside the band.
void settling_time(benchmark::State& state)
{
    const Eigen::ArrayXd y = step_response_2nd(times(), 1.0, 3.0, 0.4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate_settling_time_numerically(times(), y, 1.0));
    }
}
BENCHMARK(settling_time)->Name("models/settling_time/10000");

// The same search, then the one check past the last sample that the second-order marker adds.
void second_order_settling(benchmark::State& state)
{
    const Eigen::ArrayXd y = step_response_2nd(times(), 1.0, 3.0, 0.4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(second_order_settling_time(times(), y, 1.0, 3.0, 0.4));
    }
}
BENCHMARK(second_order_settling)->Name("models/second_order_settling_time/10000");

void magnitude(benchmark::State& state)
{
    const Eigen::ArrayXd r = evenly_spaced_samples(2.5, ratio_samples);
    for (auto _ : state) {
        benchmark::DoNotOptimize(frequency_response_magnitude(r, 1.0, 0.1));
    }
}
BENCHMARK(magnitude)->Name("models/frequency_response_magnitude/2000");

}  // namespace
