// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace quorvane {

/// Scene sizes are in points on a figure of 100 dots per inch.
constexpr double pixels_per_point = 100.0 / 72.0;

constexpr double to_pixels(double points) { return points * pixels_per_point; }

/// Pixels of `points` on a canvas zoomed by `zoom` (1 is the figure's own size).
constexpr double to_pixels(double points, double zoom) { return to_pixels(points) * zoom; }

/// The zoom a cross marking a point is drawn at: zoomed in, it grows as the square root of the
/// zoom, less than the texts, so that it marks its point without covering the lines around it.
inline double cross_zoom(double zoom) { return zoom > 1.0 ? std::sqrt(zoom) : zoom; }

}  // namespace quorvane
