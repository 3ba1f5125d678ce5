// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_grid.h"

#include "plot/cached_traces.h"
#include "plot/dotted_lines.h"
#include "plot/raster_stroke.h"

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
    lines.box = mParentPlot->xAxis->axisRect()->rect();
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
// written straight into a picture's pixels where that gives QPainter's own. Returns whether
// every grid was, with the rectangles of the image's pixels it drew on added to `touched`.
bool CachedGrid::draw_lines(QCPPainter* painter, const Lines& lines, std::vector<QRect>* touched) const
{
    bool straight = true;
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
        if (draw_dashed_lines_on_image(*painter, grid_lines.data(), int(grid_lines.size()), touched)) {
            continue;
        }
        straight = false;
        for (const QLineF& line : grid_lines) {
            painter->drawLine(line);
        }
    }
    return straight;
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
    if (lines.box.isEmpty()) {
        return;  // a canvas not laid out yet has no box to draw in
    }
    if (!picture.is_null() && lines == cached) {
        // QCPPainter shifts by half a pixel while antialiasing; the picture has that shift inside.
        painter->setAntialiasing(false);
        picture.draw(*painter);
        return;
    }
    // Straight onto the canvas, on the background, and the picture then taken from its image:
    // no picture of the whole box is made beside it.
    const QRect area = lines.box.adjusted(-picture_margin, -picture_margin, picture_margin, picture_margin);
    painter->save();
    painter->setAntialiasing(false);
    const std::optional<QPoint> shift = whole_pixel_shift(*painter, ratio);
    const QRect device = shift ? QRect(area.topLeft() * int(ratio) + *shift, area.size() * int(ratio)) : QRect();
    const bool keeps = shift && image_target(*painter)->clip.contains(device);
    if (keeps) {
        painter->setClipping(false);  // as the picture was drawn; the area lies inside the clip
    }
    painter->fillRect(area, background);
    painter->setAntialiasing(lines.antialiased);
    std::vector<QRect> drawn;
    const bool straight = draw_lines(painter, lines, &drawn);
    if (lines.beneath_revision != 0) {
        beneath->draw_traces(painter);
    }
    painter->restore();
    picture = SparsePicture();
    if (keeps) {
        // Where only the dotted lines were drawn, and by this program, it knows where.
        if (whole) {
            drawn = {device};
        }
        picture = SparsePicture(*image_target(*painter)->image, device, int(ratio), area.topLeft(), background,
                                whole || (straight && lines.beneath_revision == 0) ? &drawn : nullptr);
        cached = std::move(lines);
    }
}

}  // namespace quorvane
