// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data cursor's readout box goes: beside the ring, in a corner of the plot box, or
// in a free place over the box or above it, clear of the legend, the badges and the title.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <vector>

namespace quorvane {

/// Places the readout box of `size` beside the ring at `ring` (right and above it by
/// preference) so that it stays inside `canvas` and keeps clear of the ring.
[[nodiscard]] QRectF place_readout(QPointF ring, double ring_radius, QSizeF size, const QRectF& canvas);

/// What the readout box finds on the plot, in widget pixels, as the last replot laid it out.
struct ReadoutRoom {
    QRectF box;                  // the plot box: the readout sits in one of its corners
    QRectF legend;               // never covered; empty when no legend shows
    std::vector<QRectF> texts;   // covered only where every corner would cover some
    std::vector<QRectF> boxed;   // the boxed ones (the badge): covered last of all texts
    std::vector<QPointF> ink;    // points along the curves: the fewest are covered
    int smallest_font_pixels = 0;  // the readout's font shrinks to fit the box, not below this
    /// The plot's title: like the badges, never covered where the readout has another place.
    QRectF title;
    /// The canvas: the band above the plot box may hold the readout when the box cannot.
    QRectF canvas;
    /// Where no corner of the box holds the readout clear of the legend, the badges and the
    /// title at smallest_font_pixels, it shrinks on down to this (about three quarters of it).
    int tightest_font_pixels = 0;
};

/// The badges and the title of `room`: what the readout covers only where nothing else will do.
[[nodiscard]] std::vector<QRectF> marks_of(const ReadoutRoom& room);

/// Whether a corner of the plot box holds a readout box of `size`, `inset` pixels in, clear of
/// the legend, the badges and the title.
[[nodiscard]] bool clear_corner(const ReadoutRoom& room, QSizeF size, double inset);

/// Whether a readout box of `size` has a place in `room`, `inset` pixels in, that covers no
/// text, no badge, not the title, not the legend and not `ring` (when not empty): a corner of
/// the plot box, else anywhere over the box or the band above it that a free place may go.
[[nodiscard]] bool clean_place_exists(const ReadoutRoom& room, QSizeF size, double inset, const QRectF& ring);

/// Whether `place`, `inset` pixels in, still lies over the plot box or the band above it, clear
/// of the legend, the badges, the title and `ring` (when not empty), and over no more than
/// `texts` texts: whether a readout kept there through a redraw may stay.
[[nodiscard]] bool place_stays_clear(const ReadoutRoom& room, const QRectF& place, double inset, const QRectF& ring,
                                     std::size_t texts = 0);

/// Whether `place` covers any of the texts of `room`.
[[nodiscard]] bool covers_text(const ReadoutRoom& room, const QRectF& place);

/// Whether `place` covers a badge or the title of `room`, or comes within a couple of
/// pixels of one.
[[nodiscard]] bool covers_marks(const ReadoutRoom& room, const QRectF& place);

/// The places for a readout box of `size` in the corners of the plot box, `inset` pixels in
/// from its edges, that hold it whole and clear of the legend: the best first, over the fewest
/// boxed texts, then the fewest texts, then the fewest curve points (upper left, upper right, lower left, lower right on
/// a tie). Empty when none does.
[[nodiscard]] std::vector<QRectF> readout_corners(const ReadoutRoom& room, QSizeF size, double inset);

/// Places for a readout box of `size` anywhere over the plot box or the band above it (never
/// beside or below the box, where the tick labels and captions are), `inset` pixels in from
/// their edges, clear of the legend, the badges and the title: the best first, over the
/// fewest texts, then the fewest curve points, then nearest a top corner of the plot box.
/// At most `count` of them, each at least a few pixels from the others. Empty when none is
/// clear.
[[nodiscard]] std::vector<QRectF> readout_free_places(const ReadoutRoom& room, QSizeF size, double inset,
                                                      std::size_t count = 24);

}  // namespace quorvane
