// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/line_squares.h"

#include "plot/point_size.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Along a slanted line a square every this many pixels, this wide: a label keeps a few pixels
// more off a circle or a ray than their strokes need, and a redraw checks few squares.
constexpr double spacing = 10.0;

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

std::vector<QRectF> line_squares(const std::vector<Element>& elements, const PixelMap& map, double zoom)
{
    std::vector<QRectF> squares;
    const QRectF& box = map.box;
    for (const Element& element : elements) {
        const auto* line = std::get_if<Polyline>(&element);
        if (line == nullptr || line->points.size() < 2) {
            continue;
        }
        const double stroke = to_pixels(line->width, zoom) / 2.0 + 0.5;
        const double half = std::max(stroke, spacing / 2.0);
        const auto square_at = [&](QPointF at) {
            if (box.contains(at)) {
                squares.emplace_back(at.x() - half, at.y() - half, 2.0 * half, 2.0 * half);
            }
        };
        QPointF last = map(line->points.front());
        double since = spacing;  // along the line since the last square: the first point gets one
        for (qsizetype i = 1; i < line->points.size(); ++i) {
            const QPointF at = map(line->points[i]);
            if (!finite(last) || !finite(at)) {
                last = at;
                continue;
            }
            if (last.x() == at.x() || last.y() == at.y()) {
                // Upright or level (an axis): one thin rectangle, exact.
                const QRectF covered = QRectF(last, at).normalized().adjusted(-stroke, -stroke, stroke, stroke);
                if (covered.intersects(box)) {
                    squares.push_back(covered.intersected(box));
                }
                last = at;
                since = 0.0;
                continue;
            }
            const QPointF step = at - last;
            const double length = std::abs(step.x()) + std::abs(step.y());
            if (since + length < spacing) {
                since += length;  // a short piece of a circle
                last = at;
                continue;
            }
            const int pieces = int(std::clamp(std::ceil(length / spacing), 1.0, 2000.0));
            for (int k = since >= spacing ? 0 : 1; k <= pieces; ++k) {
                square_at(last + step * (double(k) / pieces));
            }
            since = 0.0;
            last = at;
        }
        if (since > 0.0) {
            square_at(last);
        }
    }
    return squares;
}

}  // namespace quorvane
