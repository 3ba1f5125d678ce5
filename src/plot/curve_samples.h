// SPDX-License-Identifier: GPL-3.0-or-later
// The curves' points the legend weighs when it picks a corner, counted beneath a corner. A plot
// with pinned curves holds thousands of them: on a curve whose x only rises, those within a
// corner's columns are found by binary search, and only their y is mapped to pixels.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace quorvane {

/// Plot coordinates to canvas pixels on linear axes whose ranges span `box`.
struct PixelMap {
    QRectF box;
    double x_lower = 0.0;
    double x_size = 1.0;
    double y_lower = 0.0;
    double y_size = 1.0;

    [[nodiscard]] double x(double at) const { return box.left() + (at - x_lower) / x_size * box.width(); }
    [[nodiscard]] double y(double at) const { return box.bottom() - (at - y_lower) / y_size * box.height(); }
    [[nodiscard]] QPointF operator()(QPointF at) const { return {x(at.x()), y(at.y())}; }
};

/// Every sample_step()-th point of a curve, from the first, tells where it runs.
[[nodiscard]] qsizetype sample_step(qsizetype points);

/// The samples of some curves as `map` puts them in canvas pixels.
class CurveSamples {
public:
    explicit CurveSamples(const PixelMap& map) : map(map) {}

    /// Adds a curve; it must outlive the counting.
    void add(const QList<QPointF>& curve);
    /// How many samples lie in `rect`, edges included (as QRectF::contains counts them).
    [[nodiscard]] long count_in(const QRectF& rect) const;

private:
    struct Curve {
        const QList<QPointF>* points;
        qsizetype step;
        qsizetype count;  // of samples
        bool rising;      // x never falls nor is not a number: pixels keep the samples' order
    };
    [[nodiscard]] long count_all(const Curve& curve, const QRectF& rect) const;

    PixelMap map;
    std::vector<Curve> curves;
};

}  // namespace quorvane
