// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/readout_places.h"

#include "plot/edges.h"
#include "plot/label_placer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numeric>
#include <optional>
#include <tuple>

namespace quorvane {

namespace {

constexpr double ring_gap = 4.0;    // between the ring and the readout box
constexpr double legend_gap = 2.0;  // kept between the readout and the legend

}  // namespace

QRectF place_readout(QPointF ring, double radius, QSizeF size, const QRectF& canvas)
{
    // Diagonal to the ring by more than its radius on both axes, so it never covers it.
    const double gap = radius + ring_gap;
    double left = ring.x() + gap;
    if (left + size.width() > canvas.right()) {
        left = ring.x() - gap - size.width();
    }
    double top = ring.y() - gap - size.height();
    if (top < canvas.top()) {
        top = ring.y() + gap;
    }
    // A canvas too small for the box on either side still keeps it inside.
    left = std::clamp(left, canvas.left(), std::max(canvas.left(), canvas.right() - size.width()));
    top = std::clamp(top, canvas.top(), std::max(canvas.top(), canvas.bottom() - size.height()));
    return {QPointF(left, top), size};
}

namespace {

// Whether `place` lies `inset` pixels inside the plot box and clear of the legend.
bool holds(const ReadoutRoom& room, const QRectF& place, double inset)
{
    return room.box.adjusted(inset, inset, -inset, -inset).contains(place) &&
           (room.legend.isEmpty() ||
            !Edges(place.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap)).meets(room.legend));
}

constexpr std::array<Qt::Alignment::Int, 4> readout_corner_order{
    Qt::AlignTop | Qt::AlignLeft, Qt::AlignTop | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft,
    Qt::AlignBottom | Qt::AlignRight};

// Free places are tried every few pixels.
constexpr double free_step = 4.0;

// Where free places for a box of `size` may go: over the plot box and the band above it,
// `inset` pixels in; empty where the box does not fit.
std::optional<QRectF> free_region(const ReadoutRoom& room, QSizeF size, double inset)
{
    if (size.isEmpty() || room.box.isEmpty()) {
        return std::nullopt;
    }
    const double top = room.canvas.isEmpty() ? room.box.top() : std::min(room.canvas.top(), room.box.top());
    const QRectF region(QPointF(room.box.left() + inset, top + inset),
                        QPointF(room.box.right() - inset, room.box.bottom() - inset));
    if (region.width() < size.width() || region.height() < size.height()) {
        return std::nullopt;
    }
    return region;
}

// The offsets from `from` to `to` a step apart, and `to` itself: flush with the far edge too.
std::vector<double> free_offsets(double from, double to)
{
    std::vector<double> values;
    for (double v = from; v < to; v += free_step) {
        values.push_back(v);
    }
    values.push_back(to);
    return values;
}

// Visits the free places for a box of `size` in `region`, row by row: `visit(place, texts)`
// gets each place clear of the badges, the title and the legend, with the number of texts it
// covers, until it returns false. A row checks only what its band meets.
// The edges of the non-empty ones of `rects` (an empty one meets nothing).
std::vector<Edges> edges_of(const std::vector<QRectF>& rects)
{
    std::vector<Edges> edges;
    for (const QRectF& rect : rects) {
        if (const Edges e(rect); !e.empty()) {
            edges.push_back(e);
        }
    }
    return edges;
}

// What a free place keeps `legend_gap` from: the title, the badges and the legend.
std::vector<Edges> mark_edges(const ReadoutRoom& room)
{
    std::vector<QRectF> marks = room.boxed;
    marks.push_back(room.title);
    marks.push_back(room.legend);
    return edges_of(marks);
}

// Whether `other` lies across the rows `band` spans.
bool meets_band(const Edges& band, const Edges& other)
{
    return other.top < band.bottom && band.top < other.bottom;
}

template <typename Visit>
void scan_free_places(const ReadoutRoom& room, QSizeF size, const QRectF& region, Visit visit)
{
    const std::vector<Edges> marks = mark_edges(room);
    const std::vector<Edges> texts = edges_of(room.texts);
    const std::vector<double> lefts = free_offsets(region.left(), region.right() - size.width());
    std::vector<Edges> row_marks;
    std::vector<Edges> row_texts;
    for (const double y : free_offsets(region.top(), region.bottom() - size.height())) {
        const QRectF first(QPointF(region.left(), y), size);
        const Edges band(first);
        const Edges near_band(first.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap));
        row_marks.clear();
        std::copy_if(marks.begin(), marks.end(), std::back_inserter(row_marks),
                     [&](const Edges& mark) { return meets_band(near_band, mark); });
        row_texts.clear();
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(row_texts),
                     [&](const Edges& text) { return meets_band(band, text); });
        for (const double x : lefts) {
            const QRectF place(QPointF(x, y), size);
            const Edges near(place.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap));
            if (std::any_of(row_marks.begin(), row_marks.end(), [&near](const Edges& mark) { return near.meets(mark); })) {
                continue;
            }
            const Edges edges(place);
            const auto covered = std::count_if(row_texts.begin(), row_texts.end(),
                                               [&edges](const Edges& text) { return edges.meets(text); });
            if (!visit(place, std::size_t(covered))) {
                return;
            }
        }
    }
}

