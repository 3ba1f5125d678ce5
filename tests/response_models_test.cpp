// SPDX-License-Identifier: GPL-3.0-or-later
// Unit tests for the response models: step responses, settling time and magnitude.
#include "models/response_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

constexpr Eigen::Index kTimeSamples = 10'000;
constexpr Eigen::Index kRatioSamples = 2'000;
constexpr double kPi = std::numbers::pi;

// Eigen's sized constructor leaves the elements unset, so the loop has to write each one. An empty
// list gives an array of size zero.
Eigen::ArrayXd array_of(std::initializer_list<double> values)
{
    Eigen::ArrayXd result(static_cast<Eigen::Index>(values.size()));
    Eigen::Index i = 0;
    for (const double value : values) {
        result[i++] = value;
    }
    return result;
}

// Compares element-wise but reports only the worst element, so a failure stays readable.
void expect_all_near(const Eigen::ArrayXd& actual, const Eigen::ArrayXd& expected, double tolerance)
{
    // A failed ASSERT returns from this helper only, and the calling test goes on with its later
    // lines. The size check comes first because Eigen needs equal sizes for the subtraction below.
    ASSERT_EQ(actual.size(), expected.size());
    // A NaN would make the search for the largest difference unreliable, so non-finite results
    // fail before it.
    ASSERT_TRUE(actual.allFinite());
    // maxCoeff needs at least one element; two empty arrays count as equal.
    if (actual.size() == 0) {
        return;
    }
    Eigen::Index worst = 0;
    (actual - expected).abs().maxCoeff(&worst);
    EXPECT_NEAR(actual[worst], expected[worst], tolerance) << "worst element at index " << worst;
}

// Uses == with no tolerance, so a NaN on either side gives false. The size test runs first and
// short-circuits, since Eigen needs equal sizes to compare element by element.
bool bit_identical(const Eigen::ArrayXd& a, const Eigen::ArrayXd& b)
{
    return a.size() == b.size() && (a == b).all();
}

// ---------------------------------------------------------------------------
// Sample vectors

struct SampleGrid {
    std::string name;
    double limit;
    // At least 2, because the parameterised test divides by count - 1. A count of 1 has its own
    // test below.
    Eigen::Index count;
};

class EvenlySpacedSamplesTest : public ::testing::TestWithParam<SampleGrid> {};

TEST_P(EvenlySpacedSamplesTest, RunsFromExactlyZeroToExactlyTheLimitInEvenSteps)
{
    const auto& grid = GetParam();
    const Eigen::ArrayXd t = evenly_spaced_samples(grid.limit, grid.count);

    ASSERT_EQ(t.size(), grid.count);
    EXPECT_EQ(t[0], 0.0);
    // An exact comparison: a last sample computed as (count - 1) * step could miss the limit by a
    // rounding error and would fail here.
    EXPECT_EQ(t[grid.count - 1], grid.limit);
    const double step = grid.limit / static_cast<double>(grid.count - 1);
    // The whole numbers 0 to count - 1 are exact in a double, so the reference rounds only in the
    // step and in one multiplication, and no error builds up along the grid.
    const Eigen::ArrayXd expected = Eigen::ArrayXd::LinSpaced(grid.count, 0.0, static_cast<double>(grid.count - 1)) * step;
    expect_all_near(t, expected, 1e-12 * grid.limit);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, EvenlySpacedSamplesTest,
    ::testing::Values(SampleGrid{"Times", 10.0, kTimeSamples}, SampleGrid{"Ratios", 3.0, kRatioSamples},
                      SampleGrid{"InexactLimit", 0.37, kTimeSamples}, SampleGrid{"TwoPoints", 7.3, 2}),
    [](const auto& info) { return info.param.name; });

// With one sample there are no intervals, and limit / (count - 1) would divide by zero. The
// expected answer is 0 whatever the limit.
TEST(EvenlySpacedSingleSampleTest, IsTheStartNotTheLimit)
{
    for (const double limit : {10.0, 0.37, 0.0}) {
        SCOPED_TRACE(limit);
        const Eigen::ArrayXd t = evenly_spaced_samples(limit, 1);
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t[0], 0.0);
    }
}

