// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QRect>

#include <vector>

class QPainter;

namespace quorvane {

/// Draws the horizontal and vertical `lines` with the painter's dashed pen straight into the
/// image the painter draws on, giving the pixels QPainter's raster engine gives them: each dash
/// a rectangle blended with its exact area coverage, the pattern restarting at every line's
/// first point. QPainter dashes and rasterises them at many times the cost.
/// Returns false, drawing nothing, where it cannot match the painter: no image behind it or
/// one in another format, a slanted line, a pen other than a plain solid-colour pattern of
/// flat dashes wider than a device pixel, a transform other than a translation and a uniform
/// scale, clipping, opacity, no antialiasing, or a composition other than source-over. The
/// caller then draws with the painter.
/// With `touched`, adds to it, in the image's pixels, rectangles that hold every pixel drawn.
[[nodiscard]] bool draw_dashed_lines_on_image(QPainter& painter, const QLineF* lines, int count,
                                              std::vector<QRect>* touched = nullptr);

}  // namespace quorvane
