// SPDX-License-Identifier: GPL-3.0-or-later
// The characteristics against their closed forms, on the sample grids the window uses.
#include "models/response_models.h"
#include "models/step_characteristics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace quorvane {
namespace {

// Responses are sampled on even grids, passed to the functions that derive their characteristics,
// and the results compared with closed forms or hand-computed values. Calls to
// step_characteristics without SecondOrderParameters are judged by the samples, mostly to within
// one sample spacing. Calls with them must also account for what the curve does after the last
// sample, and true_settling_time supplies the reference for that by bisection. The resonance tests
// do the same for peak, quality factor and bandwidth over the frequency ratio. An absent optional
// means that a value was not reached or does not exist.
constexpr Eigen::Index kTimeSamples = 10'000;
constexpr Eigen::Index kRatioSamples = 2'000;
constexpr double kPi = std::numbers::pi;

double spacing(double limit, Eigen::Index count)
{
    // Both ends are samples, so there is one gap fewer than samples: 10 s over 10000 samples gives
    // 10 / 9999, about 0.001 s.
    return limit / double(count - 1);
}

struct SecondOrderCase {
    std::string name;
    double K, omega_n, zeta, t_max;
};

class UnderdampedStep : public ::testing::TestWithParam<SecondOrderCase> {};

TEST_P(UnderdampedStep, PeakTimeAndOvershootMatchTheClosedForms)
{
    const SecondOrderCase& c = GetParam();
    const Eigen::ArrayXd t = evenly_spaced_samples(c.t_max, kTimeSamples);
    const StepCharacteristics s = step_characteristics(t, step_response_2nd(t, c.K, c.omega_n, c.zeta), c.K);
    // omega_n times this root is the damped frequency. For the default case it is 0.9165, which
    // puts the peak at pi / 2.7495 = 1.143 s with an overshoot of 25.4 %.
    const double root = std::sqrt(1.0 - c.zeta * c.zeta);
    ASSERT_TRUE(s.peak_time.has_value());
    EXPECT_NEAR(*s.peak_time, kPi / (c.omega_n * root), spacing(c.t_max, kTimeSamples));
    // The curve is flat at its peak, so missing the true time by a fraction of a sample changes
    // the height far less than the time; hence a tolerance of 0.01 points.
    EXPECT_NEAR(s.overshoot_percent.value(), 100.0 * std::exp(-kPi * c.zeta / root), 0.01);
    // Exact, because the steady state is the gain itself and not the last sample, which may still
    // be off it.
    EXPECT_EQ(s.steady_state, c.K);
    ASSERT_TRUE(s.rise_time.has_value());
    ASSERT_TRUE(s.rise_start.has_value());
    EXPECT_GT(*s.rise_time, 0.0);
    // The rise ends at the 90 % crossing, which an overshooting curve passes before its first
    // peak.
    EXPECT_LT(*s.rise_start + *s.rise_time, *s.peak_time);
    // The 2 % band is the narrower one: it is left later, and it is the marker's value.
    ASSERT_TRUE(s.settling_time.has_value() && s.settling_time_5.has_value());
    EXPECT_LE(*s.settling_time_5, *s.settling_time);
    const Eigen::ArrayXd y = step_response_2nd(t, c.K, c.omega_n, c.zeta);
    // Compared without a tolerance: both must come from the same search over the same samples.
    EXPECT_EQ(s.settling_time, calculate_settling_time_numerically(t, y, c.K, 0.02));
    EXPECT_EQ(s.settling_time_5, calculate_settling_time_numerically(t, y, c.K, 0.05));
}

INSTANTIATE_TEST_SUITE_P(Table, UnderdampedStep,
                         ::testing::Values(SecondOrderCase{"default", 1.0, 3.0, 0.4, 10.0},
                                           SecondOrderCase{"light", 1.0, 3.0, 0.2, 10.0},
                                           SecondOrderCase{"gain_3", 3.0, 3.0, 0.7, 10.0},
                                           SecondOrderCase{"fast", 0.5, 10.0, 0.1, 5.0},
                                           SecondOrderCase{"slow", 2.0, 0.5, 0.3, 50.0}),
                         [](const auto& info) { return info.param.name; });

struct FirstOrderCase {
    std::string name;
    double K, tau, t_max;
};

class FirstOrderStep : public ::testing::TestWithParam<FirstOrderCase> {};

TEST_P(FirstOrderStep, RiseAndSettlingTimesMatchTheClosedForms)
{
    const FirstOrderCase& c = GetParam();
    const Eigen::ArrayXd t = evenly_spaced_samples(c.t_max, kTimeSamples);
    const StepCharacteristics s = step_characteristics(t, step_response_1st(t, c.K, c.tau), c.K);
    const double dt = spacing(c.t_max, kTimeSamples);
    ASSERT_TRUE(s.rise_time.has_value());
    // The curve K (1 - e^(-t/tau)) crosses 10 % at tau ln(10/9) and 90 % at tau ln 10; the
    // difference is tau ln 9, about 2.2 tau.
    EXPECT_NEAR(*s.rise_time, c.tau * std::log(9.0), dt);
    ASSERT_TRUE(s.settling_time.has_value());
    // The remaining distance e^(-t/tau) falls to 2 % at tau ln 50 = 3.91 tau and to 5 % at tau ln
    // 20 = 3.00 tau. Each case samples at least 10 tau, so both are reached.
    EXPECT_NEAR(*s.settling_time, c.tau * std::log(50.0), dt);
    ASSERT_TRUE(s.settling_time_5.has_value());
    EXPECT_NEAR(*s.settling_time_5, c.tau * std::log(20.0), dt);
    EXPECT_EQ(s.settling_time_5, calculate_settling_time_numerically(t, step_response_1st(t, c.K, c.tau), c.K, 0.05));
    EXPECT_FALSE(s.peak_time.has_value());
    // Zero and not absent: the curve is known to have no overshoot, which differs from a peak that
    // was not reached.
    EXPECT_EQ(s.overshoot_percent, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstOrderStep,
                         ::testing::Values(FirstOrderCase{"default", 1.0, 1.0, 10.0},
                                           FirstOrderCase{"short", 4.0, 0.1, 2.0},
                                           FirstOrderCase{"long", 0.3, 5.0, 50.0}),
                         [](const auto& info) { return info.param.name; });

// Damped at or past critical: the curve only approaches K, whatever rounding does near it.
class NoOvershoot : public ::testing::TestWithParam<double> {};

TEST_P(NoOvershoot, OverdampedAndCriticalStepsHaveNoPeak)
{
    const double zeta = GetParam();
    const Eigen::ArrayXd t = evenly_spaced_samples(50.0, kTimeSamples);
    // With omega_n = 10 the curve is within rounding of K long before 50 s, so a sample a last
    // digit above K must not pass for a peak. Several gains make the rounding fall differently.
    for (const double K : {0.1, 1.0, 5.0}) {
        const StepCharacteristics s = step_characteristics(t, step_response_2nd(t, K, 10.0, zeta), K);
        EXPECT_FALSE(s.peak_time.has_value()) << "K=" << K;
        EXPECT_EQ(s.overshoot_percent, 0.0) << "K=" << K;
        EXPECT_TRUE(s.settling_time.has_value()) << "K=" << K;
    }
}

// At 1 + 1e-12 the two decay rates nearly coincide, sqrt(zeta^2 - 1) being only about 1.4e-6,
// which is the numerically delicate side of critical damping.
INSTANTIATE_TEST_SUITE_P(Dampings, NoOvershoot, ::testing::Values(1.0, 1.0 + 1e-12, 1.5, 2.0));

TEST(StepCharacteristics, NotReachedWithinTheSamplesIsAbsent)
{
    // τ = 5 s on 2 s: 10 % is crossed (at 0.53 s), 90 % and both bands are not.
    const Eigen::ArrayXd t = evenly_spaced_samples(2.0, kTimeSamples);
    const StepCharacteristics slow = step_characteristics(t, step_response_1st(t, 1.0, 5.0), 1.0);
    EXPECT_FALSE(slow.rise_time.has_value());
    // The 10 % crossing exists here, yet the start is reported only together with a complete rise;
    // the curve ends at 1 - e^(-0.4) = 33 %.
    EXPECT_FALSE(slow.rise_start.has_value());
    EXPECT_FALSE(slow.settling_time.has_value());
    EXPECT_FALSE(slow.settling_time_5.has_value());

    // Barely damped on 2 s: a peak, but still ringing at the end.
    const StepCharacteristics ringing = step_characteristics(t, step_response_2nd(t, 1.0, 3.0, 0.05), 1.0);
    // The first peak is at pi / omega_d = 1.05 s, while the envelope at 2 s is still e^(-0.3) = 74
    // % of K.
    EXPECT_TRUE(ringing.peak_time.has_value());
    EXPECT_FALSE(ringing.settling_time.has_value());
    EXPECT_FALSE(ringing.settling_time_5.has_value());

    // Inside the 5 % band by the end, not yet inside the 2 % one.
    const Eigen::ArrayXd longer = evenly_spaced_samples(23.0, kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(longer, 1.0, 3.0, 0.05);
    const StepCharacteristics half = step_characteristics(longer, y, 1.0);
    EXPECT_FALSE(half.settling_time.has_value());
    ASSERT_TRUE(half.settling_time_5.has_value());
    EXPECT_EQ(half.settling_time_5, calculate_settling_time_numerically(longer, y, 1.0, 0.05));
}

TEST(StepCharacteristics, AStepAlreadyAtItsLevelRisesAndSettlesAtOnce)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    const StepCharacteristics s = step_characteristics(t, step_response_0th(t, 2.0), 2.0);
    // The first sample is already above both levels, so the crossing is the first sample's time
    // and not absent. Comparing an optional with a number fails when it is empty, so no has_value
    // check is needed.
    EXPECT_EQ(s.rise_start, 0.0);
    EXPECT_EQ(s.rise_time, 0.0);
    EXPECT_EQ(s.settling_time, 0.0);
    EXPECT_FALSE(s.peak_time.has_value());
    EXPECT_EQ(s.overshoot_percent, 0.0);
}

TEST(StepCharacteristics, CrossingsAreInterpolatedAndThePeakIsItsFirstSample)
{
    Eigen::ArrayXd t(6);
    t << 0.0, 1.0, 2.0, 3.0, 4.0, 5.0;
    Eigen::ArrayXd y(6);
    y << 0.0, 0.2, 1.0, 1.5, 1.5, 1.0;
    // Halfway from 0.0 to 0.2, hence 0.5 s. The 90 % level lies 0.7 / 0.8 of the way from 0.2 to
    // 1.0, hence 1.875 s, and the rise time is the difference, 1.375 s.
    EXPECT_DOUBLE_EQ(*first_upward_crossing(t, y, 0.1), 0.5);
    EXPECT_DOUBLE_EQ(*first_upward_crossing(t, y, 0.9), 1.875);
    EXPECT_FALSE(first_upward_crossing(t, y, 1.6).has_value());
    const StepCharacteristics s = step_characteristics(t, y, 1.0);
    EXPECT_DOUBLE_EQ(*s.rise_time, 1.375);
    // Samples 3 and 4 are equally high; the earlier one counts.
    EXPECT_EQ(s.peak_time, 3.0);
    EXPECT_DOUBLE_EQ(s.overshoot_percent.value(), 50.0);
    // The last sample outside the band is at 4 s, and the next sample's time is reported, with no
    // interpolation.
    EXPECT_EQ(s.settling_time, 5.0);
}

TEST(StepCharacteristics, EmptyOrNonPositiveGainGivesOnlyTheSteadyState)
{
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, 100);
    // With no gain the 10 % and 90 % levels and both bands shrink to zero, so no time derived from
    // them would mean anything.
    const StepCharacteristics zero = step_characteristics(t, step_response_1st(t, 0.0, 1.0), 0.0);
    EXPECT_FALSE(zero.rise_time.has_value());
    EXPECT_FALSE(zero.peak_time.has_value());
    EXPECT_EQ(zero.steady_state, 0.0);
    // Empty arrays have no first or last sample to read; the result must simply lack the times.
    const StepCharacteristics empty = step_characteristics(Eigen::ArrayXd(), Eigen::ArrayXd(), 1.0);
    EXPECT_FALSE(empty.rise_time.has_value());
    EXPECT_FALSE(empty.settling_time.has_value());
}

// ---------------------------------------------------------------------------
// Second order, with what lies past the last sample

double second_order_at(double t, double K, double omega_n, double zeta)
{
    // A one-element array evaluates the same model function that produces the sampled curves, so
    // the reference and the samples share one formula.
    return step_response_2nd(Eigen::ArrayXd::Constant(1, t), K, omega_n, zeta)[0];
}

// The true settling time of an underdamped step response: its extremes at n pi / omega_d lie
// K e^(-zeta omega_n t) from K; after the last one outside the band the response moves once
// through K and enters the band for good, at a crossing found by bisection.
double true_settling_time(double K, double omega_n, double zeta, double threshold)
{
    // The time between neighbouring extremes. Zeta must be above 0 and below 1: at 1 this divides
    // by zero, and at 0 the estimate of n below does.
    const double half_period = kPi / (omega_n * std::sqrt(1.0 - zeta * zeta));
    const auto outside_at_extreme = [&](double n) { return std::exp(-zeta * omega_n * n * half_period) > threshold; };
    // The index of the last extreme outside the band, from solving the envelope for the threshold.
    // With omega_n = 5, zeta = 0.01 and 2 %, 3.912 / 0.03142 = 124.5 gives n = 124. The two loops
    // correct n where rounding puts a quotient close to a whole number on the wrong side.
    double n = std::floor(std::log(1.0 / threshold) / (zeta * omega_n * half_period));
    while (outside_at_extreme(n + 1.0)) n += 1.0;
    while (n > 0.0 && !outside_at_extreme(n)) n -= 1.0;
    // Bisection keeps this end outside the band and the other inside it. That works because the
    // response runs one way between neighbouring extremes and so enters the band once. For n = 124
    // the interval is 77.92 to 78.54 s.
    double outside = n * half_period;
    double inside = outside + half_period;
    // Far more halvings than a double can resolve; once the ends are neighbours, further rounds
    // change nothing.
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (outside + inside);
        const double y = second_order_at(middle, K, omega_n, zeta);
        (std::abs(y - K) > K * threshold ? outside : inside) = middle;
    }
    return inside;
}

