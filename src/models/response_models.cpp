// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/response_models.h"

#include "models/vector_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvane {

namespace {

// Below this the damping ratio counts as zero, and two overdamped poles as one.
constexpr double kNearlyZero = 1e-6;
constexpr double kMinimumDenominator = 1e-6;

Eigen::ArrayXd exp_of(Eigen::ArrayXd x)
{
    exp_in_place(x);
    return x;
}

Eigen::ArrayXd sin_of(Eigen::ArrayXd x)
{
    sin_in_place(x);
    return x;
}

// Evenly spaced times (as evenly_spaced_samples() makes them) are stepped through: exact
// values every `anchor_every` samples, a product per sample between them. Each step adds at
// most a rounding, so no sample is off by more than a few dozen ulps; exp and sin per sample
// cost several times more.
constexpr Eigen::Index anchor_every = 32;

// The spacing of `t` when it is even to within rounding and long enough to step through; 0
// otherwise.
double even_step(const Eigen::ArrayXd& t)
{
    const Eigen::Index n = t.size();
    if (n < 2 * anchor_every) {
        return 0.0;
    }
    const double step = (t[n - 1] - t[0]) / double(n - 1);
    if (!(step > 0.0) || !std::isfinite(step)) {
        return 0.0;
    }
    const double slack = 16.0 * std::numeric_limits<double>::epsilon() * std::max(std::abs(t[0]), std::abs(t[n - 1]));
    for (Eigen::Index k = 0; k < n; ++k) {
        if (!(std::abs(t[k] - (t[0] + double(k) * step)) <= slack)) {
            return 0.0;
        }
    }
    return step;
}

// e^(rate·t) at evenly spaced `t`, `step` apart.
Eigen::ArrayXd stepped_exp(const Eigen::ArrayXd& t, double step, double rate)
{
    Eigen::ArrayXd out(t.size());
    const double growth = std::exp(rate * step);
    for (Eigen::Index start = 0; start < t.size(); start += anchor_every) {
        double value = std::exp(rate * t[start]);
        const Eigen::Index end = std::min(t.size(), start + anchor_every);
        for (Eigen::Index k = start; k < end; ++k) {
            out[k] = value;
            value *= growth;
        }
    }
    return out;
}

// e^(rate·t)·sin(omega·t + phase) at evenly spaced `t`, `step` apart: the phase turns by a
// fixed rotation per step.
Eigen::ArrayXd stepped_damped_sine(const Eigen::ArrayXd& t, double step, double rate, double omega, double phase)
{
    Eigen::ArrayXd out(t.size());
    const double growth = std::exp(rate * step);
    const double turn_cos = std::cos(omega * step);
    const double turn_sin = std::sin(omega * step);
    for (Eigen::Index start = 0; start < t.size(); start += anchor_every) {
        double scale = std::exp(rate * t[start]);
        double sine = std::sin(omega * t[start] + phase);
        double cosine = std::cos(omega * t[start] + phase);
        const Eigen::Index end = std::min(t.size(), start + anchor_every);
        for (Eigen::Index k = start; k < end; ++k) {
            out[k] = scale * sine;
            const double next_sine = sine * turn_cos + cosine * turn_sin;
            cosine = cosine * turn_cos - sine * turn_sin;
            sine = next_sine;
            scale *= growth;
        }
    }
    return out;
}

// e^(rate·t), stepped through where `t` is evenly spaced.
Eigen::ArrayXd exp_at(const Eigen::ArrayXd& t, double rate)
{
    const double step = even_step(t);
    return step > 0.0 ? stepped_exp(t, step, rate) : exp_of(rate * t);
}

Eigen::ArrayXd critically_damped(const Eigen::ArrayXd& t, double K, double omega_n)
{
    const Eigen::ArrayXd wt = omega_n * t;
    return K * (1.0 - exp_at(t, -omega_n) * (1.0 + wt));
}

}  // namespace

Eigen::ArrayXd evenly_spaced_samples(double limit, Eigen::Index count)
{
    // A single sample is the start, 0; Eigen would give the end.
    if (count == 1) {
        return Eigen::ArrayXd::Zero(1);
    }
    return Eigen::ArrayXd::LinSpaced(count, 0.0, limit);
}

Eigen::ArrayXd step_response_0th(const Eigen::ArrayXd& t, double K)
{
    return Eigen::ArrayXd::Constant(t.size(), K);
}