// Whether scan_free_places() would find a place in `region` clear of every text and of
// `ring`. Most often there is none, and every place would be tried: instead, each row's lefts
// that would meet something form open intervals, and only a left outside all of them is
// checked as the scan checks it. The intervals are a hair narrower than the exact test, so
// that rounding never hides a place that is free.
bool clear_place_in(const ReadoutRoom& room, QSizeF size, const QRectF& region, const QRectF& ring)
{
    const std::vector<Edges> marks = mark_edges(room);
    std::vector<QRectF> texts_and_ring = room.texts;
    texts_and_ring.push_back(ring);
    const std::vector<Edges> blocking = edges_of(texts_and_ring);
    const double width = size.width();
    const double hair = 1e-6;
    const std::vector<double> lefts = free_offsets(region.left(), region.right() - width);
    std::vector<std::pair<double, double>> blocked;
    std::vector<const Edges*> row_marks;
    std::vector<const Edges*> row_blocking;
    for (const double y : free_offsets(region.top(), region.bottom() - size.height())) {
        const QRectF first(QPointF(region.left(), y), size);
        const Edges band(first);
        const Edges near_band(first.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap));
        blocked.clear();
        row_marks.clear();
        row_blocking.clear();
        for (const Edges& mark : marks) {
            if (meets_band(near_band, mark)) {
                row_marks.push_back(&mark);
                blocked.emplace_back(mark.left - width - legend_gap + hair, mark.right + legend_gap - hair);
            }
        }
        for (const Edges& other : blocking) {
            if (meets_band(band, other)) {
                row_blocking.push_back(&other);
                blocked.emplace_back(other.left - width + hair, other.right - hair);
            }
        }
        std::sort(blocked.begin(), blocked.end());
        // Open intervals that overlap become one; touching ones stay apart.
        std::size_t merged = 0;
        for (std::size_t i = 1; i < blocked.size(); ++i) {
            if (blocked[i].first < blocked[merged].second) {
                blocked[merged].second = std::max(blocked[merged].second, blocked[i].second);
            } else {
                blocked[++merged] = blocked[i];
            }
        }
        blocked.resize(blocked.empty() ? 0 : merged + 1);
        std::size_t next = 0;
        for (const double x : lefts) {
            while (next < blocked.size() && blocked[next].second <= x) {
                ++next;
            }
            if (next < blocked.size() && blocked[next].first < x) {
                continue;
            }
            const QRectF place(QPointF(x, y), size);
            const Edges near(place.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap));
            const Edges edges(place);
            if (std::none_of(row_marks.begin(), row_marks.end(), [&near](const Edges* mark) { return near.meets(*mark); }) &&
                std::none_of(row_blocking.begin(), row_blocking.end(),
                             [&edges](const Edges* other) { return edges.meets(*other); })) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<QRectF> marks_of(const ReadoutRoom& room)
{
    std::vector<QRectF> marks = room.boxed;
    marks.push_back(room.title);
    return marks;
}

bool covers_text(const ReadoutRoom& room, const QRectF& place)
{
    const Edges edges(place);
    return std::any_of(room.texts.begin(), room.texts.end(), [&edges](const QRectF& text) { return edges.meets(text); });
}

bool clear_corner(const ReadoutRoom& room, QSizeF size, double inset)
{
    return std::any_of(readout_corner_order.begin(), readout_corner_order.end(), [&](Qt::Alignment::Int corner) {
        const QRectF place = corner_rect(room.box, Qt::Alignment(corner), size, inset);
        return holds(room, place, inset) && !covers_marks(room, place);
    });
}

bool clean_place_exists(const ReadoutRoom& room, QSizeF size, double inset, const QRectF& ring)
{
    const auto clean = [&room, &ring](const QRectF& place) {
        return !covers_text(room, place) && (ring.isEmpty() || !Edges(place).meets(ring));
    };
    const std::vector<QRectF> corners = readout_corners(room, size, inset);
    if (std::any_of(corners.begin(), corners.end(),
                    [&](const QRectF& corner) { return !covers_marks(room, corner) && clean(corner); })) {
        return true;
    }
    // Any free place will do: the first found, not the best.
    const std::optional<QRectF> region = free_region(room, size, inset);
    if (!region) {
        return false;
    }
    return clear_place_in(room, size, *region, ring);
}

bool place_stays_clear(const ReadoutRoom& room, const QRectF& place, double inset, const QRectF& ring,
                       std::size_t texts)
{
    const std::optional<QRectF> region = free_region(room, place.size(), inset);
    const Edges edges(place);
    return region && region->contains(place) &&
           (room.legend.isEmpty() ||
            !Edges(place.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap)).meets(room.legend)) &&
           !covers_marks(room, place) && (ring.isEmpty() || !edges.meets(ring)) &&
           std::size_t(std::count_if(room.texts.begin(), room.texts.end(),
                                     [&edges](const QRectF& text) { return edges.meets(text); })) <= texts;
}