struct SettlingCase {
    std::string name;
    double K, omega_n, zeta, t_max;
};

void PrintTo(const SettlingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SecondOrderSettling : public ::testing::TestWithParam<SettlingCase> {};

// Reported only when the response truly settles within the x range, and then exactly the time
// the sampled search finds; the marker's function and the characteristics agree.
TEST_P(SecondOrderSettling, IsReportedOnlyWhenTheResponseStaysInTheBand)
{
    const SettlingCase& c = GetParam();
    const Eigen::ArrayXd t = evenly_spaced_samples(c.t_max, kTimeSamples);
    const Eigen::ArrayXd y = step_response_2nd(t, c.K, c.omega_n, c.zeta);
    const StepCharacteristics s = step_characteristics(t, y, c.K, SecondOrderParameters{c.omega_n, c.zeta});
    // Pairs each band with the field that reports it, so both go through the same checks.
    for (const auto& [threshold, reported] : {std::pair{0.02, s.settling_time}, std::pair{0.05, s.settling_time_5}}) {
        SCOPED_TRACE(threshold);
        const std::optional<double> marker = second_order_settling_time(t, y, c.K, c.omega_n, c.zeta, threshold);
        EXPECT_EQ(marker, reported);
        // The reference works only for underdamped curves. The others take 0.0, which merely
        // selects the settled branch, and the comparison with the truth is skipped for them.
        const double truth = c.zeta < 1.0 ? true_settling_time(c.K, c.omega_n, c.zeta, threshold) : 0.0;
        if (truth > c.t_max) {
            EXPECT_EQ(reported, std::nullopt) << "truly settles at " << truth;
        } else {
            ASSERT_TRUE(reported.has_value()) << "truly settles at " << truth;
            // Knowing the parameters may only withhold a time, not alter one: a reported value
            // equals that of the plain sampled search.
            EXPECT_EQ(reported, calculate_settling_time_numerically(t, y, c.K, threshold));
            if (c.zeta < 1.0) EXPECT_NEAR(*reported, truth, spacing(c.t_max, kTimeSamples));
        }
    }
}

// The cases cover both bands reached, only the wider one, and neither. In "slow", for example, the
// extreme just after 50 s is still about 8 % from K, so both times must be absent.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondOrderSettling,
    ::testing::Values(
        // The last samples lie in both bands by chance; the curve leaves them again after 50 s.
        SettlingCase{"ringing_to_the_end", 1.0, 5.0, 0.01, 50.0},
        // Inside the 2 % band at 20 s, swinging ±7 % a little later.
        SettlingCase{"swinging_after_the_end", 1.0, 1.81, 0.074, 20.0},
        SettlingCase{"settles_early", 1.0, 3.0, 0.4, 10.0},
        SettlingCase{"settles_late", 2.5, 3.0, 0.05, 30.0},
        // The 5 % band is entered for good within the range, the 2 % one only after it.
        SettlingCase{"five_percent_only", 1.0, 3.0, 0.05, 23.0},
        SettlingCase{"light_damping_long_range", 0.3, 10.0, 0.02, 50.0},
        SettlingCase{"slow", 1.0, 0.5, 0.1, 50.0},
        SettlingCase{"critical", 1.0, 3.0, 1.0, 10.0},
        SettlingCase{"overdamped", 4.0, 0.5, 2.0, 50.0}),
    [](const auto& info) { return info.param.name; });

