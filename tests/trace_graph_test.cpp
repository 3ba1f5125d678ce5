// SPDX-License-Identifier: GPL-3.0-or-later
// Which vertices a drawn trace keeps: every dropped one stays within the tolerance.
#include "plot/trace_graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

using ::testing::ElementsAre;

double distance_to_segment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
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
        curve.emplace_back(60.0 * t, 300.0 - 250.0 * (1.0 - std::exp(-0.4 * t) * std::cos(12.0 * t)));
    }
    const std::vector<int> kept = vertices_to_keep(curve, tolerance);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 9999);
    EXPECT_LT(kept.size(), curve.size() / 4);
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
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
    EXPECT_THAT(vertices_to_keep(line, 0.05), ElementsAre(0, 2, 3, 4, 5, 6, 7));
}

}  // namespace
}  // namespace quorvane