Eigen::ArrayXd step_response_1st(const Eigen::ArrayXd& t, double K, double tau)
{
    if (tau == 0.0) {
        return step_response_0th(t, K);
    }
    return K * (1.0 - exp_at(t, -1.0 / tau));
}

Eigen::ArrayXd step_response_2nd(const Eigen::ArrayXd& t, double K, double omega_n, double zeta)
{
    zeta = std::max(zeta, 0.0);
    if (zeta < 1.0) {
        if (zeta < kNearlyZero) {
            zeta = 0.0;
        }
        const double term = std::sqrt(1.0 - zeta * zeta);
        const double omega_d = omega_n * term;
        const double phi = std::atan2(term, zeta);
        const double step = even_step(t);
        const Eigen::ArrayXd oscillation = step > 0.0
                                               ? stepped_damped_sine(t, step, -zeta * omega_n, omega_d, phi)
                                               : Eigen::ArrayXd(exp_of(-zeta * omega_n * t) * sin_of(omega_d * t + phi));
        return K * (1.0 - (1.0 / term) * oscillation);
    }
    if (zeta == 1.0) {
        return critically_damped(t, K, omega_n);
    }
    const double term = std::sqrt(zeta * zeta - 1.0);
    const double p1 = -omega_n * (zeta - term);
    const double p2 = -omega_n * (zeta + term);
    if (std::abs(p1 - p2) < kNearlyZero) {
        return critically_damped(t, K, omega_n);
    }
    return K * (1.0 + (p2 * exp_at(t, p1) - p1 * exp_at(t, p2)) / (p1 - p2));
}

std::optional<double> calculate_settling_time_numerically(
    const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double target, double threshold)
{
    const double upper = target * (1.0 + threshold);
    const double lower = target * (1.0 - threshold);
    const auto outside = [&](double value) { return value > upper || value < lower; };
    // Also covers an empty response or a NaN sample at the end: neither has settled.
    if (y.size() == 0 || !(lower <= y[y.size() - 1] && y[y.size() - 1] <= upper)) {
        return std::nullopt;
    }
    for (Eigen::Index i = y.size() - 1; i-- > 0;) {
        if (outside(y[i])) {
            return t[i + 1];
        }
    }
    return 0.0;
}

bool second_order_stays_in_band_after(double from, double K, double omega_n, double zeta, double threshold)
{
    // The damping as step_response_2nd takes it.
    zeta = std::max(zeta, 0.0);
    if (zeta < kNearlyZero) {
        zeta = 0.0;
    }
    if (!(zeta < 1.0)) {
        return true;
    }
    const double half_period = std::numbers::pi / (omega_n * std::sqrt(1.0 - zeta * zeta));
    const double next_extreme = (std::floor(from / half_period) + 1.0) * half_period;
    const double extreme = step_response_2nd(Eigen::ArrayXd::Constant(1, next_extreme), K, omega_n, zeta)[0];
    return K * (1.0 - threshold) <= extreme && extreme <= K * (1.0 + threshold);
}

std::optional<double> second_order_settling_time(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double K,
                                                 double omega_n, double zeta, double threshold)
{
    const std::optional<double> settled = calculate_settling_time_numerically(t, y, K, threshold);
    if (settled && !second_order_stays_in_band_after(t[t.size() - 1], K, omega_n, zeta, threshold)) {
        return std::nullopt;
    }
    return settled;
}

Eigen::ArrayXd frequency_response_magnitude(const Eigen::ArrayXd& r, double K, double zeta)
{
    const Eigen::ArrayXd denominator = ((1.0 - r.square()).square() + (2.0 * zeta * r).square()).sqrt();
    return K / denominator.max(kMinimumDenominator);
}

double frequency_response_magnitude(double r, double K, double zeta)
{
    const double one_minus_r2 = 1.0 - r * r;
    const double two_zeta_r = 2.0 * zeta * r;
    const double denominator = std::sqrt(one_minus_r2 * one_minus_r2 + two_zeta_r * two_zeta_r);
    return K / std::max(denominator, kMinimumDenominator);
}

double phase_lag_degrees(double r, double zeta)
{
    constexpr double degrees_per_radian = 180.0 / 3.14159265358979323846;
    // + 0.0 turns the -0 of atan2(+0, x > 0) into 0.
    return -std::atan2(2.0 * zeta * r, 1.0 - r * r) * degrees_per_radian + 0.0;
}

}  // namespace quorvane
