// SPDX-License-Identifier: GPL-3.0-or-later
// The legend counts the curves' samples beneath its corners without mapping every one: as
// many beneath each corner, and so the same corner, as mapping every sample gives.
#include "plot/curve_samples.h"
#include "plot/label_placer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

// Builds sampled curves, a pixel map and a legend size for several scenes, and checks a count of
// samples beneath each legend corner against a plain one. For each scene the test maps the stepped
// samples itself while feeding the same curves to a CurveSamples, then compares the two counts
// corner by corner. Last, it hands both forms to least_ink_corner, one as a list of points and one
// as a counting callback, and expects the same corner from each.
QList<QPointF> curve(qsizetype points, double from, double to, const std::function<double(double)>& y)
{
    QList<QPointF> out;
    for (qsizetype i = 0; i < points; ++i) {
        // A single point would divide by zero, so it sits at from. Otherwise both ends are
        // included: 129 points from 0 to 64 lie 0.5 apart.
        const double x = points == 1 ? from : from + (to - from) * double(i) / double(points - 1);
        out.append(QPointF(x, y(x)));
    }
    return out;
}

struct Scene {
    const char* name;
    PixelMap map;
    QSizeF legend;
    double inset;
    std::vector<QList<QPointF>> curves;
};

void PrintTo(const Scene& s, std::ostream* out)
{
    *out << s.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

const auto step_response = [](double t) { return 1.0 - std::exp(-0.5 * t) * std::cos(3.0 * t); };

QList<QPointF> with_gap(QList<QPointF> points)
{
    // The list is this function's own copy and must not be empty. Of 10000 points, the one at
    // index 5000 loses its x and keeps its y.
    points[points.size() / 2].setX(nan);
    return points;
}

// x falls from 9.9 to 0.1 over the first half turn and climbs back over the second, so the points
// are not sorted by x.
QList<QPointF> loop()
{
    QList<QPointF> points;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2.0 * M_PI * i / 2000.0;
        points.append(QPointF(5.0 + 4.9 * std::cos(a), 1.0 + 0.9 * std::sin(a)));
    }
    return points;
}

// Two legends 130 wide cannot lie side by side in a box of 200, so there the left and right
// corners overlap and one sample can count for both.
const std::vector<Scene> scenes{
    {"StepResponse", {QRectF(60, 30, 600, 400), 0.0, 10.0, -0.2, 2.2}, {150, 60}, 5.0,
     {curve(10000, 0.0, 10.0, step_response)}},
    {"PinnedCurvesBeyondTheRanges", {QRectF(60, 30, 600, 400), 0.5, 8.0, 0.0, 1.5}, {180, 140}, 7.0,
     {curve(10000, 0.0, 10.0, step_response), curve(10000, -2.0, 12.0, [](double t) { return 2.0 - t / 5.0; }),
      curve(4000, 0.0, 10.0, [](double t) { return std::sin(t); }), curve(3, 0.0, 10.0, [](double) { return 0.1; }),
      {}}},
    {"LegendWiderThanHalfTheBox", {QRectF(40, 20, 200, 150), 0.0, 10.0, -0.2, 2.2}, {130, 60}, 5.0,
     {curve(10000, 0.0, 10.0, step_response)}},
    // Two pixels a unit, exactly: samples fall on the corners' edges and corners.
    {"SamplesOnTheEdges", {QRectF(0, 0, 128, 128), 0.0, 64.0, 0.0, 64.0}, {30, 30}, 5.0,
     {curve(129, 0.0, 64.0, [](double t) { return t; }), curve(129, 0.0, 64.0, [](double t) { return 64.0 - t; })}},
    {"NotANumberInX", {QRectF(60, 30, 600, 400), 0.0, 10.0, -0.2, 2.2}, {150, 60}, 5.0,
     {with_gap(curve(10000, 0.0, 10.0, step_response))}},
    {"XFallsAlongALoop", {QRectF(60, 30, 600, 400), 0.0, 10.0, 0.0, 2.0}, {150, 60}, 5.0, {loop()}},
};

// The leading :: is needed: inside this namespace, testing alone means quorvane::testing.
struct CurveSamplesCount : ::testing::TestWithParam<Scene> {};

TEST_P(CurveSamplesCount, AsEverySampleMapped)
{
    const Scene& s = GetParam();
    std::vector<QPointF> every;
    CurveSamples samples(s.map);
    for (const QList<QPointF>& c : s.curves) {
        // The two counts can agree only if CurveSamples takes samples at this same step. An empty
        // curve skips the loop, so no step is asked for it.
        for (qsizetype i = 0; i < c.size(); i += sample_step(c.size())) {
            every.push_back(s.map(c[i]));
        }
        samples.add(c);
    }
    long under_corners = 0;
    for (const Qt::Alignment corner : {Qt::AlignBottom | Qt::AlignRight, Qt::AlignTop | Qt::AlignRight,
                                       Qt::AlignBottom | Qt::AlignLeft, Qt::AlignTop | Qt::AlignLeft}) {
        const QRectF covered = corner_rect(s.map.box, corner, s.legend, s.inset);
        // All four edges count as inside. A NaN coordinate fails every comparison, so such a
        // sample lies beneath no corner.
        const long mapped = long(std::count_if(every.begin(), every.end(), [&covered](const QPointF& p) {
            return p.x() >= covered.left() && p.x() <= covered.right() && p.y() >= covered.top() &&
                   p.y() <= covered.bottom();
        }));
        EXPECT_EQ(samples.count_in(covered), mapped) << "corner " << corner.toInt();
        under_corners += mapped;
    }
    // Without this, a scene whose samples miss the corners would pass by comparing zero with zero.
    EXPECT_GT(under_corners, 0) << "the scene puts no sample beneath a corner";
    Ink mapped;
    mapped.points = every;
    mapped.points_inset = s.inset;
    Ink counted;
    counted.points_inset = s.inset;
    // The callback refers to samples, which must therefore outlive counted.
    counted.points_in = [&samples](const QRectF& rect) { return samples.count_in(rect); };
    EXPECT_EQ(least_ink_corner(s.map.box, s.legend, s.inset, counted),
              least_ink_corner(s.map.box, s.legend, s.inset, mapped));
}

INSTANTIATE_TEST_SUITE_P(Legend, CurveSamplesCount, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
