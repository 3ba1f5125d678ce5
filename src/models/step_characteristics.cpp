// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/step_characteristics.h"

#include "models/response_models.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvane {

namespace {

// The resonance view looks for a peak below this damping ratio (deliberately not 1/sqrt(2)).
constexpr double peak_damping_limit = 0.707;
// A maximum this close to K is rounding, not overshoot (a critically damped curve can touch it).
constexpr double overshoot_tolerance = 1e-9;
// Samples this close to the maximum, relatively, hold it too: the peak is the first of them, not a
// later cycle's that rounding lifts by a few ulps.
constexpr double peak_tolerance = 1e-9;

// Where the segment from (x0, y0) to (x1, y1) reaches `level`, y0 != y1.
double interpolate(double x0, double y0, double x1, double y1, double level)
{
    return x0 + (level - y0) * (x1 - x0) / (y1 - y0);
}

}  // namespace

std::optional<double> first_upward_crossing(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double level)
{
    if (y.size() == 0) {
        return std::nullopt;
    }
    if (y[0] >= level) {
        return 0.0;
    }
    for (Eigen::Index i = 1; i < y.size(); ++i) {
        // A NaN sample compares false and is passed over; so is the segment after it.
        if (y[i] >= level) {
            if (y[i - 1] < level) {
                return interpolate(t[i - 1], y[i - 1], t[i], y[i], level);
            }
            return t[i];
        }
    }
    return std::nullopt;
}

bool visible_overshoot(double zeta)
{
    zeta = zeta < 1e-6 ? 0.0 : zeta;  // as the response snaps it
    return zeta < 1.0 && std::exp(-std::numbers::pi * zeta / std::sqrt(1.0 - zeta * zeta)) > overshoot_tolerance;
}

StepCharacteristics step_characteristics(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double K,
                                         std::optional<SecondOrderParameters> second_order)
{
    StepCharacteristics result;
    result.steady_state = K;
    if (!(K > 0.0) || y.size() == 0) {
        return result;
    }

    result.rise_start = first_upward_crossing(t, y, 0.1 * K);
    const std::optional<double> rise_end = first_upward_crossing(t, y, 0.9 * K);
    if (result.rise_start && rise_end) {
        result.rise_time = *rise_end - *result.rise_start;
    } else {
        result.rise_start.reset();
    }

    // A second-order response below critical damping peaks first at pi / omega_d, by
    // 100 e^(-pi zeta / sqrt(1 - zeta^2)) %: exactly there, not at the sample nearest it.
    if (second_order) {
        const double zeta = second_order->zeta < 1e-6 ? 0.0 : second_order->zeta;  // as the response snaps it
        if (visible_overshoot(zeta)) {
            const double root = std::sqrt(1.0 - zeta * zeta);
            const double first_peak = std::numbers::pi / (second_order->omega_n * root);
            if (first_peak > t[t.size() - 1]) {
                result.overshoot_percent.reset();
            } else {
                result.peak_time = first_peak;
                result.overshoot_percent = 100.0 * std::exp(-std::numbers::pi * zeta / root);
            }
        }
    }
    Eigen::Index highest = -1;
    const Eigen::Index end = second_order ? 0 : y.size();
    for (Eigen::Index i = 0; i < end; ++i) {
        if (highest < 0 ? !std::isnan(y[i]) : y[i] > y[highest]) {
            highest = i;
        }
    }
    if (result.overshoot_percent && highest >= 0 && y[highest] > K * (1.0 + overshoot_tolerance)) {
        Eigen::Index peak = 0;
        while (!(y[peak] >= y[highest] * (1.0 - peak_tolerance))) {
            ++peak;
        }
        result.peak_time = t[peak];
        result.overshoot_percent = 100.0 * (y[peak] - K) / K;
    }

    const auto settling = [&](double threshold) {
        return second_order
                   ? second_order_settling_time(t, y, K, second_order->omega_n, second_order->zeta, threshold)
                   : calculate_settling_time_numerically(t, y, K, threshold);
    };
    result.settling_time = settling(0.02);
    if (!result.settling_time) {
        result.settling_time_5 = settling(0.05);
        return result;
    }
    // The same search with 0.05, started where the 2 % band was entered for good: every later
    // sample lies in the 2 % band and so in the wider 5 % one.
    constexpr double threshold = 0.05;
    const double upper = K * (1.0 + threshold);
    const double lower = K * (1.0 - threshold);
    const Eigen::Index settled = std::lower_bound(t.data(), t.data() + t.size(), *result.settling_time) - t.data();
    result.settling_time_5 = 0.0;
    for (Eigen::Index i = settled; i-- > 0;) {
        if (y[i] > upper || y[i] < lower) {
            result.settling_time_5 = t[i + 1];
            break;
        }
    }
    return result;
}

std::optional<ResonancePeak> resonance_peak(double K, double zeta)
{
    if (!(zeta < peak_damping_limit)) {
        return std::nullopt;
    }
    const double ratio = std::sqrt(1.0 - 2.0 * zeta * zeta);
    if (!(ratio > 0.0)) {
        return std::nullopt;
    }
    return ResonancePeak{ratio, frequency_response_magnitude(ratio, K, zeta)};
}

ResonanceCharacteristics resonance_characteristics(const Eigen::ArrayXd& r, const Eigen::ArrayXd& m, double K,
                                                   double zeta)
{
    ResonanceCharacteristics result;
    result.quality_factor = zeta > 0.0 ? 1.0 / (2.0 * zeta) : std::numeric_limits<double>::infinity();
    const std::optional<ResonancePeak> peak = resonance_peak(K, zeta);
    if (!peak) {
        return result;
    }
    result.peak_ratio = peak->ratio;
    result.peak_magnification = peak->magnification;

    const double level = peak->magnification / std::sqrt(2.0);
    const Eigen::Index n = r.size();
    // The first sample at or past the peak; the crossings are looked for outward from it.
    Eigen::Index centre = 0;
    while (centre < n && r[centre] < peak->ratio) {
        ++centre;
    }
    if (centre == n) {
        return result;
    }
    // A peak narrower than the sample spacing has no crossing pair on this curve.
    std::optional<double> lower;
    for (Eigen::Index i = centre; i-- > 0;) {
        if (m[i] < level) {
            if (m[i + 1] >= level) {
                lower = interpolate(r[i], m[i], r[i + 1], m[i + 1], level);
            }
            break;
        }
    }
    std::optional<double> upper;
    for (Eigen::Index j = centre; j < n; ++j) {
        if (m[j] < level) {
            if (j > 0 && m[j - 1] >= level) {
                upper = interpolate(r[j - 1], m[j - 1], r[j], m[j], level);
            }
            break;
        }
    }
    if (lower && upper) {
        result.bandwidth = *upper - *lower;
        result.bandwidth_start = lower;
    }
    return result;
}

}  // namespace quorvane
