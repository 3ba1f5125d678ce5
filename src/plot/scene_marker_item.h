// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

namespace quorvane {

/// Draws one point marker as a filled disc, clipped to the axis rect like any trace:
/// a marker just outside the ranges still shows the part of its disc that lies inside.
class SceneMarkerItem : public QCPAbstractItem {
public:
    /// `zoom` scales the marker's size.
    SceneMarkerItem(QCustomPlot* plot, const PointMarker& marker, double zoom = 1.0);

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

protected:
    void draw(QCPPainter* painter) override;

private:
    QColor colour;
    double diameter;
    QCPItemPosition* position;
};

}  // namespace quorvane
