// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/cached_axes.h"

#include "plot/cached_traces.h"
#include "plot/raster_stroke.h"

#include <cmath>
#include <optional>

namespace quorvane {

namespace {

// QCPLayer draws its children, clipped and antialiased as each asks, only for QCustomPlot.
struct LayerDrawing : QCPLayer {
    using QCPLayer::draw;
};
constexpr auto draw_layer = &LayerDrawing::draw;

// The box's axes in one order: QCPAxisRect::axes() lists them as a hash orders them, which
// changes from run to run, and with it the order an exported SVG draws them in.
QList<QCPAxis*> box_axes(const QCPAxisRect* rect)
{
    QList<QCPAxis*> axes;
    for (const QCPAxis::AxisType type : {QCPAxis::atBottom, QCPAxis::atLeft, QCPAxis::atTop, QCPAxis::atRight}) {
        axes += rect->axes(type);
    }
    return axes;
}

// A layerable draws itself, and sets its antialiasing, only for its layer.
struct LayerableDrawing : QCPLayerable {
    using QCPLayerable::applyDefaultAntialiasingHint;
    using QCPLayerable::clipRect;
    using QCPLayerable::draw;
};

// As the layer draws its children (QCPLayer::draw), each clipped to its own rectangle within
// the painter's clip.
void draw_layer_within_clip(QCPLayer* layer, QCPPainter* painter)
{
    for (QCPLayerable* child : layer->children()) {
        if (!child->realVisibility()) {
            continue;
        }
        painter->save();
        painter->setClipRect((child->*&LayerableDrawing::clipRect)().translated(0, -1), Qt::IntersectClip);
        (child->*&LayerableDrawing::applyDefaultAntialiasingHint)(painter);
        (child->*&LayerableDrawing::draw)(painter);
        painter->restore();
    }
}

// The frame line of an axis, as QCustomPlot's axis painter places it: along the plot box's
// edge pixels, one pixel further out for the top and right axes.
QLineF frame_line(const QCPAxis& axis)
{
    const QRect box = axis.axisRect()->rect();
    const int offset = axis.offset();
    switch (axis.axisType()) {
    case QCPAxis::atLeft: {
        const QPointF origin = box.bottomLeft() + QPoint(-offset, 0);
        return {origin, origin + QPointF(0.0, -box.height())};
    }
    case QCPAxis::atRight: {
        const QPointF origin = box.bottomRight() + QPoint(offset, 0);
        return {origin + QPointF(1.0, 0.0), origin + QPointF(1.0, -box.height())};
    }
    case QCPAxis::atTop: {
        const QPointF origin = box.topLeft() + QPoint(0, -offset);
        return {origin + QPointF(0.0, -1.0), origin + QPointF(box.width(), -1.0)};
    }
    case QCPAxis::atBottom: break;
    }
    const QPointF origin = box.bottomLeft() + QPoint(0, offset);
    return {origin, origin + QPointF(box.width(), 0.0)};
}

}  // namespace

CachedAxes::CachedAxes(QCustomPlot* plot, const QColor& background)
    : QCPLayerable(plot, QStringLiteral("axes")), background(background)
{
    QCPLayer* axes_layer = plot->layer(QStringLiteral("axes"));
    plot->addLayer(QStringLiteral("axes settings"), axes_layer, QCustomPlot::limBelow);
    settings_layer = plot->layer(QStringLiteral("axes settings"));
    settings_layer->setVisible(false);
    for (QCPAxis* axis : box_axes(plot->xAxis->axisRect())) {
        axis->setLayer(settings_layer);
    }
    setLayer(axes_layer);
    grid_layer = plot->layer(QStringLiteral("grid"));
}

void CachedAxes::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeAxes);
}

CachedAxes::Look CachedAxes::current_look(const QCPPainter* painter) const
{
    Look look;
    look.size = mParentPlot->viewport().size();
    look.box = mParentPlot->xAxis->axisRect()->rect();
    look.pixel_ratio = painter->device()->devicePixelRatioF();
    look.antialiased = painter->antialiasing();
    look.hints = mParentPlot->plottingHints();
    look.scaled_hairlines = painter->modes().testFlag(QCPPainter::pmNonCosmetic);
    look.frame_whole = frame_lines_whole(look.pixel_ratio, look.scaled_hairlines);
    for (const QCPAxis* axis : box_axes(mParentPlot->xAxis->axisRect())) {
        look.axes.push_back({axis->visible(), axis->offset(), axis->range(), axis->tickVector(),
                             axis->tickVectorLabels(), axis->label(), axis->labelFont(), axis->tickLabelFont(),
                             axis->labelColor(), axis->tickLabelColor(), axis->basePen(), axis->tickPen(), axis->ticks(),
                             axis->tickLabels(), axis->tickLengthIn(), axis->tickLengthOut(), axis->labelPadding(),
                             axis->tickLabelPadding(), axis->padding(), axis->tickLabelRotation(),
                             axis->grid()->visible() ? axis->grid()->pen() : QPen(Qt::NoPen)});
    }
    return look;
}

