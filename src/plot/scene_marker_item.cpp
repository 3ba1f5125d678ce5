// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/scene_marker_item.h"

#include "plot/point_size.h"

namespace quorvane {

// Pins a disc to plot coordinates, so it moves with the axes while its pixel diameter stays as set
// at construction.
SceneMarkerItem::SceneMarkerItem(QCustomPlot* plot, const PointMarker& marker, double zoom)
    : QCPAbstractItem(plot), colour(marker.colour), diameter(to_pixels(marker.size, zoom)),
      position(createPosition(QLatin1String("centre")))
{
    position->setType(QCPItemPosition::ptPlotCoords);
    position->setCoords(marker.at);
}

void SceneMarkerItem::draw(QCPPainter* painter)
{
    const QPointF centre = position->pixelPosition();
    const double radius = diameter / 2.0;
    // With a diameter of 10, a centre up to 5 pixels outside the clip rect still gets its disc
    // drawn.
    if (!clipRect().adjusted(-radius, -radius, radius, radius).contains(centre.toPoint())) {
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(centre, radius, radius);
}

}  // namespace quorvane
