// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/legend_frame.h"

#include "plot/device_image.h"
#include "plot/raster_stroke.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Draws the legend's background box on a layer just beneath the legend's own. Each draw first
// tries to copy a kept image of the box, repainting that image only when its look has changed, and
// otherwise paints the box directly; both paths share one painting routine. The fill and border
// are copied from the legend once, at construction, so they must be set on it beforehand.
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
    if (!draw_kept(painter, box)) {
        paint_box(*painter, box);
    }
}

void LegendFrame::paint_box(QPainter& painter, const QRectF& box) const
{
    painter.setBrush(brush);
    painter.setPen(pen);
    if (!draw_rect_on_image(painter, box, 0.0)) {
        painter.drawRect(box);
    }
}

bool LegendFrame::draw_kept(QCPPainter* painter, const QRectF& box)
{
    const std::optional<double> scale = copyable_scale(*painter);
    // Vector output such as PDF takes the direct path, so the box stays a shape there and not a
    // bitmap.
    if (!scale || painter->modes().testFlag(QCPPainter::pmVectorized)) {
        return false;
    }
    // The border and its antialiasing, in device pixels.
    const double reach = *scale * (pen.style() == Qt::NoPen ? 0.0 : std::max(pen.widthF(), 1.0)) + 1.0;
    // At scale 2 with a one-pixel border, reach is 2 * 1 + 1 = 3 device pixels.
    const DevicePixels pixels = device_pixels(painter->deviceTransform().mapRect(box), reach);
    // Brush and pen are left out because they never change after construction; code that alters
    // them must also clear `kept`.
    const Look look{box.size(), pixels.origin, *scale, int(painter->renderHints())};
    if (kept.isNull() || !(look == kept_look)) {
        kept = painted_device_image(pixels, *scale, painter->device()->logicalDpiY(), look.hints,
                                    [&](QPainter& on_image) { paint_box(on_image, QRectF(QPointF(), box.size())); });
        kept_look = look;
    }
    draw_device_image(*painter, pixels.corner, kept);
    return true;
}

}  // namespace quorvane
