// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace quorvane {

/// A parametric curve (a circle, a ray, a filled region's outline) whose line is stroked
/// straight into the canvas image where it can be, as the traces are: a dotted circle costs
/// QPainter's dasher many small strokes on every redraw.
class SceneCurve : public QCPCurve {
public:
    using QCPCurve::QCPCurve;

protected:
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
};

}  // namespace quorvane
