// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the response models: every function with arbitrary doubles, and with
// values inside the slider ranges, where every result must be finite.
//
// Input layout (little-endian, missing bytes read as zero):
//   byte 0        bit 0 set: map every argument into the slider ranges
//   bytes 1-2     sample count (modulo 10,001; at least 1 inside the ranges)
//   8 x 8 bytes   limit, K, tau, omega_n, zeta, one ratio r, settling target, threshold:
//                 raw doubles, or inside the ranges a fraction (uint64 / 2^64-1) of each range
//   the rest      outside the ranges only: pairs (t, y) of raw doubles for the settling search
#include "models/response_models.h"
#include "require.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using namespace quorvane;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint64_t bits(size_t bytes)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint64_t byte = offset < size ? data[offset] : 0;
            value |= byte << (8 * i);
            ++offset;
        }
        return value;
    }
    double raw_double()
    {
        const uint64_t b = bits(8);
        double value;
        std::memcpy(&value, &b, sizeof value);
        return value;
    }
    /// A value in [low, high], both ends reachable.
    double within(double low, double high)
    {
        const double fraction = double(bits(8)) / double(std::numeric_limits<uint64_t>::max());
        return std::min(high, low + (high - low) * fraction);
    }
    [[nodiscard]] size_t remaining() const { return offset < size ? size - offset : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

// Keeps results alive so that no call is optimised away.
volatile double sink;

void consume(const Eigen::ArrayXd& values)
{
    if (values.size() > 0) sink = values[values.size() - 1] + values[0];
}

// Inside the slider ranges of every mode (the widest where modes differ).
void fuzz_within_ranges(Reader& in)
{
    const Eigen::Index count = 1 + Eigen::Index(in.bits(2) % 10000);
    const double t_limit = in.within(2.0, 50.0);
    const double K = in.within(0.1, 10.0);
    const double tau = in.within(0.1, 5.0);
    const double omega_n = in.within(0.5, 10.0);
    const double zeta = in.within(0.0, 2.0);
    const double r = in.within(0.0, 5.0);

    const Eigen::ArrayXd t = evenly_spaced_samples(t_limit, count);
    REQUIRE(t.size() == count && t[0] == 0.0 && t.allFinite());
    const Eigen::ArrayXd y0 = step_response_0th(t, K);
    const Eigen::ArrayXd y1 = step_response_1st(t, K, tau);
    const Eigen::ArrayXd y2 = step_response_2nd(t, K, omega_n, zeta);
    for (const Eigen::ArrayXd* y : {&y0, &y1, &y2}) {
        REQUIRE(y->size() == count);
        REQUIRE(y->allFinite());
        const std::optional<double> settled = calculate_settling_time_numerically(t, *y, K);
        REQUIRE(!settled || (std::isfinite(*settled) && *settled >= 0.0 && *settled <= t_limit));
    }

    const Eigen::ArrayXd ratios = evenly_spaced_samples(in.within(1.5, 5.0), count);
    const Eigen::ArrayXd magnitude = frequency_response_magnitude(ratios, K, zeta);
    REQUIRE(magnitude.size() == count && magnitude.allFinite() && (magnitude > 0.0).all());
    const double single = frequency_response_magnitude(r, K, zeta);
    REQUIRE(std::isfinite(single) && single > 0.0);
    if (zeta < 0.707) {
        const double r_peak = std::sqrt(1.0 - 2.0 * zeta * zeta);
        REQUIRE(std::isfinite(frequency_response_magnitude(r_peak, K, zeta)));
    }
    consume(y2);
    consume(magnitude);
}

// Anything at all: no crash and no undefined behaviour, whatever comes out.
void fuzz_anything(Reader& in)
{
    const Eigen::Index count = Eigen::Index(in.bits(2) % 10001);
    const double limit = in.raw_double();
    const double K = in.raw_double();
    const double tau = in.raw_double();
    const double omega_n = in.raw_double();
    const double zeta = in.raw_double();
    const double r = in.raw_double();
    const double target = in.raw_double();
    const double threshold = in.raw_double();

    const Eigen::ArrayXd t = evenly_spaced_samples(limit, count);
    REQUIRE(t.size() == count);
    const Eigen::ArrayXd y2 = step_response_2nd(t, K, omega_n, zeta);
    REQUIRE(y2.size() == count);
    consume(step_response_0th(t, K));
    consume(step_response_1st(t, K, tau));
    consume(y2);
    if (const auto settled = calculate_settling_time_numerically(t, y2, target, threshold)) sink = *settled;
    consume(frequency_response_magnitude(t, K, zeta));
    sink = frequency_response_magnitude(r, K, zeta);

    const Eigen::Index pairs = Eigen::Index(in.remaining() / 16);
    Eigen::ArrayXd free_t(pairs);
    Eigen::ArrayXd free_y(pairs);
    for (Eigen::Index i = 0; i < pairs; ++i) {
        free_t[i] = in.raw_double();
        free_y[i] = in.raw_double();
    }
    if (const auto settled = calculate_settling_time_numerically(free_t, free_y, target, threshold)) {
        sink = *settled;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    if (in.bits(1) & 1u) {
        fuzz_within_ranges(in);
    } else {
        fuzz_anything(in);
    }
    return 0;
}
