// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/legend_frame.h"

#include "plot/raster_stroke.h"

namespace quorvane {

LegendFrame::LegendFrame(QCustomPlot* plot, QCPLegend* legend)
    : QCPLayerable(plot), legend(legend), brush(legend->brush()), pen(legend->borderPen())
{
    legend->setBrush(Qt::NoBrush);
    legend->setBorderPen(Qt::NoPen);
    const QString name = QStringLiteral("legend frame");
    plot->addLayer(name, legend->layer(), QCustomPlot::limBelow);
    setLayer(name);
}

void LegendFrame::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, legend->antialiased(), QCP::aeLegend);
}

void LegendFrame::draw(QCPPainter* painter)
{
    if (!legend->realVisibility()) {
        return;
    }
    const QRectF box = legend->outerRect();
    painter->setBrush(brush);
    painter->setPen(pen);
    if (!draw_rect_on_image(*painter, box, 0.0)) {
        painter->drawRect(box);
    }
}

}  // namespace quorvane