// Checks the reference itself, since the other settling tests rely on it. The parameterized tests
// are registered as Table/SecondOrderSettling, so these plain ones do not share a suite with a
// different fixture.
TEST(SecondOrderSettling, TheReferenceGivesTheKnownTimes)
{
    EXPECT_NEAR(true_settling_time(1.0, 5.0, 0.01, 0.02), 77.95, 0.005);
    EXPECT_NEAR(true_settling_time(1.0, 5.0, 0.01, 0.05), 59.72, 0.005);
}

// Random underdamped cases: a time is reported exactly when the response settles within the range.
TEST(SecondOrderSettling, RandomUnderdampedCasesAreNeverFalse)
{
    // A fixed seed, so each run tests the same 300 cases.
    std::uint64_t state = 18;
    const auto uniform = [&](double low, double high) {
        // A linear congruential step; the unsigned product wraps modulo 2^64 by definition. The
        // top 53 bits divided by 2^53 give a double from 0 up to but not including 1, the same
        // with every standard library.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * double(state >> 11) / double(1ULL << 53);
    };
    for (int i = 0; i < 300; ++i) {
        // Declarators are evaluated from left to right, so reordering them would change every
        // case.
        const double omega_n = uniform(0.5, 10.0), zeta = uniform(0.005, 0.3), t_max = uniform(2.0, 50.0);
        const Eigen::ArrayXd t = evenly_spaced_samples(t_max, kTimeSamples);
        const Eigen::ArrayXd y = step_response_2nd(t, 1.0, omega_n, zeta);
        // No threshold is passed here or to the sampled search, so both defaults must be the 0.02
        // given to the reference.
        const std::optional<double> reported = second_order_settling_time(t, y, 1.0, omega_n, zeta);
        const double truth = true_settling_time(1.0, omega_n, zeta, 0.02);
        EXPECT_EQ(reported.has_value(), truth <= t_max)
            << "wn=" << omega_n << " zeta=" << zeta << " t_max=" << t_max << " truth=" << truth;
        if (truth <= t_max) EXPECT_EQ(reported, calculate_settling_time_numerically(t, y, 1.0));
        // Not later than the truth; earlier only where the last excursion slips between two samples.
        if (reported) EXPECT_LE(*reported, truth + spacing(t_max, kTimeSamples));
    }
}

