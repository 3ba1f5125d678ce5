// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/label_placer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace quorvane {

namespace {

// Between two labels, and between a label and the canvas edge.
constexpr double gap = 2.0;

// A rectangle's edges in order, to check it against thousands of others a redraw as
// QRectF::intersects does: an empty rectangle meets nothing, touching edges do not meet.
struct Edges {
    double left, right, top, bottom;
    explicit Edges(const QRectF& r)
        : left(std::min(r.left(), r.right())), right(std::max(r.left(), r.right())),
          top(std::min(r.top(), r.bottom())), bottom(std::max(r.top(), r.bottom()))
    {
    }
    [[nodiscard]] bool meets(const QRectF& other) const
    {
        const Edges o(other);
        return left != right && top != bottom && o.left != o.right && o.top != o.bottom && left < o.right &&
               o.left < right && top < o.bottom && o.top < bottom;
    }
};

bool clear_of(const QRectF& rect, const std::vector<QRectF>& taken)
{
    const Edges padded(rect.adjusted(-gap, -gap, gap, gap));
    return std::none_of(taken.begin(), taken.end(), [&padded](const QRectF& other) { return padded.meets(other); });
}

}  // namespace

std::optional<QPointF> free_shift(const QRectF& preferred, const QRectF& bounds, const std::vector<QRectF>& taken)
{
    const QRectF inside = bounds.adjusted(gap, gap, -gap, -gap);
    const double w = preferred.width() + gap;
    const double h = preferred.height() + gap;
    // Up and down by whole and half heights first, then sideways by half and whole widths.
    constexpr std::array<double, 9> rows{0.0, -1.0, 1.0, -0.5, 0.5, -2.0, 2.0, -3.0, 3.0};
    constexpr std::array<double, 5> columns{0.0, -0.5, 0.5, -1.0, 1.0};
    std::array<QPointF, rows.size() * columns.size()> shifts;
    std::size_t count = 0;
    for (double column : columns) {
        for (double row : rows) {
            shifts[count++] = QPointF(column * w, row * h);
        }
    }
    std::stable_sort(shifts.begin(), shifts.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
    });
    // Only what lies within reach of some shift can stand in the way: a crowded plot holds
    // hundreds of taken places (the curves as squares among them).
    const Edges reach(preferred.adjusted(-w - gap, -3.0 * h - gap, w + gap, 3.0 * h + gap));
    std::vector<QRectF> near;
    std::copy_if(taken.begin(), taken.end(), std::back_inserter(near),
                 [&reach](const QRectF& other) { return reach.meets(other); });
    for (const QPointF& shift : shifts) {
        const QRectF moved = preferred.translated(shift);
        if (inside.contains(moved) && clear_of(moved, near)) {
            return shift;
        }
    }
    return std::nullopt;
}

void LabelPlacer::reset(const QRectF& bounds)
{
    limits = bounds;
    taken.clear();
    texts.clear();
    omitted.clear();
}

void LabelPlacer::add_fixed(const QString& text, const QRectF& extent)
{
    taken.push_back(extent);
    if (!text.isEmpty()) {
        texts.push_back({text, extent, false});
    }
}

bool LabelPlacer::meets_taken(const QRectF& extent) const
{
    const Edges edges(extent);
    return std::any_of(taken.begin(), taken.end(), [&edges](const QRectF& t) { return edges.meets(t); });
}

std::optional<QPointF> LabelPlacer::place(const QString& text, const QRectF& preferred)
{
    const std::optional<QPointF> shift = free_shift(preferred, limits, taken);
    if (!shift) {
        omitted.push_back(text);
        return std::nullopt;
    }
    const QRectF extent = preferred.translated(*shift);
    taken.push_back(extent);
    texts.push_back({text, extent, true});
    return shift;
}

}  // namespace quorvane

