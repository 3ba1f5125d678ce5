// SPDX-License-Identifier: GPL-3.0-or-later
// The main curve of a mode ("Output y(t)" or "Magnitude Ratio") apart from its plot: for
// pinned curves, the data cursor, exported data and the characteristics.
#pragma once

#include "lesson/views.h"

#include <Eigen/Core>
#include <QList>
#include <QPointF>
#include <QString>

namespace quorvane {

/// A curve's samples: x (times or frequency ratios) and one y per x.
struct CurveSamples {
    Eigen::ArrayXd x;
    Eigen::ArrayXd y;
};

/// The points (x[i], y[i]) of a trace, over the samples both have.
[[nodiscard]] QList<QPointF> sample_points(const Eigen::ArrayXd& x, const Eigen::ArrayXd& y);

/// The x samples a mode plots up to `x_limit`: 10,000 times, or 2,000 frequency ratios.
[[nodiscard]] Eigen::ArrayXd x_samples(const QString& mode_name, double x_limit);

/// The mode's main curve on the samples `x`, from the parameter values K, tau, wn, zeta
/// that the mode has. Assumes the mode is known and every one of its parameters is given.
[[nodiscard]] Eigen::ArrayXd main_response(const QString& mode_name, const SliderValues& values,
                                           const Eigen::ArrayXd& x);

}  // namespace quorvane