struct PeakCase {
    std::string name;
    double omega_n, zeta, t_max;
    bool reached;  // the first peak, at pi / omega_d, lies within the range
};

void PrintTo(const PeakCase& c, std::ostream* out)
{
    *out << c.name;
}

class SecondOrderPeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(SecondOrderPeak, IsTheFirstPeakOrNotReached)
{
    const PeakCase& c = GetParam();
    const double K = 1.5;
    const Eigen::ArrayXd t = evenly_spaced_samples(c.t_max, kTimeSamples);
    const StepCharacteristics s = step_characteristics(t, step_response_2nd(t, K, c.omega_n, c.zeta), K,
                                                       SecondOrderParameters{c.omega_n, c.zeta});
    const double root = std::sqrt(1.0 - c.zeta * c.zeta);
    if (!c.reached) {
        EXPECT_EQ(s.peak_time, std::nullopt);
        // Absent rather than zero: the curve does overshoot, but only after the range ends.
        EXPECT_EQ(s.overshoot_percent, std::nullopt);
        return;
    }
    // Exactly, whatever the x range and so the sample spacing.
    ASSERT_TRUE(s.peak_time.has_value());
    // Far tighter than the sample spacing, up to 0.005 s here, so the time must come from the
    // parameters and not from the highest sample.
    EXPECT_NEAR(*s.peak_time, kPi / (c.omega_n * root), 1e-12);
    ASSERT_TRUE(s.overshoot_percent.has_value());
    EXPECT_NEAR(*s.overshoot_percent, 100.0 * std::exp(-kPi * c.zeta / root), 1e-9);
}

