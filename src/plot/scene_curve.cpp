// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/scene_curve.h"

#include "plot/dotted_curve.h"
#include "plot/raster_stroke.h"

namespace quorvane {

// Offers the line to the dotted stamper, then to the direct image stroke, and falls back to
// drawPolyline only when both return false.
void SceneCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    if (mLineStyle == lsNone || painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) {
        return;
    }
    // Must come before the strokes, which draw under the painter's antialiasing state.
    applyDefaultAntialiasingHint(painter);
    if (!stamp_dotted_polyline(*painter, lines.constData(), int(lines.size())) &&
        !stroke_polyline_on_image(*painter, lines.constData(), int(lines.size()))) {
        drawPolyline(painter, lines);
    }
}

}  // namespace quorvane