void CachedAxes::draw_axes(QCPPainter* painter, bool with_frame_lines, bool within_clip)
{
    const QList<QCPAxis*> axes = box_axes(mParentPlot->xAxis->axisRect());
    std::vector<QPen> pens;
    if (!with_frame_lines) {
        for (QCPAxis* axis : axes) {
            pens.push_back(axis->basePen());
            axis->setBasePen(Qt::NoPen);
        }
    }
    settings_layer->setVisible(true);
    if (within_clip) {
        draw_layer_within_clip(settings_layer, painter);
    } else {
        (settings_layer->*draw_layer)(painter);
    }
    settings_layer->setVisible(false);
    for (std::size_t i = 0; i < pens.size(); ++i) {
        axes[qsizetype(i)]->setBasePen(pens[i]);
    }
}

// In the axes' order, each as its layer would clip and antialias it.
void CachedAxes::draw_frame_lines(QCPPainter* painter) const
{
    for (const QCPAxis* axis : box_axes(mParentPlot->xAxis->axisRect())) {
        if (!axis->visible()) {
            continue;
        }
        painter->save();
        painter->setClipRect(mParentPlot->viewport().translated(0, -1));
        painter->setAntialiasing(mParentPlot->antialiasedElements().testFlag(QCP::aeAxes));
        painter->setPen(axis->basePen());
        const QLineF line = frame_line(*axis);
        if (!stroke_aligned_line_on_image(*painter, line)) {
            painter->drawLine(line);
        }
        painter->restore();
    }
}

// Antialiased, a line is drawn half a pixel down and right of its coordinates; a hairline
// is one device pixel wide, or one logical pixel where hairlines are scaled.
bool CachedAxes::frame_lines_whole(double pixel_ratio, bool scaled_hairlines) const
{
    if (!mParentPlot->antialiasedElements().testFlag(QCP::aeAxes)) {
        return false;
    }
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-9; };
    for (const QCPAxis* axis : box_axes(mParentPlot->xAxis->axisRect())) {
        if (!axis->visible()) {
            continue;
        }
        const QPen pen = axis->basePen();
        if (pen.style() != Qt::SolidLine || pen.color().alpha() != 255 ||
            (pen.capStyle() != Qt::SquareCap && pen.capStyle() != Qt::FlatCap)) {
            return false;
        }
        const double hairline = scaled_hairlines ? pixel_ratio : 1.0;
        const double width = pen.widthF() == 0.0 ? hairline : pen.isCosmetic() ? 1.0 : pen.widthF() * pixel_ratio;
        const double cap = pen.capStyle() == Qt::SquareCap ? 0.5 * width : 0.0;
        const QLineF line = frame_line(*axis);
        const bool horizontal = line.y1() == line.y2();
        const double across = ((horizontal ? line.y1() : line.x1()) + 0.5) * pixel_ratio;
        const double from = (std::min(horizontal ? line.x1() : line.y1(), horizontal ? line.x2() : line.y2()) + 0.5) * pixel_ratio;
        const double to = (std::max(horizontal ? line.x1() : line.y1(), horizontal ? line.x2() : line.y2()) + 0.5) * pixel_ratio;
        if (!whole(across - 0.5 * width) || !whole(across + 0.5 * width) || !whole(from - cap) || !whole(to + cap)) {
            return false;
        }
    }
    return true;
}