// The two unreached cases peak at 6.41 s and 6.86 s, past their ranges of 5 s and 2 s. With zeta =
// 0 the expected overshoot is 100 %.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondOrderPeak,
    ::testing::Values(
        // Every peak of an undamped curve is as high: the first one counts.
        PeakCase{"undamped", 10.0, 0.0, 10.0, true}, PeakCase{"undamped_long", 10.0, 0.0, 50.0, true},
        PeakCase{"undamped_slow", 0.5, 0.0, 50.0, true},
        // Sampling lifts a later, barely lower peak above the first one.
        PeakCase{"nearly_undamped", 10.0, 1e-6, 50.0, true}, PeakCase{"nearly_undamped_30", 10.0, 1e-6, 30.0, true},
        PeakCase{"light", 3.0, 0.05, 10.0, true}, PeakCase{"moderate", 3.0, 0.4, 10.0, true},
        PeakCase{"moderate_25", 3.0, 0.4, 25.0, true}, PeakCase{"moderate_50", 3.0, 0.4, 50.0, true},
        // Past K and still rising at the end of the range.
        PeakCase{"rising_past_K_at_the_end", 0.5, 0.2, 5.0, false},
        // Below K throughout the range.
        PeakCase{"below_K_at_the_end", 0.5, 0.4, 2.0, false}),
    [](const auto& info) { return info.param.name; });

