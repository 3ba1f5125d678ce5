// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/trace_graph.h"

#include "plot/raster_stroke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

// How far, in device pixels, a drawn trace may stray from its samples: a quarter pixel, which
// antialiasing does not show; vector output can be enlarged at will, so there a twentieth.
constexpr double raster_tolerance_in_device_pixels = 0.25;
constexpr double vector_tolerance_in_device_pixels = 0.05;

// Squared distance from `p` to the segment from `a` to `a + ab`, times `scale` (the
// segment's squared length, or 1 for a point): comparing scaled values spares a division.
double scaled_squared_distance(const QPointF& p, const QPointF& a, const QPointF& ab, double scale)
{
    const QPointF ap = p - a;
    const double along = QPointF::dotProduct(ap, ab);
    // The projection falls at or before `a`, so `a` is the nearest point. A segment of zero length
    // also ends here, since `along` is then 0, and its scale of 1 leaves the plain squared
    // distance.
    if (along <= 0.0) {
        return QPointF::dotProduct(ap, ap) * scale;
    }
    // `along` is the position on the segment times its squared length, so reaching `scale` means
    // reaching the far end.
    if (along >= scale) {
        const QPointF bp = ap - ab;
        return QPointF::dotProduct(bp, bp) * scale;
    }
    // The squared cross product is already the squared distance times the squared length. For `ab`
    // = (4, 0) and `p` 2 along and 3 off, the cross product is 12, and 144 = 9 * 16.
    const double cross = ab.x() * ap.y() - ab.y() * ap.x();
    return cross * cross;
}

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Douglas-Peucker on the finite run [first, last], marking the vertices it keeps.
void simplify_run(const std::vector<QPointF>& polyline, int first, int last, double tolerance2,
                  std::vector<char>& keep)
{
    // An explicit stack replaces recursion, so a long run that splits unevenly cannot exhaust the
    // call stack.
    std::vector<std::pair<int, int>> spans{{first, last}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const QPointF start = polyline[a];
        const QPointF ab = polyline[b] - start;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double scale = length2 > 0.0 ? length2 : 1.0;
        // Starting from the tolerance means only a vertex strictly beyond it can be picked. It is
        // scaled like the distances, so the two compare directly.
        double farthest2 = tolerance2 * scale;
        int farthest = -1;
        for (int i = a + 1; i < b; ++i) {
            const double d2 = scaled_squared_distance(polyline[i], start, ab, scale);
            if (d2 > farthest2) {
                farthest2 = d2;
                farthest = i;
            }
        }
        // With no vertex beyond the tolerance, everything between the ends is dropped. Otherwise
        // the span splits at the farthest one, which lies strictly between `a` and `b`, so both
        // halves are shorter and the loop ends.
        if (farthest >= 0) {
            keep[farthest] = 1;
            spans.emplace_back(a, farthest);
            spans.emplace_back(farthest, b);
        }
    }
}

}  // namespace

std::vector<int> vertices_to_keep(const std::vector<QPointF>& polyline, double tolerance)
{
    const int count = int(polyline.size());
    std::vector<char> keep(polyline.size(), 0);
    int run_start = 0;
    // The loop goes one past the last vertex so that a run reaching the end is closed as well. For
    // two finite vertices, a NaN and one more, i = 2 closes [0, 1] and keeps 2, and i = 4 closes
    // [3, 3].
    for (int i = 0; i <= count; ++i) {
        if (i < count && finite(polyline[i])) {
            continue;
        }
        // [run_start, i) is a finite run; its ends are always kept.
        if (i > run_start) {
            keep[run_start] = 1;
            keep[i - 1] = 1;
            simplify_run(polyline, run_start, i - 1, tolerance * tolerance, keep);
        }
        // The non-finite vertex is kept so that the line still breaks there after the reduction.
        if (i < count) {
            keep[i] = 1;
        }
        run_start = i + 1;
    }
    std::vector<int> kept;
    for (int i = 0; i < count; ++i) {
        if (keep[i]) {
            kept.push_back(i);
        }
    }
    return kept;
}

