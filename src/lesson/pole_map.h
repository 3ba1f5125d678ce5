// SPDX-License-Identifier: GPL-3.0-or-later
// The s-plane beside the curve: where a mode's poles sit, as a scene, a description for
// screen readers, and the rules that turn a dragged pole back into slider values.
#pragma once

#include "plot/plot_scene.h"
#include "lesson/pinned_curves.h"
#include "lesson/views.h"

#include <QString>

#include <complex>
#include <optional>
#include <vector>

namespace quorvane {

using Pole = std::complex<double>;

/// The poles of the mode's system from its parameter values: none in zero order, −1/τ in
/// first order; in second order the upper (or, when real, the one nearer the origin) first,
/// the double pole of ζ = 1 twice; resonance at ωn = 1.
[[nodiscard]] std::vector<Pole> system_poles(const QString& mode_name, const SliderValues& values);

/// The visible part of the s-plane, before the canvas widens one side for equal scales.
struct MapRange {
    double x_min = -1.0, x_max = 0.5;
    double y_min = -1.0, y_max = 1.0;
    bool operator==(const MapRange&) const = default;
};

/// A range on round steps that holds the origin and every pole (and the point j·`reach`)
/// with a margin: real parts from −H to H/2, imaginary parts from −H to H.
[[nodiscard]] MapRange fit_map_range(const std::vector<Pole>& poles, double reach = 0.0);

/// The distances from jr to the two poles of the normalised resonance system, and
/// K/(d1·d2), which is the magnification at r.
struct ResonanceDistances {
    double d1 = 0.0;  // to the upper pole
    double d2 = 0.0;  // to the lower pole
    double magnification = 0.0;
};
[[nodiscard]] ResonanceDistances resonance_distances(double K, double zeta, double r);

/// The pole map: the poles over the s-plane with the mode's construction lines, the pins'
/// poles as smaller crosses, and in resonance the segments from the cursor's jr. `range`
/// keeps the axes as they were (while a pole is dragged); without it they fit the poles.
[[nodiscard]] PlotScene pole_map_scene(const QString& mode_name, const SliderValues& values,
                                       const std::vector<Pin>& pins = {},
                                       std::optional<double> cursor_ratio = std::nullopt,
                                       const std::optional<MapRange>& range = std::nullopt);

/// The range pole_map_scene fits to these values and pins.
[[nodiscard]] MapRange pole_map_range(const QString& mode_name, const SliderValues& values,
                                      const std::vector<Pin>& pins = {},
                                      std::optional<double> cursor_ratio = std::nullopt);

/// What the map shows in words: «Poles at −1.20 ± 2.75j; ζ = 0.40, ωn = 3.0».
[[nodiscard]] QString pole_map_description(const QString& mode_name, const SliderValues& values);

/// The slider values that put pole `index` (of system_poles) at `to`, clamped to the
/// sliders' ranges; only the parameters that the drag sets. `on_real_axis`: the pointer is
/// next to the real axis, where with ζ ≥ 1 a real pole moves alone and `other` stays.
[[nodiscard]] SliderValues drag_pole(const QString& mode_name, const SliderValues& values, std::size_t index, Pole to,
                                     bool on_real_axis, std::optional<Pole> other = std::nullopt);

enum class PoleKey { left, right, up, down };

/// One keyboard step of pole `index`: Left/Right move its real part and Up/Down its
/// imaginary part by `step`, through the drag rules (a real pole stays on the axis for
/// Left/Right; resonance poles stay on the unit circle).
[[nodiscard]] SliderValues key_move_pole(const QString& mode_name, const SliderValues& values, std::size_t index,
                                         PoleKey key, double step);

}  // namespace quorvane
