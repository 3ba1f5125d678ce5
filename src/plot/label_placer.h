// SPDX-License-Identifier: GPL-3.0-or-later
// Where the texts of one replot went, so that the labels added to a scene (the marks of the
// characteristics) stay clear of one another, of the scene's own texts and of the legend.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvane {

/// Of the shifts of `preferred` tried (none first, then farther ones in order of distance,
/// up to a few text heights or a width), the first that keeps it inside `bounds` and clear
/// of every rectangle of `taken`; empty when none does.
[[nodiscard]] std::optional<QPointF> free_shift(const QRectF& preferred, const QRectF& bounds,
                                                const std::vector<QRectF>& taken);

/// As free_shift, off the rectangles of `also` as well; besides its shifts it tries those
/// that slide `preferred` just past what is in its way (left, right, up or down), so that a
/// label beside a line finds the place next to it. Where none is clear of `also`, the one
/// clear of `taken` that meets the least of it, and `*hides` (when given) says so.
[[nodiscard]] std::optional<QPointF> snug_shift(const QRectF& preferred, const QRectF& bounds,
                                                const std::vector<QRectF>& taken, const std::vector<QRectF>& also,
                                                bool* hides = nullptr);

class LabelPlacer {
public:
    /// A text as drawn: its extent in canvas pixels, box included.
    struct Drawn {
        QString text;
        QRectF extent;
        bool added = false;  // a label that may move, rather than a text at its fixed anchor
    };

    /// Forgets the last replot's texts; labels are kept inside `bounds`.
    void reset(const QRectF& bounds);
    /// A text at its own anchor, or the legend: labels keep clear of it.
    void add_fixed(const QString& text, const QRectF& extent);
    /// Whether `extent` meets anything placed so far (a text, a label or the legend).
    [[nodiscard]] bool meets_taken(const QRectF& extent) const;
    /// Where a label wanting `preferred` goes: the shift to draw it at, or empty when it has
    /// no room (it is then left out, and listed in left_out()).
    [[nodiscard]] std::optional<QPointF> place(const QString& text, const QRectF& preferred);

    [[nodiscard]] const QRectF& bounds() const { return limits; }
    /// Everything placed so far, the unnamed rectangles too.
    [[nodiscard]] const std::vector<QRectF>& taken_extents() const { return taken; }
    [[nodiscard]] const std::vector<Drawn>& drawn() const { return texts; }
    [[nodiscard]] const std::vector<QString>& left_out() const { return omitted; }

private:
    QRectF limits;
    std::vector<QRectF> taken;
    std::vector<Drawn> texts;
    std::vector<QString> omitted;
};

}  // namespace quorvane

namespace quorvane {

/// Of the plot box's four corners, the one where a legend of `legend` size (inset by
/// `inset` pixels) covers the fewest `ink` points, each counted `weight` times, among those
/// where it hides none of the `texts` (among all four when it would hide one in each); lower
/// right on a tie. Points and rectangles are canvas pixels.
struct Ink {
    std::vector<QPointF> points;
    std::vector<int> weights;  // empty: one each
    /// Texts as they will be drawn: a corner that hides none of them wins whatever the points.
    std::vector<QRectF> texts;
    /// Boxed texts (the badge): where every corner hides a text, one that hides none of these
    /// wins whatever the points.
    std::vector<QRectF> boxed;
    /// Points are counted over the legend's area this far in from the box's edges (negative:
    /// `inset`, where the texts are looked for).
    double points_inset = -1.0;
    /// More points, one each, that the caller counts in a rectangle (edges included).
    std::function<long(const QRectF&)> points_in;
};
[[nodiscard]] Qt::Alignment least_ink_corner(const QRectF& box, const QSizeF& legend, double inset, const Ink& ink);

/// Where the legend goes: a corner, and for a top one, how far below it (pixels).
struct LegendPlace {
    Qt::Alignment corner;
    double drop = 0.0;
};
/// As least_ink_corner; with `may_drop`, a top corner that meets a boxed text (the badge) is
/// also tried just below it, and wins where it hides less.
[[nodiscard]] LegendPlace least_ink_place(const QRectF& box, const QSizeF& legend, double inset, const Ink& ink,
                                          bool may_drop);

/// The rectangle of `size` in `corner` of `box`, `inset` pixels in from both its edges.
[[nodiscard]] QRectF corner_rect(const QRectF& box, Qt::Alignment corner, const QSizeF& size, double inset);

}  // namespace quorvane
