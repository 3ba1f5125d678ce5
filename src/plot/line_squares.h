// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's lines (circles, rays, axes drawn as lines) as the small rectangles they cover in
// the plot box, for texts that keep off them: a label's veil then hides no line.
#pragma once

#include "plot/curve_samples.h"
#include "plot/plot_scene.h"

#include <QRectF>

#include <vector>

namespace quorvane {

/// Every Polyline of `elements` within `map`'s box: an upright or level piece as one thin
/// rectangle, a slanted one as squares a few pixels apart, each as wide as the stroke drawn
/// at `zoom` and its antialiasing.
[[nodiscard]] std::vector<QRectF> line_squares(const std::vector<Element>& elements, const PixelMap& map, double zoom);

}  // namespace quorvane
