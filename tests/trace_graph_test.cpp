// SPDX-License-Identifier: GPL-3.0-or-later
// Which vertices a drawn trace keeps: every dropped one stays within the tolerance.
#include "plot/trace_graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

using ::testing::ElementsAre;

// Checks functions that reduce a polyline to the indices of the vertices worth drawing. Small
// inputs are compared with exact index lists. For the large ones, the tests walk over the dropped
// vertices and measure how far each lies from the kept line, using the distance to a segment and
// not to the endless line through it. The shapes from shapes() serve both the parameterised test
// and the one on column extremes.
double distance_to_segment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // The clamp keeps the nearest point between a and b: for p = (4, 4), a = (0, 0), b = (1, 0) it
    // is b, at distance 5. A segment of no length would divide by zero, so a itself is taken.
    const double along = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF offset = p - a - along * ab;
    return std::hypot(offset.x(), offset.y());
}

TEST(VerticesToKeep, StraightRunKeepsOnlyItsEnds)
{
    std::vector<QPointF> line;
    for (int i = 0; i <= 100; ++i) {
        line.emplace_back(i, 0.5 * i);
    }
    // 0.5 * i is exact in binary, so the points lie on one line without any rounding error.
    EXPECT_THAT(vertices_to_keep(line, 0.05), ElementsAre(0, 100));
    EXPECT_TRUE(vertices_to_keep({}, 0.05).empty());
    EXPECT_THAT(vertices_to_keep({{1.0, 2.0}}, 0.05), ElementsAre(0));
}

// A dense, damped oscillation as the window draws one: 10,000 vertices over 600 pixels.
TEST(VerticesToKeep, EveryDroppedVertexLiesWithinToleranceOfTheKeptLine)
{
    constexpr double tolerance = 0.05;
    std::vector<QPointF> curve;
    for (int i = 0; i < 10000; ++i) {
        const double t = i * 0.001;
        // Starts at y = 300 and settles around y = 50. x grows by 0.06 pixel a vertex and ends at
        // 599.94.
        curve.emplace_back(60.0 * t, 300.0 - 250.0 * (1.0 - std::exp(-0.4 * t) * std::cos(12.0 * t)));
    }
    const std::vector<int> kept = vertices_to_keep(curve, tolerance);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 9999);
    EXPECT_LT(kept.size(), curve.size() / 4);
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        // Strictly increasing indices: no vertex twice, and the inner loop then visits exactly the
        // dropped ones between two kept neighbours.
        ASSERT_LT(kept[k], kept[k + 1]);
        for (int i = kept[k] + 1; i < kept[k + 1]; ++i) {
            EXPECT_LE(distance_to_segment(curve[i], curve[kept[k]], curve[kept[k + 1]]), tolerance) << i;
        }
    }
}

TEST(VerticesToKeep, NonFiniteVertexBreaksTheLineAndIsKeptWithItsNeighbours)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QPointF> line{{0, 0}, {1, 0}, {2, 0}, {3, nan}, {4, 0}, {5, 0}, {6, inf}, {7, 0}};
    // Only vertex 1 goes, as it lies on the line from 0 to 2. Vertices 4 and 5 are the two ends of
    // their run, and 7 is a run by itself.
    EXPECT_THAT(vertices_to_keep(line, 0.05), ElementsAre(0, 2, 3, 4, 5, 6, 7));
}


// The column-by-column reduction, then Douglas-Peucker, on the shapes a trace takes.
struct Shape {
    const char* name;
    std::vector<QPointF> polyline;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

// The oscillation has to stay last: the test on column extremes takes it with back().
std::vector<Shape> shapes()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Shape> all;
    Shape step{"step", {}};
    for (int i = 0; i < 2000; ++i) {
        // About three samples fall in each pixel column, and the jump lies between the samples 999
        // and 1000.
        step.polyline.emplace_back(0.3 * i, i < 1000 ? 400.0 : 100.0);
    }
    all.push_back(step);
    Shape spike{"spike", {}};
    for (int i = 0; i < 2000; ++i) {
        // One single sample leaves a slow ramp that goes from 300 to about 320. A reduction that
        // merely took every n-th vertex could miss it.
        spike.polyline.emplace_back(0.3 * i, i == 777 ? 20.0 : 300.0 + 0.01 * i);
    }
    all.push_back(spike);
    Shape gaps{"nan_gaps", {}};
    for (int i = 0; i < 3000; ++i) {
        // A gap of 20 vertices, a gap of one, and one on the very last vertex, where there is no
        // neighbour to the right. Only y is NaN; x stays finite.
        const bool gap = (i >= 500 && i < 520) || i == 1500 || i == 2999;
        gaps.polyline.emplace_back(0.2 * i, gap ? nan : 300.0 - 200.0 * std::sin(0.01 * i));
    }
    all.push_back(gaps);
    Shape flat{"flat", {}};
    for (int i = 0; i < 5000; ++i) {
        flat.polyline.emplace_back(0.1 * i, 250.0);
    }
    all.push_back(flat);
    // Ten thousand samples over 600 pixels, oscillating faster than a pixel column.
    Shape oscillation{"oscillation", {}};
    for (int i = 0; i < 10000; ++i) {
        // A period is about 7 samples or 0.42 pixel, so each column of some 16 samples holds more
        // than two full swings.
        oscillation.polyline.emplace_back(0.06 * i, 300.0 - 250.0 * std::exp(-0.0003 * i) * std::cos(0.9 * i));
    }
    all.push_back(oscillation);
    return all;
}