namespace quorvane {

QRectF corner_rect(const QRectF& box, Qt::Alignment corner, const QSizeF& size, double inset)
{
    const double x = (corner & Qt::AlignRight) ? box.right() - inset - size.width() : box.left() + inset;
    const double y = (corner & Qt::AlignBottom) ? box.bottom() - inset - size.height() : box.top() + inset;
    return QRectF(QPointF(x, y), size).normalized();
}

LegendPlace least_ink_place(const QRectF& box, const QSizeF& legend, double inset, const Ink& ink, bool may_drop)
{
    const double points_inset = ink.points_inset < 0.0 ? inset : ink.points_inset;
    // Lower right first: it wins every tie.
    constexpr std::array<Qt::Alignment::Int, 4> corners{
        Qt::AlignBottom | Qt::AlignRight, Qt::AlignTop | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft,
        Qt::AlignTop | Qt::AlignLeft};
    LegendPlace best{Qt::AlignBottom | Qt::AlignRight};
    bool hides_text = false;
    bool hides_boxed = false;
    long fewest = -1;
    const auto consider = [&](Qt::Alignment corner, double drop) {
        // As QRectF::contains, edges included, for thousands of points a redraw.
        const QRectF covered = corner_rect(box, corner, legend, points_inset).translated(0.0, drop);
        const double left = covered.left();
        const double right = covered.right();
        const double top = covered.top();
        const double bottom = covered.bottom();
        long count = 0;
        const bool null = left == right || top == bottom;  // contains nothing
        for (std::size_t i = 0; !null && i < ink.points.size(); ++i) {
            const QPointF& p = ink.points[i];
            if (p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom) {
                count += ink.weights.empty() ? 1 : ink.weights[i];
            }
        }
        if (!null && ink.points_in) {
            count += ink.points_in(covered);
        }
        // A text touching the legend's edge counts as hidden: its box would seem to run under it.
        const QRectF near =
            corner_rect(box, corner, legend, inset).translated(0.0, drop).adjusted(-gap, -gap, gap, gap);
        const auto meets = [&near, null](const std::vector<QRectF>& texts) {
            return !null && std::any_of(texts.begin(), texts.end(), [&near](const QRectF& t) { return near.intersects(t); });
        };
        const bool hides = meets(ink.texts);
        const bool boxed = meets(ink.boxed);
        // Fewer hidden texts first, then no hidden badge, then the least ink.
        const auto rank = [](bool text, bool badge) { return (text ? 2 : 0) + (badge ? 1 : 0); };
        const int here = rank(hides, boxed);
        const int kept = rank(hides_text, hides_boxed);
        if (fewest < 0 || here < kept || (here == kept && count < fewest)) {
            hides_text = hides;
            hides_boxed = boxed;
            fewest = count;
            best = {corner, drop};
        }
    };
    for (const Qt::Alignment::Int corner : corners) {
        consider(Qt::Alignment(corner), 0.0);
    }
    // A top corner taken by a badge may still hold the legend just below it (the badge spans
    // the box's top, the curves keep low): tried after the corners, so that it wins no tie.
    for (const Qt::Alignment::Int corner : corners) {
        if (!may_drop || (corner & Qt::AlignBottom)) {
            continue;
        }
        const QRectF rect = corner_rect(box, Qt::Alignment(corner), legend, inset);
        double drop = 0.0;
        for (const QRectF& badge : ink.boxed) {
            if (rect.translated(0.0, drop).adjusted(-gap, -gap, gap, gap).intersects(badge)) {
                drop = std::max(drop, std::ceil(badge.bottom() + gap + 1.0 - rect.top()));
            }
        }
        if (drop > 0.0 && rect.bottom() + drop <= box.bottom() - inset) {
            consider(Qt::Alignment(corner), drop);
        }
    }
    return best;
}

Qt::Alignment least_ink_corner(const QRectF& box, const QSizeF& legend, double inset, const Ink& ink)
{
    return least_ink_place(box, legend, inset, ink, false).corner;
}

}  // namespace quorvane
