// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_traces.h"

#include "plot/trace_graph.h"

#include <cmath>

namespace quorvane {

namespace {

// As TraceGraph: every sample within a twentieth of a device pixel of the stroked line.
constexpr double tolerance_in_device_pixels = 0.05;

}  // namespace

CachedTraces::CachedTraces(QCustomPlot* plot, QCPLayer* layer) : QCPLayerable(plot)
{
    setLayer(layer);
}

void CachedTraces::set_traces(std::shared_ptr<const std::vector<Trace>> traces, std::vector<QPen> pens)
{
    current.traces = std::move(traces);
    current.pens = std::move(pens);
}

QRect CachedTraces::clipRect() const
{
    return mParentPlot->axisRect()->rect();
}

void CachedTraces::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aePlottables);
}

void CachedTraces::draw_traces(QCPPainter* painter, const View& view) const
{
    const QCPAxis* x_axis = mParentPlot->xAxis;
    const QCPAxis* y_axis = mParentPlot->yAxis;
    const double tolerance = tolerance_in_device_pixels / view.pixel_ratio;
    painter->setBrush(Qt::NoBrush);
    std::vector<QPointF> pixels;
    QPolygonF line;
    for (std::size_t i = 0; i < view.traces->size() && i < view.pens.size(); ++i) {
        const QList<QPointF>& points = (*view.traces)[i].points;
        pixels.clear();
        pixels.reserve(std::size_t(points.size()));
        for (const QPointF& point : points) {
            pixels.emplace_back(x_axis->coordToPixel(point.x()), y_axis->coordToPixel(point.y()));
        }
        // A non-finite vertex breaks the line, as it does a graph's.
        line.clear();
        painter->setPen(view.pens[i]);
        for (int index : vertices_to_keep(pixels, tolerance)) {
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
}

void CachedTraces::draw(QCPPainter* painter)
{
    if (!current.traces || current.traces->empty()) {
        // Nothing to draw: let go of the last traces' points and picture too.
        cached = View{};
        picture = QImage();
        return;
    }
    current.box = mParentPlot->axisRect()->rect();
    current.x_range = mParentPlot->xAxis->range();
    current.y_range = mParentPlot->yAxis->range();
    current.pixel_ratio = painter->device()->devicePixelRatioF();
    current.antialiased = painter->antialiasing();
    // Exports at other scales, vector output, and a ratio that would place the picture off
    // the pixel grid are drawn directly.
    const double ratio = current.pixel_ratio;
    if (painter->modes().testFlag(QCPPainter::pmNoCaching) || painter->modes().testFlag(QCPPainter::pmVectorized) ||
        ratio != std::round(ratio)) {
        draw_traces(painter, current);
        return;
    }
    if (picture.isNull() || !(current == cached)) {
        picture = QImage(current.box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QCPPainter picture_painter(&picture);
        picture_painter.setAntialiasing(current.antialiased);
        picture_painter.translate(-current.box.topLeft());
        draw_traces(&picture_painter, current);
        cached = current;
    }
    // QCPPainter shifts by half a pixel while antialiasing; the picture has that shift inside.
    painter->setAntialiasing(false);
    painter->drawImage(current.box.topLeft(), picture);
}

}  // namespace quorvane
