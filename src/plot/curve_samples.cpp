// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/curve_samples.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

qsizetype sample_step(qsizetype points)
{
    // A few hundred points a curve tell where it runs.
    constexpr qsizetype points_per_curve = 400;
    // The floor of one keeps the step usable as a divisor in add(), even for an empty curve.
    // Division rounds down, so 799 points are all sampled, while 1000 give a step of 2 and 500
    // samples.
    return std::max<qsizetype>(1, points / points_per_curve);
}

void CurveSamples::add(const QList<QPointF>& curve)
{
    const qsizetype step = sample_step(curve.size());
    // Rounded up so that a last partial step still counts its first point: 1201 points at step 3
    // give 401 samples, the last at index 1200. An empty curve gives none.
    const qsizetype count = (curve.size() + step - 1) / step;
    // A zero, negative or non-finite scale would not keep the samples' order in pixels, which the
    // binary search in count_in() relies on.
    bool rising = map.x_size > 0.0 && std::isfinite(map.x_size) && map.box.width() > 0.0 &&
                  std::isfinite(map.box.width());
    for (qsizetype k = 0; rising && k < count; ++k) {
        const double x = curve[k * step].x();
        // Equal neighbours pass. Points between samples go unchecked, as they are never counted.
        rising = !std::isnan(x) && (k == 0 || curve[(k - 1) * step].x() <= x);
    }
    curves.push_back({&curve, step, count, rising});
}

long CurveSamples::count_all(const Curve& curve, const QRectF& rect) const
{
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    long count = 0;
    for (qsizetype k = 0; k < curve.count; ++k) {
        const QPointF p = map((*curve.points)[k * curve.step]);
        // A NaN coordinate fails these comparisons, so such a sample is not counted.
        count += p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom ? 1 : 0;
    }
    return count;
}

long CurveSamples::count_in(const QRectF& rect) const
{
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    long count = 0;
    for (const Curve& curve : curves) {
        if (!curve.rising) {
            count += count_all(curve, rect);
            continue;
        }
        const QList<QPointF>& points = *curve.points;
        // The first sample at or right of `edge` (right of it with `past`).
        const auto first_from = [&](double edge, bool past) {
            qsizetype low = 0;
            qsizetype high = curve.count;
            while (low < high) {
                const qsizetype middle = low + (high - low) / 2;
                const double x = map.x(points[middle * curve.step].x());
                // With pixels 1, 2, 2, 3 and edge 2, the search gives 1 without `past` and 3 with
                // it, so both samples on the edge fall inside the range.
                if (past ? x <= edge : x < edge) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            return low;
        };
        const qsizetype end = first_from(right, true);
        for (qsizetype k = first_from(left, false); k < end; ++k) {
            const double y = map.y(points[k * curve.step].y());
            count += y >= top && y <= bottom ? 1 : 0;
        }
    }
    return count;
}

}  // namespace quorvane
