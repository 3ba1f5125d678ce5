// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/dotted_lines.h"

#include "plot/raster_stroke.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRgba64>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quorvane {

namespace {

// Edges are measured in 16.16 fixed point and coverage truncated as QPainter's rasteriser does,
// so that the pixels at a dash's edges get the very same levels.
using Fixed = std::int32_t;
constexpr Fixed fixed_one = 1 << 16;

Fixed to_fixed(double x)
{
    return Fixed(x * fixed_one);
}

// Each 8-bit channel of `x` times `a` / 255, rounded as QPainter rounds it.
std::uint32_t byte_mul(std::uint32_t x, std::uint32_t a)
{
    constexpr std::uint64_t channels = 0x00ff00ff00ff00ffULL;
    std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & channels) * a;
    t = ((t + ((t >> 8) & channels) + 0x0080008000800080ULL) >> 8) & channels;
    return std::uint32_t(t) | std::uint32_t(t >> 24);
}

// Where the dashes go: the image's pixels and the device rectangle they may cover.
struct Target {
    uchar* bits;
    qsizetype stride;
    QRect clip;
    // The pen's colour premultiplied by its alpha and by each coverage (0–255), worked out
    // once: most pixels are covered in part, a few levels apart.
    std::array<std::uint32_t, 256> paint;

    Target(QImage& image, std::uint32_t colour) : bits(image.bits()), stride(image.bytesPerLine()), clip(image.rect())
    {
        for (std::uint32_t coverage = 0; coverage < 255; ++coverage) {
            paint[coverage] = byte_mul(colour, coverage);
        }
        paint[255] = colour;
    }

    // Source-over of the colour at `coverage` on `length` pixels from (x, y).
    void blend(int x, int length, int y, int coverage) const
    {
        if (coverage <= 0) {
            return;
        }
        const std::uint32_t colour = paint[coverage];
        const std::uint32_t keep = 255 - (colour >> 24);
        auto* pixel = reinterpret_cast<std::uint32_t*>(bits + y * stride) + x;
        for (int i = 0; i < length; ++i) {
            pixel[i] = keep == 0 ? colour : colour + byte_mul(pixel[i], keep);
        }
    }

    // One dash, the rectangle [left, right) × [top, bottom) in device pixels: each pixel gets
    // the share of its area the rectangle covers, the columns' shares times the rows'.
    void fill(double left, double right, double top, double bottom) const
    {
        left = std::clamp(left, double(clip.left()), double(clip.right() + 1));
        right = std::clamp(right, double(clip.left()), double(clip.right() + 1));
        top = std::clamp(top, double(clip.top()), double(clip.bottom() + 1));
        bottom = std::clamp(bottom, double(clip.top()), double(clip.bottom() + 1));
        const Fixed x0 = to_fixed(left);
        const Fixed x1 = to_fixed(right);
        const Fixed y0 = to_fixed(top);
        const Fixed y1 = to_fixed(bottom);
        if (x0 == x1 || y0 == y1) {
            return;
        }
        // The columns: a partly covered one at either edge (one alone where both edges fall
        // in it) and the fully covered ones between.
        const int first = int(left);
        const int last = int(right);
        const Fixed first_share = (first + 1) * fixed_one - x0;
        const Fixed last_share = x1 - last * fixed_one;
        struct Span {
            int x, length;
            Fixed share;
        };
        Span spans[3];
        int span_count = 0;
        if (first == last) {
            spans[span_count++] = {first, 1, first_share + last_share - fixed_one};
        } else {
            if (first_share == fixed_one) {
                spans[span_count++] = {first, last - first, fixed_one};
            } else {
                spans[span_count++] = {first, 1, first_share};
                if (last - first > 1) {
                    spans[span_count++] = {first + 1, last - first - 1, fixed_one};
                }
            }
            if (last_share != 0) {
                spans[span_count++] = {last, 1, last_share};
            }
        }
        for (int y = int(top); y <= int(bottom) && y <= clip.bottom(); ++y) {
            const Fixed row_share = std::min((y + 1) * fixed_one, y1) - std::max(y * fixed_one, y0);
            for (int i = 0; i < span_count; ++i) {
                const auto share = Fixed((std::int64_t(row_share) * spans[i].share) >> 16);
                blend(spans[i].x, spans[i].length, y, (255 * share) >> 16);
            }
        }
    }

