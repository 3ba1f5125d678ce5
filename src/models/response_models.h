// SPDX-License-Identifier: GPL-3.0-or-later
// Response models: step responses, settling-time search and frequency-response magnitude.
#pragma once

#include <Eigen/Core>
#include <optional>

namespace quorvane {

/// `count` evenly spaced samples from 0 to `limit`; the first is exactly 0, the last exactly `limit`.
[[nodiscard]] Eigen::ArrayXd evenly_spaced_samples(double limit, Eigen::Index count);

/// Zero-order step response: K at every sample of `t`.
[[nodiscard]] Eigen::ArrayXd step_response_0th(const Eigen::ArrayXd& t, double K);

/// First-order step response y = K (1 - e^(-t/tau)); tau == 0 gives the constant K.
[[nodiscard]] Eigen::ArrayXd step_response_1st(const Eigen::ArrayXd& t, double K, double tau);

/// Second-order step response for natural frequency omega_n and damping ratio zeta.
/// A negative zeta is treated as 0; zeta below 1e-6 is snapped to exactly 0.
[[nodiscard]] Eigen::ArrayXd step_response_2nd(const Eigen::ArrayXd& t, double K, double omega_n, double zeta);

/// Time from which y stays inside the closed band target * (1 ± threshold):
/// empty when the last sample lies outside, 0.0 when no sample does, else t[i + 1]
/// after the last sample i outside the band. Assumes t and y have the same length.
[[nodiscard]] std::optional<double> calculate_settling_time_numerically(
    const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double target, double threshold = 0.02);

/// Whether the second-order step response (as step_response_2nd gives it) stays inside the closed
/// band K (1 ± threshold) at every time after `from`, given that it is inside at `from`. Below
/// critical damping it moves monotonically between its extremes at t = n π / omega_d, each nearer K
/// than the one before, so the first extreme after `from` decides; otherwise it only approaches K.
[[nodiscard]] bool second_order_stays_in_band_after(double from, double K, double omega_n, double zeta,
                                                    double threshold);

/// Settling time of the second-order step response y = step_response_2nd(t, K, omega_n, zeta): the
/// sampled search above, kept only when the response continued past the last sample stays inside
/// the band too; empty when it leaves the band again after the samples end.
[[nodiscard]] std::optional<double> second_order_settling_time(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y,
                                                               double K, double omega_n, double zeta,
                                                               double threshold = 0.02);

/// Magnification factor K / max(sqrt((1 - r^2)^2 + (2 zeta r)^2), 1e-6), element-wise over r.
[[nodiscard]] Eigen::ArrayXd frequency_response_magnitude(const Eigen::ArrayXd& r, double K, double zeta);

/// The same magnification factor for one frequency ratio.
[[nodiscard]] double frequency_response_magnitude(double r, double K, double zeta);

/// Phase lag of the second-order system in degrees, -atan2(2 zeta r, 1 - r^2): from 0 at
/// r = 0 down to -180 (-90 at r = 1 for zeta > 0). Never returns -0.
[[nodiscard]] double phase_lag_degrees(double r, double zeta);

}  // namespace quorvane
