// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"
#include "lesson/main_curve.h"
#include "lesson/views.h"

#include <optional>

namespace quorvane {

/// What one redraw produces: the complete plot and the information text.
struct Redraw {
    PlotScene scene;
    QString info;
    CurveSamples curve;  // the main curve's samples, as plotted
};

/// Curves a student may add to the plot; each is drawn only in the modes it belongs to.
struct PlotExtras {
    bool phase = false;     // resonance: the phase lag on a right-hand axis
    bool envelope = false;  // second order, 0 < ζ < 1: the decay envelope
    bool operator==(const PlotExtras&) const = default;
};

/// Builds the plot of mode `mode_name` from the slider values. Empty when the mode is
/// unknown or a slider it needs is missing, as while its panel is being built.
[[nodiscard]] std::optional<Redraw> compose_plot(const QString& mode_name, const SliderValues& values,
                                                 const PlotExtras& extras = {});

/// Where the phase curve goes: the phase lag φ(r) in degrees for each ratio.
[[nodiscard]] Eigen::ArrayXd phase_curve(const Eigen::ArrayXd& r, double zeta);

}  // namespace quorvane