// ---------------------------------------------------------------------------
// Zero and first order

TEST(ZerothOrderStepTest, EverySampleIsTheGainIncludingTimeZero)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    for (const double K : {1.0, 2.5, 0.1}) {
        SCOPED_TRACE(K);
        const Eigen::ArrayXd y = step_response_0th(t, K);
        ASSERT_EQ(y.size(), kTimeSamples);
        EXPECT_TRUE((y == K).all());
    }
}

// Evaluating 1 - exp(-t / tau) with tau = 0 would give 0 / 0 at the first sample, so this case
// can't go through the formula: K is expected everywhere, time zero included.
TEST(FirstOrderStepTest, ZeroTimeConstantGivesTheConstantGain)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    for (const double K : {1.0, 2.5}) {
        SCOPED_TRACE(K);
        const Eigen::ArrayXd y = step_response_1st(t, K, 0.0);
        ASSERT_EQ(y.size(), kTimeSamples);
        EXPECT_TRUE((y == K).all());
    }
}

struct FirstOrderCase {
    std::string name;
    double K;
    double tau;
};

class FirstOrderStepTest : public ::testing::TestWithParam<FirstOrderCase> {};

TEST_P(FirstOrderStepTest, ReachesTheKnownFractionsAtMultiplesOfTau)
{
    const auto& c = GetParam();
    // The last gap is much wider than the others, so these times do not form an even grid. At 50
    // tau the remaining e^-50, about 2e-22, is far below the rounding of 1.0, hence the expected
    // fraction of exactly 1.
    const Eigen::ArrayXd t = array_of({0.0, c.tau, 2.0 * c.tau, 3.0 * c.tau, 50.0 * c.tau});
    const Eigen::ArrayXd expected = c.K * array_of({0.0, 1.0 - std::exp(-1.0), 1.0 - std::exp(-2.0),
                                                    1.0 - std::exp(-3.0), 1.0});
    const Eigen::ArrayXd y = step_response_1st(t, c.K, c.tau);

    EXPECT_EQ(y[0], 0.0);
    expect_all_near(y, expected, 1e-14 * c.K);
}