namespace {

// column_extremes() over the vertices `pixel_at(0 .. count - 1)`, made as they are walked.
template <typename PixelAt>
std::vector<int> extremes_by_column(int count, const PixelAt& pixel_at, double column_width)
{
    std::vector<int> kept;
    // The capacity is capped because the result is usually far shorter than a long input; the
    // vector grows past it if needed.
    kept.reserve(std::size_t(std::min(count, 4096)));
    // The run's first, lowest, highest and last vertex, in index order, each once.
    const auto keep_run = [&kept](int first, int lowest, int highest, int last) {
        std::array<int, 4> run{first, lowest, highest, last};
        // Sorting brings repeated indices together so that the loop can skip them: first 5, lowest
        // 5, highest 7 and last 9 give 5, 7, 9.
        std::sort(run.begin(), run.end());
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (i == 0 || run[i] != run[i - 1]) {
                kept.push_back(run[i]);
            }
        }
    };
    int i = 0;
    while (i < count) {
        const QPointF p = pixel_at(i);
        if (!finite(p)) {
            kept.push_back(i++);
            continue;
        }
        const int first = i;
        int lowest = i;
        int highest = i;
        double low_y = p.y();
        double high_y = p.y();
        // The run's column, [left, right): compared, not divided, for each vertex.
        const double left = std::floor(p.x() / column_width) * column_width;
        // The right edge belongs to the next column: with a width of 0.5 and x = 3.7 the column is
        // [3.5, 4.0), and a vertex at 4.0 starts a new run.
        const double right = left + column_width;
        // The run's first vertex is passed without testing it against the column, so the outer
        // loop advances even if rounding puts it outside its own column.
        for (++i; i < count; ++i) {
            const QPointF pi = pixel_at(i);
            // The condition is written as a negation so that a NaN x, which fails both
            // comparisons, ends the run. An infinite x fails one of them, and y needs its own
            // test.
            if (!(pi.x() >= left && pi.x() < right && std::isfinite(pi.y()))) {
                break;
            }
            // Strict comparisons keep the earliest of equally low or equally high vertices.
            if (pi.y() < low_y) {
                low_y = pi.y();
                lowest = i;
            } else if (pi.y() > high_y) {
                high_y = pi.y();
                highest = i;
            }
        }
        keep_run(first, lowest, highest, i - 1);
    }
    return kept;
}

// vertices_to_draw() over the vertices `pixel_at(0 .. count - 1)`.
template <typename PixelAt>
std::vector<int> draw_vertices(int count, const PixelAt& pixel_at, double tolerance, double column_width)
{
    const std::vector<int> extremes = extremes_by_column(count, pixel_at, column_width);
    std::vector<QPointF> reduced;
    reduced.reserve(extremes.size());
    for (int index : extremes) {
        reduced.push_back(pixel_at(index));
    }
    std::vector<int> kept = vertices_to_keep(reduced, tolerance);
    // The second pass returns positions in `reduced`, which are mapped back to positions in the
    // input. With extremes {0, 3, 7, 9}, kept {0, 2, 3} becomes {0, 7, 9}, still ascending.
    for (int& index : kept) {
        index = extremes[std::size_t(index)];
    }
    return kept;
}

}  // namespace

std::vector<int> column_extremes(const std::vector<QPointF>& polyline, double column_width)
{
    return extremes_by_column(int(polyline.size()), [&polyline](int i) { return polyline[std::size_t(i)]; },
                              column_width);
}

std::vector<int> vertices_to_draw(const std::vector<QPointF>& polyline, double tolerance, double column_width)
{
    // Column finding divides by the width, so zero must not get there. The negated test sends a
    // NaN width this way too.
    if (!(column_width > 0.0)) {
        return vertices_to_keep(polyline, tolerance);
    }
    return draw_vertices(int(polyline.size()), [&polyline](int i) { return polyline[std::size_t(i)]; }, tolerance,
                         column_width);
}

TraceGraph::TraceGraph(QCPAxis* key_axis, QCPAxis* value_axis) : QCPGraph(key_axis, value_axis)
{
    // The line is reduced by the override below whatever this flag says, but QCustomPlot also
    // thins scatter points by it, so it has to be off for each of them to be drawn.
    setAdaptiveSampling(false);
}

