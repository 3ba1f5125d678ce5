// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/raster_stroke.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <agg_basics.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <algorithm>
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

// The dashes as QPainter lays them: a pattern in line widths, restarting on every piece of
// line. Dashes thinner than a pixel, odd patterns and offsets are left to QPainter.
bool dashes_match(const QPen& pen, double device_width)
{
    if (pen.style() == Qt::SolidLine) {
        return true;
    }
    const QList<qreal> pattern = pen.dashPattern();
    return pen.style() == Qt::CustomDashLine && pen.capStyle() == Qt::FlatCap && pen.dashOffset() == 0.0 &&
           device_width >= 1.0 && !pattern.isEmpty() && pattern.size() % 2 == 0 &&
           std::all_of(pattern.cbegin(), pattern.cend(), [](qreal length) { return length > 0.0; });
}

template <typename Outline>
void stroke_outline(Outline& outline, const QPen& pen, double device_width, agg::rasterizer_scanline_aa<>& rasterizer)
{
    agg::conv_stroke<Outline> stroke(outline);
    stroke.width(device_width);
    stroke.line_join(join_of(pen.joinStyle()));
    stroke.line_cap(cap_of(pen.capStyle()));
    stroke.miter_limit(pen.miterLimit());
    rasterizer.add_path(stroke);
}

bool drawable(const QPointF& p)
{
    // As QCustomPlot breaks its lines: at NaN in either coordinate and at infinite values.
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Below this many vertices a solid line costs QPainter less: its spans of full coverage are
// filled, not blended pixel by pixel.
constexpr int fewest_vertices = 8;

}  // namespace

std::optional<RasterTarget> raster_target(QPainter& painter)
{
    if (!painter.isActive() || !painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    // A pixmap on a raster platform paints through its image's engine: that image is the target.
    QPaintEngine* engine = painter.paintEngine();
    auto* image = engine != nullptr ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
    const QTransform transform = painter.deviceTransform();
    if (image == nullptr || !image->isDetached() ||
        (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0.0) {
        return std::nullopt;
    }
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = transform.map(painter.clipRegion());
        if (region.rectCount() > 1) {
            return std::nullopt;
        }
        clip &= region.boundingRect();
    }
    return RasterTarget{image, transform, transform.m11(), clip};
}

bool stroke_polyline_on_image(QPainter& painter, const QPointF* points, int count)
{
    const QPen pen = painter.pen();
    if (pen.style() == Qt::SolidLine && count < fewest_vertices) {
        return false;
    }
    const std::optional<RasterTarget> raster = raster_target(painter);
    if (!raster || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() || pen.widthF() <= 0.0 ||
        !dashes_match(pen, pen.widthF() * raster->scale)) {
        return false;
    }
    QImage* image = raster->image;
    const QTransform& transform = raster->transform;
    const QRect& clip = raster->clip;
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
    const double device_width = pen.widthF() * transform.m11();
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.clip_box(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    if (pen.style() == Qt::SolidLine) {
        stroke_outline(path, pen, device_width, rasterizer);
    } else {
        agg::conv_dash<agg::path_storage> dashes(path);
        const QList<qreal> pattern = pen.dashPattern();
        for (qsizetype i = 0; i + 1 < pattern.size(); i += 2) {
            dashes.add_dash(pattern[i] * device_width, pattern[i + 1] * device_width);
        }
        stroke_outline(dashes, pen, device_width, rasterizer);
    }

    agg::rendering_buffer buffer(image->bits(), unsigned(image->width()), unsigned(image->height()),
                                 int(image->bytesPerLine()));
    // Premultiplied BGRA is QImage's ARGB32 in memory; an opaque RGB32 image stays opaque.
    agg::pixfmt_bgra32_pre pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32_pre> target(pixels);
    target.clip_box(clip.left(), clip.top(), clip.right(), clip.bottom());
    const QColor colour = pen.color();
    const double opacity = painter.opacity();
    agg::scanline_u8 scanline;
    agg::rgba8 paint(agg::int8u(colour.red()), agg::int8u(colour.green()), agg::int8u(colour.blue()),
                     agg::int8u(std::lround(colour.alpha() * opacity)));
    agg::render_scanlines_aa_solid(rasterizer, scanline, target, paint.premultiply());
    return true;
}

}  // namespace quorvane
