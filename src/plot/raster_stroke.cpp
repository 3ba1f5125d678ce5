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
#include <agg_rounded_rect.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvane {

namespace {

// Draws lines and rectangles straight into the QImage behind a QPainter instead of through
// QPainter itself. Each drawing function first reads the painter's state into a RasterTarget:
// image, transform, scale and clip in device pixels. It answers false, with no pixel changed,
// where it cannot match the painter's settings, so that the caller can draw with the painter; true
// means done, even if nothing was visible. Antialiased shapes go as outlines through an AGG
// rasterizer to fill_coverage(), while shapes that fill whole pixels skip it and go to
// blend_pixels(). Nothing is kept between calls.
agg::line_join_e join_of(Qt::PenJoinStyle style)
{
    switch (style) {
    case Qt::BevelJoin: return agg::bevel_join;
    case Qt::RoundJoin: return agg::round_join;
    default: break;
    }
    // Miter joins end up here too. Past the miter limit this kind falls back to a plain bevel.
    return agg::miter_join_revert;
}

// Flat caps take the default, butt: the stroke stops at the end point, where square and round caps
// reach half a width beyond it.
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

// Adds the stroke of `outline` to what the rasterizer already holds, without resetting or
// painting. The outline is in device pixels, so the width must be too. It is a template because
// paths, dashed paths and rounded rectangles are separate AGG types. The settings come before
// add_path(), which pulls the vertices through the stroke at once.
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

// Blends what the rasterizer covers, in one colour, into the target's image.
void fill_coverage(const RasterTarget& raster, agg::rasterizer_scanline_aa<>& rasterizer, const QColor& colour,
                   double opacity)
{
    // bits() would copy an image that shares its data, and the painting would miss the painter's
    // own; image_target() therefore accepts only a detached one.
    QImage* image = raster.image;
    agg::rendering_buffer buffer(image->bits(), unsigned(image->width()), unsigned(image->height()),
                                 int(image->bytesPerLine()));
    // Premultiplied BGRA is QImage's ARGB32 in memory; an opaque RGB32 image stays opaque.
    agg::pixfmt_bgra32_pre pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32_pre> target(pixels);
    // The renderer's box names the last pixel inside, while the rasterizer's box is in edge
    // coordinates and needs one more: for pixels 0 to 99 the callers pass 100 there.
    target.clip_box(raster.clip.left(), raster.clip.top(), raster.clip.right(), raster.clip.bottom());
    agg::scanline_p8 scanline;
    // The opacity is folded into the alpha, so 255 at 0.5 becomes 128. The pixel format expects
    // premultiplied paint, hence the premultiply() below.
    agg::rgba8 paint(agg::int8u(colour.red()), agg::int8u(colour.green()), agg::int8u(colour.blue()),
                     agg::int8u(std::lround(colour.alpha() * opacity)));
    agg::render_scanlines_aa_solid(rasterizer, scanline, target, paint.premultiply());
}

}  // namespace

// For the shapes that AGG antialiases and for aligned lines. fill_rect_on_image() needs the
// opposite hint and asks image_target() directly.
std::optional<RasterTarget> raster_target(QPainter& painter)
{
    if (!painter.testRenderHint(QPainter::Antialiasing)) {
        return std::nullopt;
    }
    return image_target(painter);
}

