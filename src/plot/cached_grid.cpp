// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_grid.h"

#include "plot/cached_traces.h"
#include "plot/dotted_lines.h"

#include <cmath>

namespace quorvane {

namespace {

// Room around the plot box for the pen and its antialiasing.
constexpr int picture_margin = 4;

}  // namespace

CachedGrid::CachedGrid(QCustomPlot* plot, const QColor& background)
    : QCPLayerable(plot, QStringLiteral("grid")), background(background)
{
    QCPLayer* grid_layer = plot->layer(QStringLiteral("grid"));
    for (QCPLayerable* child : grid_layer->children()) {
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
            if (child == axis->grid()) {
                axes.push_back(axis);
            }
        }
    }
    // The grids stay where their settings are read, on a layer that is never drawn.
    plot->addLayer(QStringLiteral("grid settings"), grid_layer, QCustomPlot::limBelow);
    QCPLayer* settings_layer = plot->layer(QStringLiteral("grid settings"));
    settings_layer->setVisible(false);
    for (QCPAxis* axis : axes) {
        axis->grid()->setLayer(settings_layer);
    }
    setLayer(grid_layer);
}

void CachedGrid::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeGrid);
}

CachedGrid::Lines CachedGrid::current_lines(const QCPPainter* painter) const
{
    Lines lines;
    lines.box = mParentPlot->axisRect()->rect();
    lines.pixel_ratio = painter->device()->devicePixelRatioF();
    lines.antialiased = painter->antialiasing();
    for (QCPAxis* axis : axes) {
        const QCPGrid* grid = axis->grid();
        lines.pens.push_back(grid->visible() ? grid->pen() : QPen(Qt::NoPen));
        std::vector<double>& pixels = lines.pixels.emplace_back();
        if (grid->visible()) {
            for (double tick : axis->tickVector()) {
                pixels.push_back(axis->coordToPixel(tick));
            }
        }
    }
    return lines;
}

// As QCPGrid draws its lines: one per tick across the whole plot box. Dashed lines are
// written straight into a picture's pixels where that gives QPainter's own.
void CachedGrid::draw_lines(QCPPainter* painter, const Lines& lines) const
{
    std::vector<QLineF> grid_lines;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (lines.pens[i].style() == Qt::NoPen) {
            continue;
        }
        painter->setPen(lines.pens[i]);
        const bool vertical = axes[i]->orientation() == Qt::Horizontal;
        grid_lines.clear();
        for (double t : lines.pixels[i]) {
            grid_lines.push_back(vertical ? QLineF(t, lines.box.bottom(), t, lines.box.top())
                                          : QLineF(lines.box.left(), t, lines.box.right(), t));
        }
        if (draw_dashed_lines_on_image(*painter, grid_lines.data(), int(grid_lines.size()))) {
            continue;
        }
        for (const QLineF& line : grid_lines) {
            painter->drawLine(line);
        }
    }
}

void CachedGrid::draw(QCPPainter* painter)
{
    Lines lines = current_lines(painter);
    // Exports at other scales, and a ratio that would place the picture off the pixel
    // grid, are drawn directly (and the traces beneath draw themselves).
    const double ratio = lines.pixel_ratio;
    if (!draws_kept_pictures(painter)) {
        draw_lines(painter, lines);
        return;
    }
    if (beneath != nullptr && !beneath->empty()) {
        lines.beneath_revision = beneath->revision();
        lines.x_range = mParentPlot->xAxis->range();
        lines.y_range = mParentPlot->yAxis->range();
    }
    if (picture.isNull() || !(lines == cached)) {
        const QRect area = lines.box.adjusted(-picture_margin, -picture_margin, picture_margin, picture_margin);
        if (lines.box.isEmpty()) {
            return;  // a canvas not laid out yet has no box to draw in
        }
        // Opaque, on the background it covers, so that drawing it is a plain copy.
        picture = QImage(area.size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(background);
        QCPPainter picture_painter(&picture);
        picture_painter.setAntialiasing(lines.antialiased);
        picture_painter.translate(-area.topLeft());
        draw_lines(&picture_painter, lines);
        if (lines.beneath_revision != 0) {
            beneath->draw_traces(&picture_painter);
        }
        picture_origin = area.topLeft();
        cached = std::move(lines);
    }
    // QCPPainter shifts by half a pixel while antialiasing; the picture has that shift inside.
    painter->setAntialiasing(false);
    painter->drawImage(picture_origin, picture);
}

}  // namespace quorvane
