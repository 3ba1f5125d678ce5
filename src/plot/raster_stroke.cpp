// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/raster_stroke.h"

#include <QImage>
#include <QPainter>

#include <agg_basics.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <cmath>

namespace quorvane {

namespace {

agg::line_join_e join_of(Qt::PenJoinStyle style)
{
    switch (style) {
    case Qt::BevelJoin: return agg::bevel_join;
    case Qt::RoundJoin: return agg::round_join;
    default: break;
    }
    return agg::miter_join_revert;
}

agg::line_cap_e cap_of(Qt::PenCapStyle style)
{
    switch (style) {
    case Qt::SquareCap: return agg::square_cap;
    case Qt::RoundCap: return agg::round_cap;
    default: break;
    }
    return agg::butt_cap;
}

bool drawable(const QPointF& p)
{
    // As QCustomPlot breaks its lines: at NaN in either coordinate and at infinite values.
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

bool stroke_polyline_on_image(QPainter& painter, const QPointF* points, int count)
{
    auto* image = dynamic_cast<QImage*>(painter.device());
    const QPen pen = painter.pen();
    const QTransform transform = painter.deviceTransform();
    if (image == nullptr || !painter.isActive() || !painter.testRenderHint(QPainter::Antialiasing) ||
        (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() ||
        pen.widthF() <= 0.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0.0) {
        return false;
    }
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = transform.map(painter.clipRegion());
        if (region.rectCount() > 1) {
            return false;
        }
        clip &= region.boundingRect();
    }
    if (clip.isEmpty() || count < 2) {
        return true;
    }

    agg::path_storage path;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        if (!drawable(points[i])) {
            open = false;
            continue;
        }
        const QPointF p = transform.map(points[i]);
        if (open) {
            path.line_to(p.x(), p.y());
        } else {
            path.move_to(p.x(), p.y());
            open = true;
        }
    }
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(pen.widthF() * transform.m11());
    stroke.line_join(join_of(pen.joinStyle()));
    stroke.line_cap(cap_of(pen.capStyle()));
    stroke.miter_limit(pen.miterLimit());

    agg::rendering_buffer buffer(image->bits(), unsigned(image->width()), unsigned(image->height()),
                                 int(image->bytesPerLine()));
    // Premultiplied BGRA is QImage's ARGB32 in memory; an opaque RGB32 image stays opaque.
    agg::pixfmt_bgra32_pre pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32_pre> target(pixels);
    target.clip_box(clip.left(), clip.top(), clip.right(), clip.bottom());
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.clip_box(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    rasterizer.add_path(stroke);
    const QColor colour = pen.color();
    const double opacity = painter.opacity();
    agg::scanline_u8 scanline;
    agg::rgba8 paint(agg::int8u(colour.red()), agg::int8u(colour.green()), agg::int8u(colour.blue()),
                     agg::int8u(std::lround(colour.alpha() * opacity)));
    agg::render_scanlines_aa_solid(rasterizer, scanline, target, paint.premultiply());
    return true;
}

}  // namespace quorvane