TEST(SecondOrderPeak, AnOvershootTooSmallToSeeIsNoneWhereverThePeakLies)
{
    // zeta = 0.995: an overshoot of 100 e^(-31) %, its peak at 31 s, past the range.
    const Eigen::ArrayXd t = evenly_spaced_samples(10.0, kTimeSamples);
    const StepCharacteristics s =
        step_characteristics(t, step_response_2nd(t, 1.0, 1.0, 0.995), 1.0, SecondOrderParameters{1.0, 0.995});
    EXPECT_EQ(s.peak_time, std::nullopt);
    // Unlike an ordinary peak past the range, which leaves the overshoot absent, one this small is
    // reported as zero.
    EXPECT_EQ(s.overshoot_percent, 0.0);
}

TEST(StepCharacteristics, ThePeakIsTheFirstSampleWithinARelativeBillionthOfTheMaximum)
{
    Eigen::ArrayXd t(6);
    t << 0.0, 1.0, 2.0, 3.0, 4.0, 5.0;
    Eigen::ArrayXd y(6);
    // The sample at 1 s is half a billionth below the maximum at 3 s, so it counts as the peak.
    y << 0.0, 1.5 * (1.0 - 0.5e-9), 1.0, 1.5, 1.5 * (1.0 - 2e-9), 1.0;
    EXPECT_EQ(step_characteristics(t, y, 1.0).peak_time, 1.0);
    // Now two billionths below, outside the tolerance, so the peak moves to the maximum itself.
    y[1] = 1.5 * (1.0 - 2e-9);
    EXPECT_EQ(step_characteristics(t, y, 1.0).peak_time, 3.0);
}

// ---------------------------------------------------------------------------
// Resonance

ResonanceCharacteristics on_window_grid(double K, double zeta, double r_max = 2.5)
{
    // The default range has a spacing of 2.5 / 1999, about 0.00125. The same K and zeta must
    // produce the curve and go to the characteristics, or the two would disagree.
    const Eigen::ArrayXd r = evenly_spaced_samples(r_max, kRatioSamples);
    return resonance_characteristics(r, frequency_response_magnitude(r, K, zeta), K, zeta);
}

