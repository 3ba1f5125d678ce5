// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/line_squares.h"

#include "plot/point_size.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr double spacing = 4.0;  // pixels between the squares along a slanted piece

// `first`: the piece starts the line, so its start gets a square too (others share the last one's end).
void add_piece(QPointF from, QPointF to, double half, bool first, const QRectF& box, std::vector<QRectF>& squares)
{
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) || !std::isfinite(to.y())) {
        return;
    }
    const QRectF covered = QRectF(from, to).normalized().adjusted(-half, -half, half, half);
    if (!covered.intersects(box)) {
        return;
    }
    if (from.x() == to.x() || from.y() == to.y()) {
        squares.push_back(covered.intersected(box));
        return;
    }
    const QPointF step = to - from;
    const int pieces = int(std::clamp(std::ceil(std::hypot(step.x(), step.y()) / spacing), 1.0, 2000.0));
    for (int k = first ? 0 : 1; k <= pieces; ++k) {
        const QPointF at = from + step * (double(k) / pieces);
        if (box.contains(at)) {
            squares.emplace_back(at.x() - half, at.y() - half, 2.0 * half, 2.0 * half);
        }
    }
}

}  // namespace

std::vector<QRectF> line_squares(const std::vector<Element>& elements, const PixelMap& map, double zoom)
{
    std::vector<QRectF> squares;
    for (const Element& element : elements) {
        const auto* line = std::get_if<Polyline>(&element);
        if (line == nullptr || line->points.size() < 2) {
            continue;
        }
        const double half = to_pixels(line->width, zoom) / 2.0 + 0.5;
        QPointF last = map(line->points.front());
        for (qsizetype i = 1; i < line->points.size(); ++i) {
            const QPointF at = map(line->points[i]);
            add_piece(last, at, half, i == 1, map.box, squares);
            last = at;
        }
    }
    return squares;
}

}  // namespace quorvane