    // The piece of an axis-aligned line from `a` to `b` that is `length` long and `width`
    // device pixels wide. A horizontal piece is taken as the vertical one across its middle,
    // the edges computed in that order so that they round as QPainter's do.
    void fill_piece(QPointF a, QPointF b, double length, double width) const
    {
        double relative_width = width / length;
        if (a.y() == b.y()) {
            const double middle = (a.x() + b.x()) * 0.5;
            const double half_width = relative_width * (std::abs(b.x() - a.x()) * 0.5);
            a = QPointF(middle, a.y() - half_width);
            b = QPointF(middle, b.y() + half_width);
            relative_width = 1.0 / relative_width;
        }
        const double top = std::min(a.y(), b.y());
        const double bottom = std::max(a.y(), b.y());
        const double half_width = 0.5 * relative_width * (bottom - top);
        fill(a.x() - half_width, a.x() + half_width, top, bottom);
    }

    // The dashes of the line from `a` to `b`, the pattern (in line widths) starting at `a`.
    void dash_line(QPointF a, QPointF b, double width, const QList<qreal>& pattern) const
    {
        const QPointF direction((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
        double remaining = std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
        qsizetype index = 0;
        while (remaining > 0.0) {
            const bool on = index % 2 == 0;
            const double dash = pattern[index] * width;
            if (dash >= remaining) {
                if (on) {
                    fill_piece(a, b, remaining, width);
                }
                return;
            }
            const QPointF end = a + direction * dash;
            if (on) {
                fill_piece(a, end, dash, width);
            }
            a = end;
            remaining -= dash;
            index = (index + 1) % pattern.size();
        }
    }
};

// QPainter strokes a line of a great many dashes solid: lines with more patterns than this are
// left to it.
constexpr double most_patterns_per_line = 1000.0;

}  // namespace

bool draw_dashed_lines_on_image(QPainter& painter, const QLineF* lines, int count, std::vector<QRect>* touched)
{
    const std::optional<RasterTarget> raster = raster_target(painter);
    const QPen pen = painter.pen();
    // Clipped lines end where QPainter's clipping rounds them; thinner pens QPainter draws as
    // hairlines, other rounding without antialiasing.
    if (!raster || painter.hasClipping() || painter.opacity() != 1.0 || raster->image->width() > 30000 ||
        raster->image->height() > 30000 || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() ||
        pen.style() != Qt::CustomDashLine || pen.capStyle() != Qt::FlatCap || pen.dashOffset() != 0.0 ||
        !(pen.widthF() * raster->scale > 1.0)) {
        return false;
    }
    const QTransform& transform = raster->transform;
    const double width = pen.widthF() * raster->scale;
    const QList<qreal> pattern = pen.dashPattern();
    double pattern_length = 0.0;
    for (qreal length : pattern) {
        if (!(length > 0.0)) {
            return false;
        }
        pattern_length += length;
    }
    if (pattern.isEmpty() || pattern.size() % 2 != 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QLineF& line = lines[i];
        if ((line.x1() != line.x2() && line.y1() != line.y2()) || !std::isfinite(line.x1()) ||
            !std::isfinite(line.y1()) || !std::isfinite(line.x2()) || !std::isfinite(line.y2()) ||
            line.length() > most_patterns_per_line * pattern_length * pen.widthF()) {
            return false;
        }
    }

    const Target target(*raster->image, pen.color().rgba64().premultiplied().toArgb32());
    for (int i = 0; i < count; ++i) {
        const QLineF line = transform.map(lines[i]);
        target.dash_line(line.p1(), line.p2(), width, pattern);
        if (touched != nullptr) {
            // The line's outline, a pixel wider all round than the dashes can reach.
            const double reach = 0.5 * width + 1.0;
            const QRect outline = QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect();
            touched->push_back(outline & target.clip);
        }
    }
    return true;
}

}  // namespace quorvane
