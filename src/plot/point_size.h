// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

/// Scene sizes are in points on a figure of 100 dots per inch.
constexpr double pixels_per_point = 100.0 / 72.0;

constexpr double to_pixels(double points) { return points * pixels_per_point; }

}  // namespace quorvane
