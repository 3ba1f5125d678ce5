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
/// rectangle as wide as its stroke at `zoom` and the antialiasing, a slanted or curved one as
/// squares about ten pixels wide and apart.
[[nodiscard]] std::vector<QRectF> line_squares(const std::vector<Element>& elements, const PixelMap& map, double zoom);

}  // namespace quorvane
