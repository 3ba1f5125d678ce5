// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPen>
#include <QLineF>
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
/// transform, a clip that is not a rectangle, or a composition other than source-over. The
/// caller then strokes with the painter.
/// Short lines come here too: QPainter hands the spans of any tall fill to a pool of threads
/// and waits for them, which costs more than the whole fill on a busy machine.
[[nodiscard]] bool stroke_polyline_on_image(QPainter& painter, const QPointF* points, int count);

/// Strokes each of `count` lines in turn, each as stroke_polyline_on_image() strokes it, with
/// one look for the image behind the painter: a map's crosses are many short strokes, where
/// that look and the rasteriser's set-up cost more than the pixels.
[[nodiscard]] bool stroke_lines_on_image(QPainter& painter, const QLineF* lines, int count);

/// Fills and outlines `rect` (corners rounded by `radius`, 0 for square ones) with the
/// painter's brush and pen, as QPainter::drawRoundedRect does, straight into the image behind
/// it. Returns false, drawing nothing, for a pen or brush other than solid or none, for a
/// painter on a widget, or where stroke_polyline_on_image() would.
[[nodiscard]] bool draw_rect_on_image(QPainter& painter, const QRectF& rect, double radius);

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
/// As raster_target(), with antialiasing on or off.
[[nodiscard]] std::optional<RasterTarget> image_target(QPainter& painter);

/// Fills `rect` with `colour` on whole pixels, as an unantialiased QPainter::fillRect() does,
/// straight into the image behind the painter. Returns false, drawing nothing, where the
/// painter antialiases, only translating is not all its transform does, its opacity is below
/// one, or image_target() finds no image.
[[nodiscard]] bool fill_rect_on_image(QPainter& painter, const QRectF& rect, const QColor& colour);

/// Strokes a horizontal or vertical `line` with the painter's solid pen (square or flat
/// caps, cosmetic or not) straight into the image behind it, where the line's outline lies
/// on whole device pixels: there QPainter covers each of them fully. Returns false, drawing
/// nothing, elsewhere, or where raster_target() finds no image.
[[nodiscard]] bool stroke_aligned_line_on_image(QPainter& painter, const QLineF& line);


}  // namespace quorvane
