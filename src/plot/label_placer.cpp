// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/label_placer.h"

#include "plot/edges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace quorvane {

namespace {

// Between two labels, and between a label and the canvas edge.
constexpr double gap = 2.0;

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
    std::vector<Edges> near;
    for (const QRectF& other : taken) {
        const Edges edges(other);
        if (reach.meets(edges)) {
            near.push_back(edges);
        }
    }
    for (const QPointF& shift : shifts) {
        const QRectF moved = preferred.translated(shift);
        if (!inside.contains(moved)) {
            continue;
        }
        const Edges padded(moved.adjusted(-gap, -gap, gap, gap));
        if (std::none_of(near.begin(), near.end(), [&padded](const Edges& other) { return padded.meets(other); })) {
            return shift;
        }
    }
    return std::nullopt;
}

std::optional<QPointF> snug_shift(const QRectF& preferred, const QRectF& bounds, const std::vector<QRectF>& taken,
                                  const std::vector<QRectF>& also, bool* hides)
{
    if (hides != nullptr) {
        *hides = false;
    }
    const QRectF inside = bounds.adjusted(gap, gap, -gap, -gap);
    const double w = preferred.width() + gap;
    const double h = preferred.height() + gap;
    const Edges reach(preferred.adjusted(-w - gap, -3.0 * h - gap, w + gap, 3.0 * h + gap));
    // What lies within reach, the texts and marks first, then the rectangles of `also`.
    std::vector<Edges> near;
    std::size_t taken_near = 0;
    for (const std::vector<QRectF>* rects : {&taken, &also}) {
        for (const QRectF& other : *rects) {
            const Edges edges(other);
            if (reach.meets(edges)) {
                near.push_back(edges);
            }
        }
        taken_near = rects == &taken ? near.size() : taken_near;
    }
    // How much of the rectangles from `first` on `rect` meets (with the gap), by the length
    // covered: an axis is one long rectangle, a circle many small ones. Stops past `enough`.
    const auto met = [&near](const QRectF& rect, std::size_t first, double enough, double pad = gap) {
        const Edges padded(rect.adjusted(-pad, -pad, pad, pad));
        double length = 0.0;
        for (std::size_t i = first; i < near.size() && length <= enough; ++i) {
            const Edges& o = near[i];
            if (padded.meets(o)) {
                length += std::max({1.0, std::min(padded.right, o.right) - std::max(padded.left, o.left),
                                    std::min(padded.bottom, o.bottom) - std::max(padded.top, o.top)});
            }
        }
        return length;
    };
    const auto clear_of_taken = [&](const QRectF& rect) {
        const Edges padded(rect.adjusted(-gap, -gap, gap, gap));
        return std::none_of(near.begin(), near.begin() + std::ptrdiff_t(taken_near),
                            [&padded](const Edges& o) { return padded.meets(o); });
    };
    if (inside.contains(preferred) && met(preferred, 0, 0.0) == 0.0) {
        return QPointF();
    }
    // The nearer of free_shift's shifts, and those just past everything in the way on each
    // side: a label beside a line then finds the place next to it.
    constexpr std::array<double, 7> rows{0.0, -1.0, 1.0, -0.5, 0.5, -2.0, 2.0};
    constexpr std::array<double, 3> columns{0.0, -0.5, 0.5};
    std::vector<QPointF> shifts;
    for (double column : columns) {
        for (double row : rows) {
            shifts.emplace_back(column * w, row * h);
        }
    }
    // Past each thing in the way, past the texts and marks in the way, past the rectangles of
    // `also` in the way, and past all of them.
    const Edges padded(preferred.adjusted(-gap, -gap, gap, gap));
    std::array<std::optional<Edges>, 3> in_the_way;
    const auto widen = [](std::optional<Edges>& all, const Edges& o) {
        all = !all ? o
                   : Edges(QRectF(QPointF(std::min(all->left, o.left), std::min(all->top, o.top)),
                                  QPointF(std::max(all->right, o.right), std::max(all->bottom, o.bottom))));
    };
    std::vector<std::optional<Edges>> slid_past;
    for (std::size_t i = 0; i < near.size(); ++i) {
        if (padded.meets(near[i])) {
            widen(in_the_way[i < taken_near ? 0 : 1], near[i]);
            widen(in_the_way[2], near[i]);
            slid_past.emplace_back(near[i]);  // and past each alone
        }
    }
    slid_past.insert(slid_past.end(), in_the_way.begin(), in_the_way.end());
    constexpr double past = 0.01;  // touching edges would not meet; a hair more is certain
    for (const std::optional<Edges>& o : slid_past) {
        if (!o) {
            continue;
        }
        for (const QPointF& shift : {QPointF(o->left - padded.right - past, 0.0), QPointF(o->right - padded.left + past, 0.0),
                                     QPointF(0.0, o->top - padded.bottom - past),
                                     QPointF(0.0, o->bottom - padded.top + past)}) {
            if (std::abs(shift.x()) <= w && std::abs(shift.y()) <= 3.0 * h) {
                shifts.push_back(shift);
            }
        }
    }
    // Every shift of the list but the first (none) is half a height or longer: a clear slide shorter
    // than that is the nearest clear place, found without sorting the list.
    const std::size_t listed = rows.size() * columns.size();
    std::optional<QPointF> short_slide;
    for (std::size_t i = listed; i < shifts.size(); ++i) {
        const QPointF& shift = shifts[i];
        const double length = shift.x() * shift.x() + shift.y() * shift.y();
        if (length >= 0.25 * h * h ||
            (short_slide && length >= short_slide->x() * short_slide->x() + short_slide->y() * short_slide->y())) {
            continue;
        }
        const QRectF moved = preferred.translated(shift);
        if (inside.contains(moved) && clear_of_taken(moved) && met(moved, taken_near, 0.0) == 0.0) {
            short_slide = shift;
        }
    }
    if (short_slide) {
        return short_slide;
    }
    std::stable_sort(shifts.begin(), shifts.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
    });
    // The nearest clear of everything; where none is, of those clear of `taken`, the nearest
    // that hides the least of `also`.
    std::optional<QPointF> best;
    double least = 0.0;
    for (const QPointF& shift : shifts) {
        const QRectF moved = preferred.translated(shift);
        if (!inside.contains(moved) || !clear_of_taken(moved)) {
            continue;
        }
        if (met(moved, taken_near, 0.0) == 0.0) {
            return shift;
        }
        // What the text itself hides, the gap around it aside.
        const double hidden = met(moved, taken_near, best ? least : std::numeric_limits<double>::max(), 0.0);
        if (!best || hidden < least) {
            best = shift;
            least = hidden;
        }
    }
    if (hides != nullptr) {
        *hides = best.has_value();
    }
    return best;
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