// The image pointer in the result is borrowed from the painter's device, so the result should not
// outlive the drawing call.
std::optional<RasterTarget> image_target(QPainter& painter)
{
    if (!painter.isActive() || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    // A pixmap on a raster platform paints through its image's engine: that image is the target.
    QPaintEngine* engine = painter.paintEngine();
    auto* image = engine != nullptr ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
    const QTransform transform = painter.deviceTransform();
    // Rotation, shear, mirroring and unequal scales are refused because one positive factor must
    // turn pen widths and radii into device pixels: at scale 2 a pen of 1.5 is 3 pixels wide.
    if (image == nullptr || !image->isDetached() ||
        (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0.0) {
        return std::nullopt;
    }
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = transform.map(painter.clipRegion());
        // AGG gets a single clip box, so a clip made of several rectangles is refused. An empty
        // region passes and leaves an empty clip, for which there is nothing to draw.
        if (region.rectCount() > 1) {
            return std::nullopt;
        }
        clip &= region.boundingRect();
    }
    return RasterTarget{image, transform, transform.m11(), clip};
}

namespace {

// Whether the painter's pen strokes straight into `raster`.
bool strokes_on(const QPen& pen, const std::optional<RasterTarget>& raster)
{
    // `raster` is tested first because the last condition reads it. Cosmetic and zero-width pens
    // are refused since their width does not follow the scale.
    return raster && pen.brush().style() == Qt::SolidPattern && !pen.isCosmetic() && pen.widthF() > 0.0 &&
           dashes_match(pen, pen.widthF() * raster->scale);
}

// Strokes the polyline through `points` with `pen` into `raster`, `rasterizer` reset first.
void stroke_into(const RasterTarget& raster, const QPen& pen, double opacity, const QPointF* points, int count,
                 agg::rasterizer_scanline_aa<>& rasterizer)
{
    const QTransform& transform = raster.transform;
    const QRect& clip = raster.clip;
    agg::path_storage path;
    // Whether the next point continues a piece. The points A, B, NaN, C, D give two pieces, A to B
    // and C to D, with no line across the gap.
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
    // stroke_lines_on_image() passes the same rasterizer for line after line; emptying it keeps an
    // earlier line from being blended again.
    rasterizer.reset();
    rasterizer.clip_box(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    if (pen.style() == Qt::SolidLine) {
        stroke_outline(path, pen, device_width, rasterizer);
    } else {
        agg::conv_dash<agg::path_storage> dashes(path);
        const QList<qreal> pattern = pen.dashPattern();
        // The pattern counts in pen widths, AGG in pixels: {4, 2} at a width of 1.5 pixels gives 6
        // on and 3 off. dashes_match() has already ensured that the entries come in pairs.
        for (qsizetype i = 0; i + 1 < pattern.size(); i += 2) {
            dashes.add_dash(pattern[i] * device_width, pattern[i + 1] * device_width);
        }
        stroke_outline(dashes, pen, device_width, rasterizer);
    }
    fill_coverage(raster, rasterizer, pen.color(), opacity);
}

}  // namespace

bool stroke_polyline_on_image(QPainter& painter, const QPointF* points, int count)
{
    const QPen pen = painter.pen();
    const std::optional<RasterTarget> raster = raster_target(painter);
    if (!strokes_on(pen, raster)) {
        return false;
    }
    // Nothing to draw counts as done, so that the caller does not try again with QPainter.
    if (raster->clip.isEmpty() || count < 2) {
        return true;
    }
    agg::rasterizer_scanline_aa<> rasterizer;
    // The whole polyline is filled in one pass, so a translucent line is blended once per pixel
    // even where it crosses itself.
    stroke_into(*raster, pen, painter.opacity(), points, count, rasterizer);
    return true;
}

bool stroke_lines_on_image(QPainter& painter, const QLineF* lines, int count)
{
    const QPen pen = painter.pen();
    const std::optional<RasterTarget> raster = raster_target(painter);
    if (!strokes_on(pen, raster)) {
        return false;
    }
    if (raster->clip.isEmpty()) {
        return true;
    }
    agg::rasterizer_scanline_aa<> rasterizer;
    const double opacity = painter.opacity();
    for (int i = 0; i < count; ++i) {
        const std::array<QPointF, 2> ends{lines[i].p1(), lines[i].p2()};
        // Each line is filled by itself: translucent lines add up where they cross, and dashes
        // start anew on each.
        stroke_into(*raster, pen, opacity, ends.data(), 2, rasterizer);
    }
    return true;
}

bool draw_rect_on_image(QPainter& painter, const QRectF& rect, double radius)
{
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    // A widget's painter is left to QPainter: on the pole map, after the window left full
    // screen, label veils written straight into the window's image came out over the labels'
    // text drawn after them.
    const int device_type = painter.device() != nullptr ? painter.device()->devType() : QInternal::Widget;
    if (device_type != QInternal::Image && device_type != QInternal::Pixmap) {
        return false;
    }
    const std::optional<RasterTarget> raster = raster_target(painter);
    const bool outlined = pen.style() != Qt::NoPen;
    if (!raster || (outlined && (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
                                 pen.isCosmetic() || pen.widthF() <= 0.0)) ||
        (brush.style() != Qt::NoBrush && brush.style() != Qt::SolidPattern)) {
        return false;
    }
    const QRectF device = raster->transform.mapRect(rect);
    const double device_radius = radius * raster->scale;
    agg::path_storage square;
    square.move_to(device.left(), device.top());
    square.line_to(device.right(), device.top());
    square.line_to(device.right(), device.bottom());
    square.line_to(device.left(), device.bottom());
    // Closed, so that the stroke makes a join at the first corner instead of two caps.
    square.close_polygon();
    agg::rounded_rect rounded(device.left(), device.top(), device.right(), device.bottom(), device_radius);
    rounded.approximation_scale(raster->scale);
    // Hands `stroke` the outline that fits the radius. The two outlines differ in type, so the
    // callbacks below take their path as `auto&`.
    const auto outline = [&](agg::rasterizer_scanline_aa<>& rasterizer, auto stroke) {
        if (device_radius > 0.0) {
            stroke(rasterizer, rounded);
        } else {
            stroke(rasterizer, square);
        }
    };
    const double opacity = painter.opacity();
    // The fill goes first because the pen is centred on the edge: a pen 2 pixels wide covers the
    // outermost pixel of the fill and one pixel outside it.
    if (brush.style() == Qt::SolidPattern) {
        agg::rasterizer_scanline_aa<> rasterizer;
        rasterizer.clip_box(raster->clip.left(), raster->clip.top(), raster->clip.right() + 1, raster->clip.bottom() + 1);
        outline(rasterizer, [](agg::rasterizer_scanline_aa<>& r, auto& path) { r.add_path(path); });
        fill_coverage(*raster, rasterizer, brush.color(), opacity);
    }
    if (outlined) {
        agg::rasterizer_scanline_aa<> rasterizer;
        rasterizer.clip_box(raster->clip.left(), raster->clip.top(), raster->clip.right() + 1, raster->clip.bottom() + 1);
        const double width = pen.widthF() * raster->scale;
        outline(rasterizer, [&](agg::rasterizer_scanline_aa<>& r, auto& path) { stroke_outline(path, pen, width, r); });
        fill_coverage(*raster, rasterizer, pen.color(), opacity);
    }
    return true;
}

namespace {

// Blends `colour` over whole device pixels, as QPainter blends a solid colour: c·k/255
// rounded per 8-bit channel.
void blend_pixels(QImage& image, const QRect& pixels, QRgb premultiplied)
{
    // The share of the old pixel that stays. `pixels` must already lie inside the image, as the
    // loops below check no bounds; both callers clip it.
    const uint keep = 255 - uint(qAlpha(premultiplied));
    const auto scaled = [keep](QRgb pixel) {
        // Spreads the four channels into 16-bit lanes to multiply them together. The largest sum,
        // 65025 + 254 + 128, still fits a lane, so none carries into the next. A channel of 200
        // with keep 127 gives 25400, then 25400 + 99 + 128 = 25627, and shifted by 8 it is 100.
        std::uint64_t t = ((std::uint64_t(pixel) | (std::uint64_t(pixel) << 24)) & 0x00ff00ff00ff00ffULL) * keep;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
        t &= 0x00ff00ff00ff00ffULL;
        // Folds the lanes back: green and alpha sit in the upper half and move down by 24 bits to
        // their places between blue and red.
        return QRgb(t | (t >> 24));
    };
    // Rows by stride: a vertical line is hundreds of rows of one pixel.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        // Opaque paint leaves nothing of the old pixels, so the row is simply overwritten.
        if (keep == 0) {
            std::fill(row + pixels.left(), row + pixels.right() + 1, premultiplied);
            continue;
        }
        int x = pixels.left();
#ifdef __SSE2__
        // Four pixels at a time, each channel in a 16-bit lane: the same sums as scaled().
        const __m128i zero = _mm_setzero_si128();
        const __m128i factor = _mm_set1_epi16(short(keep));
        const __m128i half = _mm_set1_epi16(0x80);
        const __m128i paint = _mm_set1_epi32(int(premultiplied));
        const auto scaled_lanes = [&](__m128i lanes) {
            const __m128i t = _mm_mullo_epi16(lanes, factor);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
        };
        // Runs only while four whole pixels remain; the loop after it takes the rest. A row of ten
        // pixels is two rounds here and two single pixels there.
        for (; x + 3 <= pixels.right(); x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i kept = _mm_packus_epi16(scaled_lanes(_mm_unpacklo_epi8(four, zero)),
                                                  scaled_lanes(_mm_unpackhi_epi8(four, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_add_epi8(kept, paint));
        }
#endif
        for (; x <= pixels.right(); ++x) {
            // The plain sum cannot carry between channels: premultiplied paint is at most its
            // alpha, and the scaled old channel at most 255 minus that alpha. An opaque pixel
            // stays opaque for the same reason.
            row[x] = premultiplied + scaled(row[x]);
        }
    }
}

// The colour at the painter's opacity, premultiplied; nothing where the opacity would need
// another rounding than QPainter's.
std::optional<QRgb> painted(const QColor& colour, double opacity)
{
    const QRgb paint = qPremultiply(colour.rgba());
    // Fully transparent paint passes at any opacity, since it changes no pixel either way.
    if (opacity != 1.0 && qAlpha(paint) != 0) {
        return std::nullopt;
    }
    return paint;
}

bool whole(double value)
{
    // The tolerance absorbs rounding errors from the transform; 12.5 is refused, and so is NaN,
    // for which the comparison is false.
    return std::abs(value - std::round(value)) < 1e-9;
}

}  // namespace

bool fill_rect_on_image(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const std::optional<RasterTarget> target = image_target(painter);
    // Only a shift is accepted here; a scaled painter is left to QPainter.
    if (!target || painter.testRenderHint(QPainter::Antialiasing) || target->transform.type() > QTransform::TxTranslate) {
        return false;
    }
    const std::optional<QRgb> paint = painted(colour, painter.opacity());
    if (!paint) {
        return false;  // a painter's opacity below one: left to QPainter
    }
    // Whole pixels, rounded as QPainter rounds an unantialiased rectangle's edges.
    const QRectF device = target->transform.mapRect(rect).normalized();
    // QRect includes its last pixel, hence the minus one. Edges at 10.4 and 14.6 round to 10 and
    // 15 and fill pixels 10 to 14, so rectangles that share an edge neither overlap nor leave a
    // gap.
    const QRect pixels = QRect(QPoint(qRound(device.left()), qRound(device.top())),
                               QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1)) &
                         target->clip;
    if (!pixels.isEmpty() && qAlpha(*paint) != 0) {
        blend_pixels(*target->image, pixels, *paint);
    }
    return true;
}

namespace {

// The device pixels a horizontal or vertical line fills whole (clipped), if it does.
std::optional<QRect> aligned_line_pixels(QPainter& painter, const QLineF& line)
{
    const QPen pen = painter.pen();
    const std::optional<RasterTarget> target = raster_target(painter);
    // Slanted lines and round caps never fill whole pixels only. Cosmetic pens are allowed here,
    // unlike in strokes_on().
    if (!target || pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        (pen.capStyle() != Qt::SquareCap && pen.capStyle() != Qt::FlatCap) ||
        (line.x1() != line.x2() && line.y1() != line.y2()) || !painted(pen.color(), painter.opacity())) {
        return std::nullopt;
    }
    // The outline in device pixels: a cosmetic pen is one device pixel wide.
    const double width = pen.isCosmetic() || pen.widthF() == 0.0 ? 1.0 : pen.widthF() * target->scale;
    const double cap = pen.capStyle() == Qt::SquareCap ? 0.5 * width : 0.0;
    const QRectF along = target->transform.mapRect(QRectF(line.p1(), line.p2()).normalized());
    // A vertical line at x = 10.5, one pixel wide with flat caps, from y = 2 to 8, covers 10 to 11
    // across: column 10, rows 2 to 7. Square caps would stretch it to 1.5 and 8.5, which the check
    // below refuses.
    const QRectF outline = line.x1() == line.x2()
                               ? QRectF(QPointF(along.center().x() - 0.5 * width, along.top() - cap),
                                        QPointF(along.center().x() + 0.5 * width, along.bottom() + cap))
                               : QRectF(QPointF(along.left() - cap, along.center().y() - 0.5 * width),
                                        QPointF(along.right() + cap, along.center().y() + 0.5 * width));
    // Only where it covers whole pixels is every pixel of it fully covered, as QPainter covers it.
    if (!whole(outline.left()) || !whole(outline.right()) || !whole(outline.top()) || !whole(outline.bottom())) {
        return std::nullopt;
    }
    return QRect(QPoint(int(std::round(outline.left())), int(std::round(outline.top()))),
                 QPoint(int(std::round(outline.right())) - 1, int(std::round(outline.bottom())) - 1)) &
           target->clip;
}

}  // namespace

bool stroke_aligned_line_on_image(QPainter& painter, const QLineF& line)
{
    const std::optional<QRect> pixels = aligned_line_pixels(painter, line);
    if (!pixels) {
        return false;
    }
    // Safe to dereference: aligned_line_pixels() gives no pixels when painted() gives no colour.
    // The image_target() below likewise repeats a check that has just passed for the same painter.
    const QRgb paint = *painted(painter.pen().color(), painter.opacity());
    if (!pixels->isEmpty() && qAlpha(paint) != 0) {
        blend_pixels(*image_target(painter)->image, *pixels, paint);
    }
    return true;
}

}  // namespace quorvane
