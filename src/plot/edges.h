// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>

namespace quorvane {

/// A rectangle's edges in order, to check it against thousands of others a redraw as
/// QRectF::intersects and QRectF::contains(QPointF) do, inline: an empty rectangle meets and
/// holds nothing, touching edges do not meet, a point on an edge is held.
struct Edges {
    double left, right, top, bottom;
    explicit Edges(const QRectF& r)
        : left(std::min(r.left(), r.right())), right(std::max(r.left(), r.right())),
          top(std::min(r.top(), r.bottom())), bottom(std::max(r.top(), r.bottom()))
    {
    }
    [[nodiscard]] bool empty() const { return left == right || top == bottom; }
    [[nodiscard]] bool meets(const QRectF& other) const { return meets(Edges(other)); }
    [[nodiscard]] bool meets(const Edges& o) const
    {
        return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    [[nodiscard]] bool holds(const QPointF& p) const
    {
        return !empty() && p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    }
};

}  // namespace quorvane
