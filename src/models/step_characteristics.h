// SPDX-License-Identifier: GPL-3.0-or-later
// The figures a teacher reads off a response: rise, peak and settling times, overshoot,
// and near resonance the peak, the quality factor and the half-power bandwidth. Every
// time comes from the samples, so that it agrees with what the plot shows.
#pragma once

#include <Eigen/Core>
#include <optional>

namespace quorvane {

/// A unit step response's figures; an absent time is not reached within the samples.
struct StepCharacteristics {
    std::optional<double> rise_time;        // from 10 % to 90 % of K
    std::optional<double> peak_time;        // only with overshoot
    std::optional<double> overshoot_percent = 0.0;  // 100 (max - K) / K, or 0 without overshoot
    std::optional<double> settling_time;    // 2 % band, as the settling marker
    std::optional<double> settling_time_5;  // 5 % band
    double steady_state = 0.0;              // K
    std::optional<double> rise_start;       // the 10 % crossing, where the rise time begins
};

/// Time of the first upward crossing of `level` by y over t, linearly interpolated between
/// the two samples around it; 0 when the first sample already reaches it, empty when none does.
[[nodiscard]] std::optional<double> first_upward_crossing(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y,
                                                          double level);

/// The second-order system behind a step response, for what its samples alone cannot tell:
/// where its first peak lies, and whether it stays settled after the last sample.
struct SecondOrderParameters {
    double omega_n;
    double zeta;
};

/// Whether the overshoot of an underdamped second-order step response, 100 e^(-pi zeta /
/// sqrt(1 - zeta^2)) %, stands out from rounding (above a relative 1e-9 of K, below about
/// zeta = 0.99); false from critical damping on. Below it, step_characteristics() finds no peak.
[[nodiscard]] bool visible_overshoot(double zeta);

/// Figures of the step response y over the times t (same length, t ascending from 0) that
/// settles at K > 0. Overshoot counts only when the largest sample exceeds K (1 + 1e-9); the
/// peak time is that of the first sample within a relative 1e-9 of it. With K <= 0 only
/// steady_state is set.
/// For a second-order response (y = step_response_2nd(t, K, omega_n, zeta)) the peak is its first
/// one, exactly: at pi / omega_d, by 100 e^(-pi zeta / sqrt(1 - zeta^2)) %, and none where
/// visible_overshoot() is false. When it lies past the last sample, peak time and overshoot are
/// absent (not reached). A settling time is kept only when the response stays in its band after the last
/// sample too.
[[nodiscard]] StepCharacteristics step_characteristics(const Eigen::ArrayXd& t, const Eigen::ArrayXd& y, double K,
                                                       std::optional<SecondOrderParameters> second_order = {});

/// The resonance peak of the magnification factor: ratio and magnification.
struct ResonancePeak {
    double ratio;
    double magnification;
};

/// The peak the resonance view marks: at r = sqrt(1 - 2 zeta^2), for zeta below 0.707
/// only (deliberately not 1/sqrt(2)); empty otherwise.
[[nodiscard]] std::optional<ResonancePeak> resonance_peak(double K, double zeta);

struct ResonanceCharacteristics {
    std::optional<double> peak_ratio;          // as resonance_peak
    std::optional<double> peak_magnification;  // as resonance_peak
    double quality_factor = 0.0;               // 1 / (2 zeta); infinite at zeta = 0
    std::optional<double> bandwidth;           // half-power width in r
    std::optional<double> bandwidth_start;     // its lower crossing, where the width begins
};

/// Figures of the magnification curve m over the ratios r (same length, ascending). The
/// bandwidth is the distance between the crossings of M_peak / sqrt(2) on either side of
/// the peak, each linearly interpolated; empty without a peak or when a crossing lies
/// outside the sampled range.
[[nodiscard]] ResonanceCharacteristics resonance_characteristics(const Eigen::ArrayXd& r, const Eigen::ArrayXd& m,
                                                                 double K, double zeta);

}  // namespace quorvane
