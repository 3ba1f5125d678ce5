// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPen>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include <optional>

class QImage;
class QPainter;

namespace quorvane {

/// Strokes the polyline through `points` (a non-finite point breaks it) with the painter's
/// pen straight into the image the painter draws on (a raster pixmap's too), in one pass:
/// QPainter strokes a wide antialiased polyline at several times the cost for the same pixels.
/// Returns false, drawing nothing, where it cannot match the painter: no image behind it or
/// one shared with another, a brushed pen, dashes other than a plain pattern, a rotating
/// transform, a clip that is not a rectangle, or a composition other than source-over; also
/// for a solid line of a few vertices, which QPainter strokes more cheaply. The caller then
/// strokes with the painter.
[[nodiscard]] bool stroke_polyline_on_image(QPainter& painter, const QPointF* points, int count);

/// Where a painter's pixels can be written straight into: the image it draws on (a raster
/// pixmap's included), unshared, in a 32-bit format, with antialiasing on, source-over, a
/// transform that only translates and scales evenly, and a clip that is one rectangle.
struct RasterTarget {
    QImage* image = nullptr;
    QTransform transform;  // logical to device pixels
    double scale = 1.0;    // device pixels per logical pixel
    QRect clip;            // device pixels that may be written
};
[[nodiscard]] std::optional<RasterTarget> raster_target(QPainter& painter);

}  // namespace quorvane
