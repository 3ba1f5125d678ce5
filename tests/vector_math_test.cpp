// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace quorvane {
namespace {

double ulps_apart(double a, double b)
{
    if (a == b) return 0.0;
    return std::abs(a - b) / std::abs(std::nextafter(b, INFINITY) - b);
}

// Over the arguments the responses can produce (and beyond), vector and scalar
// functions agree to 3 ulp; special values come through as the scalar ones give them.
TEST(VectorMath, AgreesWithTheScalarFunctions)
{
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> decays(-800.0, 0.0);
    std::uniform_real_distribution<double> phases(-1000.0, 1000.0);
    Eigen::ArrayXd exps(10001), sines(10001);
    for (Eigen::Index i = 0; i < exps.size(); ++i) {
        exps[i] = decays(random);
        sines[i] = phases(random);
    }
    const Eigen::ArrayXd exp_args = exps, sin_args = sines;
    exp_in_place(exps);
    sin_in_place(sines);
    for (Eigen::Index i = 0; i < exps.size(); ++i) {
        ASSERT_LE(ulps_apart(exps[i], std::exp(exp_args[i])), 3.0) << exp_args[i];
        ASSERT_LE(ulps_apart(sines[i], std::sin(sin_args[i])), 3.0) << sin_args[i];
    }
}

TEST(VectorMath, SpecialValues)
{
    Eigen::ArrayXd x(4);
    x << 0.0, -INFINITY, -1000.0, 1.0;
    exp_in_place(x);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[2], 0.0);
    EXPECT_NEAR(x[3], std::exp(1.0), 1e-15);
    Eigen::ArrayXd s(3);
    s << 0.0, M_PI / 2, 1e-300;
    sin_in_place(s);
    EXPECT_EQ(s[0], 0.0);
    EXPECT_NEAR(s[1], 1.0, 1e-15);
    EXPECT_EQ(s[2], 1e-300);
}

}  // namespace
}  // namespace quorvane