std::vector<QRectF> readout_corners(const ReadoutRoom& room, QSizeF size, double inset)
{
    struct Place {
        QRectF rect;
        std::size_t boxed = 0;
        std::size_t texts = 0;
        std::size_t points = 0;
    };
    std::vector<Place> places;
    for (const Qt::Alignment::Int corner : readout_corner_order) {
        const QRectF rect = corner_rect(room.box, Qt::Alignment(corner), size, inset);
        if (size.isEmpty() || !holds(room, rect, inset)) {
            continue;
        }
        Place place{rect};
        const Edges edges(rect);
        const auto covered = [&edges](const std::vector<QRectF>& texts) {
            return std::size_t(
                std::count_if(texts.begin(), texts.end(), [&edges](const QRectF& text) { return edges.meets(text); }));
        };
        place.boxed = covered(room.boxed);
        place.texts = covered(room.texts);
        place.points = std::size_t(
            std::count_if(room.ink.begin(), room.ink.end(), [&edges](const QPointF& p) { return edges.holds(p); }));
        places.push_back(place);
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.boxed, a.texts, a.points) < std::tie(b.boxed, b.texts, b.points);
    });
    std::vector<QRectF> rects;
    for (const Place& place : places) {
        rects.push_back(place.rect);
    }
    return rects;
}

bool covers_marks(const ReadoutRoom& room, const QRectF& place)
{
    const Edges near(place.adjusted(-legend_gap, -legend_gap, legend_gap, legend_gap));
    return (!room.title.isEmpty() && near.meets(room.title)) ||
           std::any_of(room.boxed.begin(), room.boxed.end(), [&near](const QRectF& b) { return near.meets(b); });
}

std::vector<QRectF> readout_free_places(const ReadoutRoom& room, QSizeF size, double inset, std::size_t count)
{
    const std::optional<QRectF> found = free_region(room, size, inset);
    if (!found) {
        return {};
    }
    const QRectF& region = *found;
    // The curve points are counted from sums over cells as wide as the places' step.
    constexpr double step = free_step;
    const int columns = int(std::ceil(region.width() / step));
    const int rows = int(std::ceil(region.height() / step));
    std::vector<int> sums(std::size_t(columns + 1) * std::size_t(rows + 1), 0);
    const auto at = [columns](int row, int column) { return std::size_t(row) * std::size_t(columns + 1) + std::size_t(column); };
    const Edges region_edges(region);
    for (const QPointF& p : room.ink) {
        if (region_edges.holds(p)) {
            const int column = std::min(columns - 1, int((p.x() - region.left()) / step));
            const int row = std::min(rows - 1, int((p.y() - region.top()) / step));
            ++sums[at(row + 1, column + 1)];
        }
    }
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            sums[at(row, column)] += sums[at(row - 1, column)] + sums[at(row, column - 1)] - sums[at(row - 1, column - 1)];
        }
    }
    const auto cell = [step](double offset, int cells) { return std::clamp(int(std::floor(offset / step)), 0, cells); };
    const auto points_in = [&](const QRectF& rect) {
        const int left = cell(rect.left() - region.left(), columns);
        const int right = std::clamp(int(std::ceil((rect.right() - region.left()) / step)), left, columns);
        const int upper = cell(rect.top() - region.top(), rows);
        const int lower = std::clamp(int(std::ceil((rect.bottom() - region.top()) / step)), upper, rows);
        return sums[at(lower, right)] - sums[at(upper, right)] - sums[at(lower, left)] + sums[at(upper, left)];
    };
    struct Place {
        QRectF rect;
        std::size_t texts = 0;
        int points = 0;
        double distance = 0.0;
    };
    std::vector<Place> places;
    const QPointF upper_left(room.box.left() + inset, room.box.top() + inset);
    const QPointF upper_right(room.box.right() - inset, room.box.top() + inset);
    scan_free_places(room, size, region, [&](const QRectF& rect, std::size_t texts) {
        places.push_back({rect, texts, points_in(rect),
                          std::min((rect.topLeft() - upper_left).manhattanLength(),
                                   (rect.topRight() - upper_right).manhattanLength())});
        return true;
    });
    // Only the best few are wanted: taken from a heap in order instead of sorting them all,
    // ties to the place found first as a stable sort gives them.
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto after = [&places](std::size_t a, std::size_t b) {
        return std::tie(places[a].texts, places[a].points, places[a].distance, a) >
               std::tie(places[b].texts, places[b].points, places[b].distance, b);
    };
    std::make_heap(order.begin(), order.end(), after);
    // A few apart from one another, so that one of them is off the cursor's ring.
    constexpr double apart = 16.0;
    std::vector<QRectF> rects;
    for (auto end = order.end(); end != order.begin() && rects.size() < count; --end) {
        std::pop_heap(order.begin(), end, after);
        const QRectF& place = places[*(end - 1)].rect;
        if (std::none_of(rects.begin(), rects.end(), [&place](const QRectF& r) {
                return std::abs(r.left() - place.left()) < apart && std::abs(r.top() - place.top()) < apart;
            })) {
            rects.push_back(place);
        }
    }
    return rects;
}

}  // namespace quorvane