class ReducedShape : public ::testing::TestWithParam<Shape> {};

bool finite_point(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

TEST_P(ReducedShape, KeepsEveryBreakAndStaysWithinAColumnAndTheTolerance)
{
    constexpr double tolerance = 0.05;
    constexpr double column = 1.0;
    const std::vector<QPointF>& line = GetParam().polyline;
    const std::vector<int> kept = vertices_to_draw(line, tolerance, column);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    // No two neighbours are equal; together with the sorting above, this means that no index
    // occurs twice.
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), int(line.size()) - 1);
    // A non-finite vertex is kept, and so are its finite neighbours: the line breaks there.
    for (int i = 0; i < int(line.size()); ++i) {
        if (finite_point(line[std::size_t(i)])) continue;
        for (int j : {i - 1, i, i + 1}) {
            if (j >= 0 && j < int(line.size())) {
                EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), j)) << j;
            }
        }
    }
    // Every dropped vertex lies near the kept line of its own finite run.
    std::size_t next = 0;
    for (int i = 0; i < int(line.size()); ++i) {
        while (next < kept.size() && kept[next] <= i) ++next;
        // Here kept[next - 1] is the last kept index not above i. If it is i itself, the vertex
        // was not dropped and there is nothing to measure.
        if (next > 0 && kept[next - 1] == i) continue;
        ASSERT_GT(next, 0u);
        ASSERT_LT(next, kept.size());
        // Stays infinite when no finite segment is near, so such a vertex fails the check below.
        double nearest = std::numeric_limits<double>::infinity();
        // The kept segments around it, as far as the column's extremes can be.
        for (std::size_t k = next > 4 ? next - 4 : 1; k < std::min(kept.size(), next + 4); ++k) {
            const QPointF& a = line[std::size_t(kept[k - 1])];
            const QPointF& b = line[std::size_t(kept[k])];
            // A segment with a non-finite end is not part of the drawn line, so it must not count
            // as near.
            if (finite_point(a) && finite_point(b)) {
                nearest = std::min(nearest, distance_to_segment(line[std::size_t(i)], a, b));
            }
        }
        EXPECT_LE(nearest, column + tolerance) << i;
    }
    // At most the four extremes of every column the line crosses, and breaks.
    const double width = line.back().x() - line.front().x();
    // For the oscillation the width is 599.94, which gives 4 * 601 + 60 = 2464 of 10,000 vertices.
    // The width is finite even where the last vertex is a gap, since x is.
    EXPECT_LE(kept.size(), 4 * std::size_t(width / column + 2) + 60);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReducedShape, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(ColumnExtremes, KeepTheSpikeTheStepCornersAndOnlyTheEndsOfAFlatLine)
{
    const std::vector<Shape> all = shapes();
    // The name must be one that shapes() uses, since the result of the search is dereferenced
    // directly.
    const auto kept = [&](const char* name) {
        const auto shape = std::find_if(all.begin(), all.end(), [&](const Shape& s) { return s.name == std::string(name); });
        return vertices_to_draw(shape->polyline, 0.05, 1.0);
    };
    EXPECT_THAT(kept("flat"), ElementsAre(0, 4999));
    // Both sides of the jump are kept, 999 and 1000, so the riser is not drawn as a slope from
    // further away.
    EXPECT_THAT(kept("step"), ElementsAre(0, 999, 1000, 1999));
    const std::vector<int> spike = kept("spike");
    EXPECT_TRUE(std::binary_search(spike.begin(), spike.end(), 777));
    // Sub-column oscillation: each column keeps its lowest and highest sample.
    const std::vector<int> extremes = column_extremes(all.back().polyline, 1.0);
    // Four vertices for each of about 600 columns are some 2400, below the third of 3333.
    EXPECT_LT(extremes.size(), all.back().polyline.size() / 3);
    EXPECT_TRUE(std::binary_search(extremes.begin(), extremes.end(), 0));
}

}  // namespace
}  // namespace quorvane