TEST(ResonanceCharacteristics, LightDampingHasItsClosedFormPeakQualityAndBandwidth)
{
    const double zeta = 0.05;
    const ResonanceCharacteristics c = on_window_grid(2.0, zeta);
    ASSERT_TRUE(c.peak_ratio.has_value() && c.peak_magnification.has_value());
    EXPECT_DOUBLE_EQ(*c.peak_ratio, std::sqrt(1.0 - 2.0 * zeta * zeta));
    // The peak of the magnification is K / (2 zeta sqrt(1 - zeta^2)), here 20.03.
    EXPECT_NEAR(*c.peak_magnification, 2.0 / (2.0 * zeta * std::sqrt(1.0 - zeta * zeta)), 1e-12);
    EXPECT_DOUBLE_EQ(c.quality_factor, 10.0);
    ASSERT_TRUE(c.bandwidth.has_value());
    EXPECT_NEAR(*c.bandwidth, 2.0 * zeta, 0.01 * 2.0 * zeta);
    // The exact half-power points: r^2 = 1 - 2 zeta^2 ± 2 zeta sqrt(1 - zeta^2).
    const double root = 2.0 * zeta * std::sqrt(1.0 - zeta * zeta);
    // Here sqrt(1.0949) - sqrt(0.8951) = 0.10025, close to the usual estimate 2 zeta = 0.1.
    const double exact = std::sqrt(1.0 - 2.0 * zeta * zeta + root) - std::sqrt(1.0 - 2.0 * zeta * zeta - root);
    // Much finer than the grid spacing, so crossings taken at the nearest sample would not be
    // enough.
    EXPECT_NEAR(*c.bandwidth, exact, 1e-5);
}

TEST(ResonanceCharacteristics, ThePeakIsTheOneTheViewMarks)
{
    for (const double zeta : {0.01, 0.3, 0.7069}) {
        const std::optional<ResonancePeak> peak = resonance_peak(1.5, zeta);
        ASSERT_TRUE(peak.has_value()) << zeta;
        // Exact equality keeps the marker on the drawn curve: its height must be what the curve's
        // own function gives at that ratio.
        EXPECT_EQ(peak->magnification, frequency_response_magnitude(peak->ratio, 1.5, zeta));
        const ResonanceCharacteristics c = on_window_grid(1.5, zeta);
        EXPECT_EQ(c.peak_ratio, peak->ratio);
        EXPECT_EQ(c.peak_magnification, peak->magnification);
    }
    // 0.707 is slightly below 1 / sqrt(2), where the formula would still give a ratio of 0.017,
    // yet it counts as having no peak; 0.7069 above still has one.
    EXPECT_FALSE(resonance_peak(1.0, 0.707).has_value());
}

struct AbsentBandwidth {
    std::string name;
    double zeta;
    double r_max;
    bool has_peak;
};

class NoBandwidth : public ::testing::TestWithParam<AbsentBandwidth> {};

TEST_P(NoBandwidth, IsAbsentWithoutAPeakOrACrossingInRange)
{
    const AbsentBandwidth& c = GetParam();
    const ResonanceCharacteristics r = on_window_grid(1.0, c.zeta, c.r_max);
    EXPECT_FALSE(r.bandwidth.has_value());
    EXPECT_EQ(r.peak_ratio.has_value(), c.has_peak);
    EXPECT_EQ(r.peak_magnification.has_value(), c.has_peak);
    // The quality factor depends on zeta alone, so it is given even without a peak: 0.625 for zeta
    // = 0.8.
    EXPECT_DOUBLE_EQ(r.quality_factor, 1.0 / (2.0 * c.zeta));
}

// For zeta = 0.5 the half-power level is 1.155 / sqrt(2) = 0.816, already below M(0) = 1. For zeta
// = 0.2 the upper crossing lies at r = 1.145, past the limit of 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoBandwidth,
    ::testing::Values(AbsentBandwidth{"no_peak", 0.8, 2.5, false},
                      AbsentBandwidth{"no_peak_at_the_limit", 0.707, 2.5, false},
                      // M(0) = K is above M_peak / sqrt(2): no crossing left of the peak.
                      AbsentBandwidth{"lower_crossing_below_zero", 0.5, 2.5, true},
                      AbsentBandwidth{"upper_crossing_past_the_limit", 0.2, 1.0, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