INSTANTIATE_TEST_SUITE_P(Parameters, FirstOrderStepTest,
                         ::testing::Values(FirstOrderCase{"UnitGainUnitTau", 1.0, 1.0},
                                           FirstOrderCase{"Gain2p5Tau0p4", 2.5, 0.4},
                                           FirstOrderCase{"Gain0p3Tau5", 0.3, 5.0}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Second order

TEST(SecondOrderStepTest, NegativeAndTinyDampingAreBitIdenticalToUndamped)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    const Eigen::ArrayXd undamped = step_response_2nd(t, 1.5, 2.0, 0.0);
    // Two values sit just under the 1e-6 limit and two are negative. A damping of -0.3 put into
    // the formula would give an oscillation that grows, so negative input has to act as zero.
    for (const double zeta : {5e-7, 9.99e-7, -0.3, -1e-12}) {
        SCOPED_TRACE(zeta);
        EXPECT_TRUE(bit_identical(step_response_2nd(t, 1.5, 2.0, zeta), undamped));
    }
    // The snap applies strictly below 1e-6; at 1e-6 the response is (slightly) damped.
    EXPECT_FALSE(bit_identical(step_response_2nd(t, 1.5, 2.0, 1e-6), undamped));
}

TEST(SecondOrderStepTest, UndampedOscillatesBetweenZeroAndTwiceTheGain)
{
    const double K = 1.5;
    const double omega_n = 2.0;
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(t, K, omega_n, 0.0);

    expect_all_near(y, K * (1.0 - (omega_n * t).cos()), 1e-13 * K);
    EXPECT_LE(y.maxCoeff(), 2.0 * K + 1e-13 * K);

    // The even grid need not contain a peak, so the landmarks are evaluated at their own times: 0,
    // 0.785, 1.571 and 3.142 s give 0, 1.5, 3.0 and 0.
    const double peak_time = kPi / omega_n;
    const Eigen::ArrayXd at_landmarks = step_response_2nd(array_of({0.0, peak_time / 2.0, peak_time, 2.0 * peak_time}),
                                                          K, omega_n, 0.0);
    expect_all_near(at_landmarks, array_of({0.0, K, 2.0 * K, 0.0}), 1e-14 * K);
}

struct SecondOrderCase {
    std::string name;
    double K;
    double omega_n;
    double zeta;
};

class UnderdampedStepTest : public ::testing::TestWithParam<SecondOrderCase> {};

TEST_P(UnderdampedStepTest, MatchesTheCosineSineFormAndTheTextbookOvershoot)
{
    const auto& c = GetParam();
    // zeta must lie strictly between 0 and 1: term divides the sine coefficient below, and zeta
    // divides the time span.
    const double term = std::sqrt(1.0 - c.zeta * c.zeta);
    const double omega_d = c.omega_n * term;
    // By the end of this span the envelope has fallen to e^-20, about 2e-9, in every case, which
    // is what lets the last sample be compared with K. LightDamping needs 200 s for it.
    const Eigen::ArrayXd t = evenly_spaced_samples(20.0 / (c.zeta * c.omega_n), kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(t, c.K, c.omega_n, c.zeta);

    // The same response written as e^(-zeta wn t) (cos wd t + zeta/term sin wd t).
    const Eigen::ArrayXd expected =
        c.K * (1.0 - (-c.zeta * c.omega_n * t).exp() * ((omega_d * t).cos() + (c.zeta / term) * (omega_d * t).sin()));
    expect_all_near(y, expected, 1e-12 * c.K);
    EXPECT_NEAR(y[0], 0.0, 1e-15 * c.K);
    EXPECT_NEAR(y[kTimeSamples - 1], c.K, 1e-5 * c.K);

    const double peak_time = kPi / omega_d;
    // Evaluated at the peak time itself, as the grid can step over it. For HalfDamping the
    // overshoot is e^-1.814, about 16.3 %, so the peak is about 2.908.
    const double peak = step_response_2nd(array_of({peak_time}), c.K, c.omega_n, c.zeta)[0];
    EXPECT_NEAR(peak, c.K * (1.0 + std::exp(-c.zeta * kPi / term)), 1e-12 * c.K);
    EXPECT_LE(y.maxCoeff(), peak + 1e-12 * c.K);
}

INSTANTIATE_TEST_SUITE_P(Parameters, UnderdampedStepTest,
                         ::testing::Values(SecondOrderCase{"LightDamping", 1.0, 1.0, 0.1},
                                           SecondOrderCase{"HalfDamping", 2.5, 4.0, 0.5},
                                           SecondOrderCase{"HeavyDamping", 0.8, 10.0, 0.9},
                                           SecondOrderCase{"JustBelowCritical", 1.0, 3.0, 0.999}),
                         [](const auto& info) { return info.param.name; });

TEST(SecondOrderStepTest, CriticalDampingFollowsTheRepeatedPoleFormula)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    for (const auto& [K, omega_n] : std::vector<std::pair<double, double>>{{1.0, 3.0}, {2.5, 0.7}}) {
        SCOPED_TRACE(omega_n);
        const Eigen::ArrayXd y = step_response_2nd(t, K, omega_n, 1.0);
        // Both poles sit at -omega_n, which adds the factor 1 + wt to the exponential. With
        // omega_n = 3 at t = 1 the response is K * (1 - 4e^-3), about 0.801 K.
        const Eigen::ArrayXd wt = omega_n * t;
        expect_all_near(y, K * (1.0 - (-wt).exp() * (1.0 + wt)), 1e-14 * K);
        EXPECT_LE(y.maxCoeff(), K);
    }
}

TEST(SecondOrderStepTest, NearlyCoincidentPolesFallBackToTheCriticalFormulaOnlyBelowTheThreshold)
{
    const double K = 1.0;
    const double omega_n = 3.0;
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    const Eigen::ArrayXd critical = step_response_2nd(t, K, omega_n, 1.0);

    // Poles about 8.5e-7 apart: the critical formula, to the bit.
    EXPECT_TRUE(bit_identical(step_response_2nd(t, K, omega_n, 1.0 + 1e-14), critical));

    // Poles about 2.7e-6 apart: the two-pole formula, whose cancellation leaves visible
    // rounding differences from the critical curve but nothing larger.
    const Eigen::ArrayXd two_pole = step_response_2nd(t, K, omega_n, 1.0 + 1e-13);
    // Proves that the two-pole branch really ran; the tolerance check alone would pass even if the
    // critical formula had been used.
    EXPECT_FALSE(bit_identical(two_pole, critical));
    // Two almost equal exponentials are subtracted and the result divided by about 2.7e-6, which
    // magnifies their rounding error. The allowance is therefore far wider than in the other
    // formula comparisons.
    expect_all_near(two_pole, critical, 1e-8 * K);
}

class OverdampedStepTest : public ::testing::TestWithParam<SecondOrderCase> {};

TEST_P(OverdampedStepTest, RisesMonotonicallyWithoutOvershoot)
{
    const auto& c = GetParam();
    // zeta must exceed 1: at 1 both rates are equal and fast - slow, a divisor below, is zero.
    const double root = std::sqrt(c.zeta * c.zeta - 1.0);
    const double slow = c.omega_n * (c.zeta - root);
    const double fast = c.omega_n * (c.zeta + root);
    // Twelve time constants of the slow pole, about 44.8 s for ZetaTwo, leave roughly 6.6e-6 of
    // the step, inside the 1e-4 allowed for the last sample.
    const Eigen::ArrayXd t = evenly_spaced_samples(12.0 / slow, kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(t, c.K, c.omega_n, c.zeta);

    const Eigen::ArrayXd expected = c.K * (1.0 - (fast * (-slow * t).exp() - slow * (-fast * t).exp()) / (fast - slow));
    expect_all_near(y, expected, 1e-13 * c.K);
    EXPECT_NEAR(y[0], 0.0, 1e-15 * c.K);
    // Lines each sample up with the one before it. Equal neighbours pass, but a fall of even one
    // rounding step fails.
    EXPECT_TRUE((y.tail(kTimeSamples - 1) >= y.head(kTimeSamples - 1)).all());
    EXPECT_LE(y.maxCoeff(), c.K);
    EXPECT_NEAR(y[kTimeSamples - 1], c.K, 1e-4 * c.K);
}

INSTANTIATE_TEST_SUITE_P(Parameters, OverdampedStepTest,
                         ::testing::Values(SecondOrderCase{"ZetaTwo", 1.0, 1.0, 2.0},
                                           SecondOrderCase{"ZetaFive", 1.5, 2.0, 5.0}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Shapes and inputs common to the step responses

TEST(StepResponseTest, SingleTimeGivesTheSameValueAsInALongerVector)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(4.0, 5);
    const Eigen::ArrayXd single = array_of({t[3]});

    EXPECT_EQ(step_response_0th(single, 2.0).size(), 1);
    EXPECT_EQ(step_response_0th(single, 2.0)[0], 2.0);
    const Eigen::ArrayXd first = step_response_1st(single, 2.0, 0.5);
    ASSERT_EQ(first.size(), 1);
    EXPECT_NEAR(first[0], step_response_1st(t, 2.0, 0.5)[3], 1e-14);
    for (const double zeta : {0.0, 0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zeta);
        const Eigen::ArrayXd second = step_response_2nd(single, 2.0, 1.5, zeta);
        ASSERT_EQ(second.size(), 1);
        EXPECT_NEAR(second[0], step_response_2nd(t, 2.0, 1.5, zeta)[3], 1e-14);
    }
}

TEST(StepResponseTest, LeavesTheInputVectorUntouched)
{
    const Eigen::ArrayXd original = evenly_spaced_samples(10.0, kTimeSamples);
    Eigen::ArrayXd t = original;

    (void)step_response_0th(t, 2.0);
    (void)step_response_1st(t, 2.0, 0.5);
    // Besides the four regular forms this takes in two special routes: a negative value treated as
    // zero, and a near-critical value that falls back to the repeated-pole formula.
    for (const double zeta : {-0.3, 0.0, 0.5, 1.0, 1.0 + 1e-14, 2.0}) {
        (void)step_response_2nd(t, 2.0, 1.5, zeta);
    }
    (void)frequency_response_magnitude(t, 2.0, 0.1);

    EXPECT_TRUE(bit_identical(t, original));
}

// ---------------------------------------------------------------------------
// Settling time

struct SettlingCase {
    std::string name;
    Eigen::ArrayXd t;
    Eigen::ArrayXd y;
    double target;
    std::optional<double> threshold;  // empty: rely on the default of 2 %
    // Empty means that the last sample lies outside the band, so the data holds no settling time.
    std::optional<double> expected;
};

std::vector<SettlingCase> settling_cases()
{
    const Eigen::ArrayXd t5 = evenly_spaced_samples(4.0, 5);
    // The 2 % band runs from 0.98 to 1.02; 0.97 at index 2 is the last value outside it, so the
    // answer is t = 3. The 5 % band takes in 0.97, which leaves 0.5 as the last value outside, and
    // the answer is 2.
    const Eigen::ArrayXd worked = array_of({0.0, 0.5, 0.97, 0.99, 1.0});

    // An awkward target, so the edges are whatever target * (1 ± threshold) rounds to.
    const double target = 0.7;
    const double upper = target * (1.0 + 0.02);
    const double lower = target * (1.0 - 0.02);
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The nearest double beyond the edge. With its counterpart below the lower edge it shows that
    // the edge itself counts as inside while one rounding step further does not.
    const double above = std::nextafter(upper, inf);
    const double below = std::nextafter(lower, -inf);

    // A response that never leaves the band gives 0.0 and not its first time: SingleSampleInside
    // has its one sample at t = 2 and still expects 0. In JustAboveUpperEdge the excursion is at
    // index 1, so the answer is 2, though index 0 was already inside.
    return {
        {"WorkedExample", t5, worked, 1.0, std::nullopt, 3.0},
        {"WorkedExampleExplicitThreshold", t5, worked, 1.0, 0.02, 3.0},
        {"WiderBandSettlesEarlier", t5, worked, 1.0, 0.05, 2.0},
        {"ScaledTarget", t5, 2.5 * worked, 2.5, std::nullopt, 3.0},
        {"OnlyFirstSampleOutside", t5, array_of({0.0, 1.0, 1.0, 1.0, 1.0}), 1.0, std::nullopt, 1.0},
        {"InsideThroughout", t5, array_of({1.0, 1.01, 0.99, 1.0, 1.0}), 1.0, std::nullopt, 0.0},
        {"BandEdgesCountAsInside", t5, array_of({upper, lower, upper, target, lower}), target, std::nullopt, 0.0},
        {"JustAboveUpperEdge", t5, array_of({upper, above, upper, lower, target}), target, std::nullopt, 2.0},
        {"JustBelowLowerEdge", t5, array_of({target, lower, below, upper, lower}), target, std::nullopt, 3.0},
        {"LastSampleJustBelow", t5, array_of({target, target, target, target, below}), target, std::nullopt,
         std::nullopt},
        {"LastSampleAbove", t5, array_of({0.0, 1.0, 1.0, 1.0, 1.03}), 1.0, std::nullopt, std::nullopt},
        {"PassesThroughBandButEndsOutside", t5, array_of({0.0, 1.0, 1.5, 1.0, 0.5}), 1.0, std::nullopt,
         std::nullopt},
        {"SingleSampleInside", array_of({2.0}), array_of({1.0}), 1.0, std::nullopt, 0.0},
        {"SingleSampleOutside", array_of({2.0}), array_of({0.5}), 1.0, std::nullopt, std::nullopt},
    };
}

class SettlingTimeTest : public ::testing::TestWithParam<SettlingCase> {};

TEST_P(SettlingTimeTest, FindsTheFirstSampleAfterTheLastExcursion)
{
    const auto& c = GetParam();
    // The three-argument call is what puts the default threshold to the test; passing 0.02 in
    // every case would leave it unchecked. The optional is dereferenced only when it holds a
    // value.
    const std::optional<double> settling =
        c.threshold ? calculate_settling_time_numerically(c.t, c.y, c.target, *c.threshold)
                    : calculate_settling_time_numerically(c.t, c.y, c.target);
    // Compares the optionals themselves, so an empty result matches only an empty expectation, and
    // times must agree exactly.
    EXPECT_EQ(settling, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, SettlingTimeTest, ::testing::ValuesIn(settling_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(SettlingTimeTest, LightlyDampedResponseOverAShortSpanHasNotSettled)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(20.0, kTimeSamples);
    // Crosses the band many times, yet ends outside it (y(20) is about 0.82).
    const Eigen::ArrayXd y = step_response_2nd(t, 1.0, 1.0, 0.05);
    ASSERT_GT(std::abs(y[kTimeSamples - 1] - 1.0), 0.02);
    EXPECT_EQ(calculate_settling_time_numerically(t, y, 1.0), std::nullopt);
}

TEST(SettlingTimeTest, MonotoneRiseSettlesWhereItFirstEntersTheBand)
{
    const double K = 2.0;
    const Eigen::ArrayXd t = evenly_spaced_samples(20.0, kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(t, K, 1.0, 2.0);
    Eigen::Index first_inside = 0;
    // The loop has no bound of its own and relies on a long enough span: the slow pole decays at
    // about 0.268 per second, so at 20 s about 0.5 % of the step is left, well within the 2 %
    // band.
    while (y[first_inside] < K * (1.0 - 0.02)) {
        ++first_inside;
    }
    ASSERT_GT(first_inside, 0);
    // In a monotone rise the last sample outside the band is the one just before the first inside,
    // so both searches must land on the same time.
    EXPECT_EQ(calculate_settling_time_numerically(t, y, K), t[first_inside]);
}

// ---------------------------------------------------------------------------
// Frequency-response magnitude

struct MagnitudeCase {
    std::string name;
    double r;
    double K;
    double zeta;
    double expected;
};

class FrequencyResponseMagnitudeTest : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P(FrequencyResponseMagnitudeTest, ScalarAndVectorFormsGiveTheKnownValue)
{
    const auto& c = GetParam();
    const double tolerance = 1e-12 * c.expected;
    EXPECT_NEAR(frequency_response_magnitude(c.r, c.K, c.zeta), c.expected, tolerance);

    // The leading 0.0 puts the case at index 1, so a vector form that handled only its first
    // element would fail.
    const Eigen::ArrayXd magnitude = frequency_response_magnitude(array_of({0.0, c.r}), c.K, c.zeta);
    ASSERT_EQ(magnitude.size(), 2);
    EXPECT_NEAR(magnitude[1], c.expected, tolerance);
}

// With damping zeta the magnitude peaks at a ratio of sqrt(1 - 2 zeta²). For 0.2 that is about
// 0.959, a little below 1, and the peak value is about 2.552.
const double kPeakRatio = std::sqrt(1.0 - 2.0 * 0.2 * 0.2);

// Without damping the denominator is |1 - r²|, which is zero at r = 1. The expected values hold it
// to at least 1e-6, giving K / 1e-6. At 1 + 1e-9 it is about 2e-9, still under the floor, so the
// answer is again 1e6; at r = 2 it is 3, and K = 3 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Ratios, FrequencyResponseMagnitudeTest,
    ::testing::Values(
        MagnitudeCase{"StaticIsTheGain", 0.0, 2.5, 0.3, 2.5},
        MagnitudeCase{"StaticUndamped", 0.0, 1.0, 0.0, 1.0},
        MagnitudeCase{"UndampedResonanceIsFloored", 1.0, 1.0, 0.0, 1e6},
        MagnitudeCase{"UndampedResonanceScalesWithGain", 1.0, 2.5, 0.0, 2.5e6},
        MagnitudeCase{"FloorAppliesJustOffResonance", 1.0 + 1e-9, 1.0, 0.0, 1e6},
        MagnitudeCase{"TenPercentDampingAtResonance", 1.0, 1.0, 0.1, 5.0},
        MagnitudeCase{"PeakOfTwentyPercentDamping", kPeakRatio, 1.0, 0.2, 1.0 / (2.0 * 0.2 * std::sqrt(1.0 - 0.04))},
        MagnitudeCase{"UndampedAboveResonance", 2.0, 3.0, 0.0, 1.0},
        MagnitudeCase{"FarAboveResonance", 10.0, 1.0, 0.5, 1.0 / std::sqrt(99.0 * 99.0 + 100.0)}),
    [](const auto& info) { return info.param.name; });

TEST(FrequencyResponseMagnitudeTest, VectorFormMatchesScalarFormOnEveryRatio)
{
    const Eigen::ArrayXd r = evenly_spaced_samples(3.0, kRatioSamples);
    for (const double zeta : {0.0, 0.1, 0.7071, 2.0}) {
        SCOPED_TRACE(zeta);
        const Eigen::ArrayXd magnitude = frequency_response_magnitude(r, 1.7, zeta);
        ASSERT_EQ(magnitude.size(), kRatioSamples);
        Eigen::ArrayXd scalar(kRatioSamples);
        for (Eigen::Index i = 0; i < kRatioSamples; ++i) {
            scalar[i] = frequency_response_magnitude(r[i], 1.7, zeta);
        }
        // Dividing makes the check relative. Undamped values near resonance reach about 1,700,
        // where a fixed 1e-14 would be smaller than the rounding of a double.
        expect_all_near(magnitude / scalar, Eigen::ArrayXd::Ones(kRatioSamples), 1e-14);
    }
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// The curves the window draws (10,000 evenly spaced samples) are stepped through rather
// than evaluated sample by sample: they stay within a few dozen ulps of the formulas
// evaluated at every sample, in every branch, over the sliders' ranges.
TEST(SteppedResponses, AgreeWithTheFormulasAtEverySample)
{
    struct Case {
        double t_max, K, omega_n, zeta;
    };
    // Together the cases reach the undamped, underdamped, critical and overdamped forms, with
    // omega_n * t_max from 6 to 500.
    for (const Case& c : {Case{10.0, 1.0, 3.0, 0.4}, Case{50.0, 2.5, 10.0, 0.0}, Case{20.0, 1.0, 0.5, 0.05},
                          Case{10.0, 1.0, 3.0, 1.0}, Case{10.0, 3.0, 3.0, 1.6}, Case{60.0, 1.0, 0.1, 2.0},
                          Case{1.0, 1.0, 10.0, 0.999}}) {
        const Eigen::ArrayXd t = evenly_spaced_samples(c.t_max, 10000);
        const Eigen::ArrayXd y = step_response_2nd(t, c.K, c.omega_n, c.zeta);
        // A stride of 7 still compares 1,429 samples of each curve while sparing most of the
        // one-element evaluations.
        for (Eigen::Index k = 0; k < t.size(); k += 7) {
            // A single time has no neighbour to step from, so this gives the formula's own value.
            // The tolerance below grows with the angle: at the end of the 50 s case it is about
            // 2.5e-13 * 501, or 1.25e-10.
            const double exact = step_response_2nd(Eigen::ArrayXd::Constant(1, t[k]), c.K, c.omega_n, c.zeta)[0];
            // An angle of ωn·t radians is itself known only to its rounding.
            ASSERT_NEAR(y[k], exact, 1e-13 * c.K * (1.0 + c.omega_n * t[k]))
                << "ζ=" << c.zeta << " ωn=" << c.omega_n << " t=" << t[k];
        }
    }
    // Over 20 s these span 200, 20 and 2 time constants, from a curve that is flat for most of its
    // length to one that has reached only about 1.73 of 2.0.
    for (double tau : {0.1, 1.0, 10.0}) {
        const Eigen::ArrayXd t = evenly_spaced_samples(20.0, 10000);
        const Eigen::ArrayXd y = step_response_1st(t, 2.0, tau);
        for (Eigen::Index k = 0; k < t.size(); k += 7) {
            ASSERT_NEAR(y[k], 2.0 * (1.0 - std::exp(-t[k] / tau)), 1e-13) << "τ=" << tau << " t=" << t[k];
        }
    }
}

}  // namespace
}  // namespace quorvane