void CachedAxes::make_edges(const QRect& box)
{
    double reach = 0.0;  // logical pixels from a frame line's middle, cap included
    for (const QCPAxis* axis : box_axes(mParentPlot->xAxis->axisRect())) {
        for (const QPen& pen : {axis->basePen(), axis->tickPen()}) {
            const double width = pen.isCosmetic() || pen.widthF() == 0.0 ? 1.0 : pen.widthF();
            reach = std::max(reach, pen.capStyle() == Qt::FlatCap ? 0.5 * width : width);
        }
    }
    const int depth = int(std::ceil(reach)) + 2;
    const int top_depth = std::min(depth, box.height());
    const int bottom_depth = std::min(depth, box.height() - top_depth);
    const int side_height = box.height() - top_depth - bottom_depth;
    const int left_depth = std::min(depth, box.width());
    const int right_depth = std::min(depth, box.width() - left_depth);
    // Apart from one another: where two met, the axes would be blended there twice.
    const std::array<QRect, 4> areas{
        QRect(box.left(), box.top(), box.width(), top_depth),
        QRect(box.left(), box.bottom() + 1 - bottom_depth, box.width(), bottom_depth),
        QRect(box.left(), box.top() + top_depth, left_depth, side_height),
        QRect(box.right() + 1 - right_depth, box.top() + top_depth, right_depth, side_height)};
    edges.clear();
    for (const QRect& area : areas) {
        if (area.isEmpty()) {
            continue;
        }
        QImage image(area.size() * cached.pixel_ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(cached.pixel_ratio);
        image.fill(Qt::transparent);
        QCPPainter edge_painter(&image);
        if (cached.scaled_hairlines) {
            edge_painter.setMode(QCPPainter::pmNonCosmetic);
        }
        edge_painter.translate(-area.topLeft());
        edge_painter.setAntialiasing(cached.antialiased);
        draw_axes(&edge_painter, true);
        edges.push_back({area.topLeft(), std::move(image)});
    }
}

void CachedAxes::draw(QCPPainter* painter)
{
    // Exports at other scales, and a ratio that would place the picture off the pixel grid,
    // draw the axes themselves.
    if (!draws_kept_pictures(painter)) {
        draw_axes(painter, true);
        return;
    }
    Look look = current_look(painter);
    if (look.box.isEmpty()) {
        return;  // a canvas not laid out yet has no box to draw around
    }
    // Everything outside where the curves may be drawn (a layer clips them to the plot box
    // moved one pixel up); there the grid's picture lies beneath them.
    const QRect box = look.box.adjusted(0, -1, 0, 0);
    const int width = look.size.width();
    const int height = look.size.height();
    const std::array<QRect, 4> areas{QRect(0, 0, width, box.top()),
                                     QRect(0, box.bottom() + 1, width, height - box.bottom() - 1),
                                     QRect(0, box.top(), box.left(), box.height()),
                                     QRect(box.right() + 1, box.top(), width - box.right() - 1, box.height())};
    // This also covers what the canvas's buffer held before, which is therefore not cleared.
    // QCPPainter shifts by half a pixel while antialiasing, which a copy must not.
    // The layer clips its children one pixel short of the canvas's bottom edge.
    painter->save();
    painter->setClipping(false);
    painter->setAntialiasing(false);
    if (bands.empty() || !(look == cached)) {
        cached = std::move(look);
        draw_and_keep_bands(painter, areas);
        // Frame lines that only partly cover their pixels show the curves and the tick
        // marks through them: inside the box they are blended from strips of their own.
        if (cached.frame_whole) {
            edges.clear();
        } else {
            make_edges(box);
        }
    } else {
        for (const SparsePicture& band : bands) {
            band.draw(*painter);
        }
    }
    for (const Edge& edge : edges) {
        painter->drawImage(edge.origin, edge.image);
    }
    painter->restore();
    if (edges.empty()) {
        draw_frame_lines(painter);
    }
}

// Straight onto the canvas, and the bands then taken from its image: no picture of the whole
// canvas is made beside it. `painter` neither clips nor antialiases.
void CachedAxes::draw_and_keep_bands(QCPPainter* painter, const std::array<QRect, 4>& areas)
{
    QRegion outside;
    for (const QRect& area : areas) {
        painter->fillRect(area, background);
        outside += area;
    }
    // The grid's lines reach past the box's edge where they are antialiased; the axes are
    // drawn over them. The grid's picture is clipped to one band at a time: filled within a
    // region, its box would be drawn span by span, by a pool of threads.
    for (const QRect& area : areas) {
        painter->setClipRect(area);
        draw_layer_within_clip(grid_layer, painter);
    }
    // The axes' clip is set under the half-pixel shift of their layer's antialiasing.
    painter->setClipRegion(outside);
    painter->setAntialiasing(cached.antialiased);
    draw_axes(painter, !cached.frame_whole, true);
    painter->setAntialiasing(false);
    painter->setClipping(false);
    bands.clear();
    const std::optional<QPoint> shift = whole_pixel_shift(*painter, cached.pixel_ratio);
    if (!shift) {
        return;  // drawn anew every time
    }
    const QImage& image = *image_target(*painter)->image;
    const int ratio = int(cached.pixel_ratio);
    for (const QRect& area : areas) {
        if (!area.isEmpty()) {
            const std::vector<QRect> all{QRect(area.topLeft() * ratio + *shift, area.size() * ratio)};
            bands.emplace_back(image, all.front(), ratio, area.topLeft(), background, whole ? &all : nullptr);
        }
    }
}

bool CachedAxes::covers_canvas(double pixel_ratio) const
{
    return pixel_ratio == std::round(pixel_ratio) && !mParentPlot->xAxis->axisRect()->rect().isEmpty();
}

}  // namespace quorvane
