// SPDX-License-Identifier: GPL-3.0-or-later
// The views: each computes its mode's curve, draws its own elements on a scene and
// supplies the title and the information text.
#pragma once

#include "plot/plot_scene.h"

#include <Eigen/Core>
#include <QColor>
#include <QString>

#include <map>

namespace quorvane {

/// Slider values by key, read once at the start of a redraw.
using SliderValues = std::map<QString, double>;

struct ViewText {
    QString title;
    QString info;  // lines separated by '\n'
};

/// A view's curve and texts. (The frequency-response view returns one too: its y holds
/// the magnitudes on the ratio samples.)
struct TimeDomainResult {
    Eigen::ArrayXd y;  // one value per x sample
    ViewText text;
};

/// A time-domain view: the response on the time samples `t`, plus its own elements.
using TimeDomainView = TimeDomainResult (*)(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene& scene);

[[nodiscard]] TimeDomainResult zero_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene& scene);
[[nodiscard]] TimeDomainResult first_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene& scene);
[[nodiscard]] TimeDomainResult second_order_view(const SliderValues& values, const Eigen::ArrayXd& t, PlotScene& scene);

/// Markers at one, two and three time constants, drawn after the shared traces.
void draw_time_constant_markers(const SliderValues& values, PlotScene& scene);

/// The frequency-response view draws its whole plot, axis labels included, from the ratio
/// samples `r`; `y` is the magnitude it computed on them.
[[nodiscard]] TimeDomainResult resonance_view(const SliderValues& values, const Eigen::ArrayXd& r, PlotScene& scene);

struct DampingClass {
    QString status;
    QColor colour;
    bool operator==(const DampingClass&) const = default;
};

/// The damping class shown in the second-order badge, from zeta exactly as read.
[[nodiscard]] DampingClass classify_damping(double zeta);

}  // namespace quorvane
