// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/dotted_curve.h"

#include "plot/raster_stroke.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorvane {

namespace {

// Dashes up to this many pen widths long are drawn as dots.
constexpr double longest_dot = 1.25;
// Up to this width, in widget pixels, a dot's shape is beyond what the eye resolves (at any
// pixel ratio): a wider one is stroked, square by square, turned along the line.
constexpr double widest_dot = 2.0;

bool drawable(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Blends a premultiplied colour over the pixels of an image, by coverage.
class DotWriter {
public:
    DotWriter(QImage& image, const QRect& clip, const QColor& colour, double opacity)
        : image(image), clip(clip)
    {
        const double alpha = colour.alphaF() * opacity;
        premultiplied = {colour.redF() * alpha * 255.0, colour.greenF() * alpha * 255.0,
                         colour.blueF() * alpha * 255.0, alpha * 255.0};
    }

    // The axis-aligned rectangle [x0, x1] × [y0, y1], each pixel by the area it covers.
    void fill(double x0, double y0, double x1, double y1)
    {
        const int left = std::max(int(std::floor(x0)), clip.left());
        const int right = std::min(int(std::ceil(x1)) - 1, clip.right());
        const int top = std::max(int(std::floor(y0)), clip.top());
        const int bottom = std::min(int(std::ceil(y1)) - 1, clip.bottom());
        for (int y = top; y <= bottom; ++y) {
            const double cover_y = std::min(y1, y + 1.0) - std::max(y0, double(y));
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = left; x <= right; ++x) {
                const double cover = cover_y * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                blend(row[x], cover);
            }
        }
    }

private:
    // std::lround for a level in [0, 255]: halves away from zero, without a call per channel.
    static int rounded(double level)
    {
        const int whole = int(level);
        return whole + (level - whole >= 0.5 ? 1 : 0);
    }

    void blend(QRgb& pixel, double cover) const
    {
        const double keep = 1.0 - premultiplied[3] / 255.0 * cover;
        const auto mix = [&](int dst, double src) { return std::clamp(rounded(src * cover + dst * keep), 0, 255); };
        pixel = qRgba(mix(qRed(pixel), premultiplied[0]), mix(qGreen(pixel), premultiplied[1]),
                      mix(qBlue(pixel), premultiplied[2]), mix(qAlpha(pixel), premultiplied[3]));
    }

    QImage& image;
    QRect clip;
    std::array<double, 4> premultiplied{};
};

}  // namespace

bool stamp_dotted_polyline(QPainter& painter, const QPointF* points, int count)
{
    const QPen pen = painter.pen();
    const std::optional<RasterTarget> raster = raster_target(painter);
    if (!raster || pen.style() != Qt::CustomDashLine || pen.capStyle() != Qt::FlatCap || pen.dashOffset() != 0.0 ||
        pen.brush().style() != Qt::SolidPattern || pen.isCosmetic()) {
        return false;
    }
    const double width = pen.widthF() * raster->scale;
    std::vector<double> pattern;
    for (qreal length : pen.dashPattern()) {
        pattern.push_back(length * width);
    }
    if (width < 1.0 || pen.widthF() > widest_dot || pattern.empty() || pattern.size() % 2 != 0 ||
        std::any_of(pattern.cbegin(), pattern.cend(), [](double length) { return !(length > 0.0); })) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); i += 2) {
        if (pattern[i] > longest_dot * width) {
            return false;
        }
    }
    const QTransform& transform = raster->transform;
    DotWriter dots(*raster->image, raster->clip, pen.color(), painter.opacity());
    std::size_t element = 0;  // where in the pattern the line is
    double left_in_element = pattern[0];
    bool open = false;
    QPointF from;
    for (int i = 0; i < count; ++i) {
        if (!drawable(points[i])) {
            open = false;
            continue;
        }
        const QPointF to = transform.map(points[i]);
        if (!open) {
            // Every piece of line starts the pattern afresh.
            open = true;
            from = to;
            element = 0;
            left_in_element = pattern[0];
            continue;
        }
        const QPointF step = to - from;
        const double length = std::hypot(step.x(), step.y());
        if (length > 0.0) {
            const QPointF along = step / length;
            double done = 0.0;
            while (done < length) {
                const double piece = std::min(left_in_element, length - done);
                if (element % 2 == 0) {
                    // The piece of dash as a square of its area, centred where it lies.
                    const QPointF centre = from + along * (done + piece / 2.0);
                    double extent_x = piece * std::abs(along.x()) + width * std::abs(along.y());
                    double extent_y = piece * std::abs(along.y()) + width * std::abs(along.x());
                    const double shrink = std::sqrt(piece * width / (extent_x * extent_y));
                    extent_x *= shrink / 2.0;
                    extent_y *= shrink / 2.0;
                    dots.fill(centre.x() - extent_x, centre.y() - extent_y, centre.x() + extent_x,
                              centre.y() + extent_y);
                }
                done += piece;
                left_in_element -= piece;
                if (left_in_element <= 1e-9) {
                    element = (element + 1) % pattern.size();
                    left_in_element = pattern[element];
                }
            }
        }
        from = to;
    }
    return true;
}

}  // namespace quorvane
