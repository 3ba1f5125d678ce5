// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>

class QPainter;

namespace quorvane {

/// Draws the polyline through `points` (a non-finite point breaks it) with the painter's
/// dotted pen straight into the image the painter draws on, each dot as a small square of its
/// exact area blended where the dash would be. A dash no longer than the pen is wide, of a pen
/// at most two widget pixels wide, is a square a pixel or two across: its coverage, not its
/// corners, is what the eye sees, and
/// stroking each one as a polygon costs a hundred times more. The pattern restarts on every
/// piece of line, as QPainter's does. Returns false, drawing nothing, for any other pen (solid,
/// longer dashes, offsets, other caps), painter or image than stroke_polyline_on_image() draws.
[[nodiscard]] bool stamp_dotted_polyline(QPainter& painter, const QPointF* points, int count);

}  // namespace quorvane
