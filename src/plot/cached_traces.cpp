// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_traces.h"

#include "plot/trace_graph.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Pins are drawn once into a kept picture, not on every move: every sample within a device
// pixel column and a twentieth of a device pixel of the stroked line.
constexpr double tolerance_in_device_pixels = 0.05;

}  // namespace

bool draws_kept_pictures(const QCPPainter* painter)
{
    const double ratio = painter->device()->devicePixelRatioF();
    return !painter->modes().testFlag(QCPPainter::pmNoCaching) && !painter->modes().testFlag(QCPPainter::pmVectorized) &&
           ratio == std::round(ratio);
}

CachedTraces::CachedTraces(QCustomPlot* plot, QCPLayer* layer) : QCPLayerable(plot)
{
    setLayer(layer);
}

void CachedTraces::set_traces(std::shared_ptr<const std::vector<Trace>> new_traces, std::vector<QPen> new_pens)
{
    if (new_traces == traces && new_pens == pens) {
        return;
    }
    traces = std::move(new_traces);
    pens = std::move(new_pens);
    ++changes;
}

QRect CachedTraces::clipRect() const
{
    return mParentPlot->xAxis->axisRect()->rect();
}

void CachedTraces::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aePlottables);
}

void CachedTraces::draw_traces(QCPPainter* painter) const
{
    if (empty()) {
        return;
    }
    const QCPAxis* x_axis = mParentPlot->xAxis;
    const QCPAxis* y_axis = mParentPlot->yAxis;
    const bool vectors = painter->modes().testFlag(QCPPainter::pmVectorized);
    const QTransform transform = painter->deviceTransform();
    const double scale = vectors ? painter->device()->devicePixelRatioF()
                                 : std::max({std::hypot(transform.m11(), transform.m12()),
                                             std::hypot(transform.m21(), transform.m22()), 1.0});
    const double tolerance = tolerance_in_device_pixels / scale;
    const double column_width = vectors ? 0.0 : 1.0 / scale;
    painter->save();
    // Clipped as a layer clips its children: to the rect one pixel up, set before the half
    // pixel that antialiasing shifts by (a picture painter is already shifted).
    const bool antialiased = painter->antialiasing();
    painter->setAntialiasing(false);
    painter->setClipRect(clipRect().translated(0, -1), Qt::IntersectClip);
    painter->setAntialiasing(antialiased);
    painter->setBrush(Qt::NoBrush);
    std::vector<QPointF> pixels;
    QPolygonF line;
    for (std::size_t i = 0; i < traces->size() && i < pens.size(); ++i) {
        const QList<QPointF>& points = (*traces)[i].points;
        pixels.clear();
        pixels.reserve(std::size_t(points.size()));
        for (const QPointF& point : points) {
            pixels.emplace_back(x_axis->coordToPixel(point.x()), y_axis->coordToPixel(point.y()));
        }
        // A non-finite vertex breaks the line, as it does a graph's.
        line.clear();
        painter->setPen(pens[i]);
        for (int index : vertices_to_draw(pixels, tolerance, column_width)) {
            const QPointF& p = pixels[std::size_t(index)];
            if (std::isfinite(p.x()) && std::isfinite(p.y())) {
                line.append(p);
                continue;
            }
            if (line.size() > 1) painter->drawPolyline(line);
            line.clear();
        }
        if (line.size() > 1) painter->drawPolyline(line);
    }
    painter->restore();
}

void CachedTraces::draw(QCPPainter* painter)
{
    // On screen the grid's picture already holds them.
    if (!draws_kept_pictures(painter)) {
        draw_traces(painter);
    }
}

}  // namespace quorvane