void TraceGraph::getOptimizedLineData(QVector<QCPGraphData>* line_data,
                                      const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const
{
    if (line_data == nullptr || mKeyAxis.isNull() || mValueAxis.isNull()) {
        return;
    }
    const QCPAxis* key_axis = mKeyAxis.data();
    const QCPAxis* value_axis = mValueAxis.data();
    // Vector output can be enlarged at will: only the tolerance applies there.
    const double scale = device_scale > 0.0 ? device_scale : mParentPlot->bufferDevicePixelRatio();
    // At a device scale of 2 the columns are 0.5 plot pixels wide and the tolerance is 0.125. A
    // vector painter, at a buffer ratio of 1, gets no columns and a tolerance of 0.05.
    const double column_width = device_scale > 0.0 ? 1.0 / device_scale : 0.0;
    const double tolerance =
        (device_scale > 0.0 ? raster_tolerance_in_device_pixels : vector_tolerance_in_device_pixels) / scale;
    const int count = int(end - begin);
    std::vector<int> kept;
    // The short cut puts the key in x, so it needs a horizontal key axis. Logarithmic or swapped
    // axes go through coordsToPixels() instead. The count is tested first because `begin` is
    // dereferenced below.
    if (count > 0 && key_axis->scaleType() == QCPAxis::stLinear && value_axis->scaleType() == QCPAxis::stLinear &&
        key_axis->orientation() == Qt::Horizontal) {
        // Linear axes map by one multiply-add each (only which vertices to keep depends on
        // it), made while the columns are walked: the samples are never stored as pixels.
        const double x0 = key_axis->coordToPixel(0.0);
        // Two probes give each axis its offset and slope. If key 0 maps to pixel 50 and key 1 to
        // 60, key 3 maps to 50 + 10 * 3 = 80.
        const double dx = key_axis->coordToPixel(1.0) - x0;
        const double y0 = value_axis->coordToPixel(0.0);
        const double dy = value_axis->coordToPixel(1.0) - y0;
        const QCPGraphData* data = &*begin;
        const auto pixel_at = [&](int i) { return QPointF(x0 + dx * data[i].key, y0 + dy * data[i].value); };
        if (column_width > 0.0) {
            kept = draw_vertices(count, pixel_at, tolerance, column_width);
        } else {
            std::vector<QPointF> pixels;
            pixels.reserve(std::size_t(count));
            for (int i = 0; i < count; ++i) {
                pixels.push_back(pixel_at(i));
            }
            kept = vertices_to_keep(pixels, tolerance);
        }
    } else {
        std::vector<QPointF> pixels;
        pixels.reserve(std::size_t(count));
        for (auto it = begin; it != end; ++it) {
            pixels.push_back(coordsToPixels(it->key, it->value));
        }
        kept = vertices_to_draw(pixels, tolerance, column_width);
    }
    line_data->clear();
    line_data->reserve(qsizetype(kept.size()));
    for (int index : kept) {
        // The samples themselves are handed back, not their pixel positions, since the caller
        // expects plot coordinates and maps them itself.
        line_data->append(*(begin + index));
    }
}

void TraceGraph::draw(QCPPainter* painter)
{
    const QTransform transform = painter->deviceTransform();
    // This has to be set before the base class draws, because that leads to
    // getOptimizedLineData(). The lengths of the transform's two rows give the scale even under
    // rotation. The larger counts, and never less than 1, so a painter scaled by 0.5 is treated as
    // unscaled.
    device_scale = painter->modes().testFlag(QCPPainter::pmVectorized)
                       ? 0.0
                       : std::max({std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()),
                                   1.0});
    QCPGraph::draw(painter);
}

void TraceGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    // A pen that leaves no mark is skipped before any stroking work.
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) {
        return;
    }
    applyDefaultAntialiasingHint(painter);
    // A false result means the line was not stroked on the image, so the painter draws it the
    // ordinary way.
    if (!stroke_polyline_on_image(*painter, lines.constData(), int(lines.size()))) {
        drawPolyline(painter, lines);
    }
}

void TraceGraph::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                                 const QCPScatterStyle& style) const
{
    if (style.shape() != QCPScatterStyle::ssCross) {
        QCPGraph::drawScatterPlot(painter, scatters, style);
        return;
    }
    applyScattersAntialiasingHint(painter);
    // The style's own pen is used if it has one, otherwise the graph's.
    style.applyTo(painter, mPen);
    // As QCPScatterStyle draws a cross: two diagonals through the point, `size` wide.
    const double w = style.size() / 2.0;
    std::vector<QLineF> strokes;
    strokes.reserve(std::size_t(2 * scatters.size()));
    // Each point adds two strokes, hence the doubled reserve. A size of 6 gives w = 3, so the
    // first runs from (-3, -3) to (3, 3) around the point.
    for (const QPointF& at : scatters) {
        strokes.emplace_back(at + QPointF(-w, -w), at + QPointF(w, w));
        strokes.emplace_back(at + QPointF(-w, w), at + QPointF(w, -w));
    }
    if (!stroke_lines_on_image(*painter, strokes.data(), int(strokes.size()))) {
        for (const QLineF& stroke : strokes) {
            painter->drawLine(stroke);
        }
    }
}

void TraceGraph::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    if (!painter->modes().testFlag(QCPPainter::pmVectorized) || lineStyle() == lsNone) {
        QCPGraph::drawLegendIcon(painter, rect);
        return;
    }
    applyDefaultAntialiasingHint(painter);
    QPen pen = mPen;
    // A flat cap stops exactly at the line's ends, while a square or round one would reach half a
    // pen width past the icon. The pen is a copy, so the graph's own keeps its cap.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

}  // namespace quorvane
