// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "scene_checks.h"
#include "lesson/mode_catalogue.h"
#include "lesson/pole_map.h"
#include "models/response_models.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quorvane::testing {
namespace {

// Checks the arithmetic behind the pole map in both directions, without opening a window: slider
// values become poles and then a drawn scene, and a pointer position or arrow key becomes slider
// values again. The move tests lay the returned sliders over the starting ones and recompute the
// poles, so an error in either direction shows. Poles are compared by index, which makes their
// order part of the contract: upper before lower, and the real pole nearer the origin first. The
// helper's default ωn = 3 is built into the expected numbers, so changing it means working them
// out again.
SliderValues second(double zeta, double wn = 3.0)
{
    return {{"K", 1.0}, {"wn", wn}, {"zeta", zeta}, {"t_max", 10.0}, {"y_max", 2.5}};
}

// The description is compared word for word, including the typographic minus −, so a hyphen in its
// place would fail. A double pole is listed twice.
struct PoleCase {
    const char* name;
    QString mode;
    SliderValues values;
    std::vector<Pole> poles;
    const char* description;
};

class PolePositions : public ::testing::TestWithParam<PoleCase> {};

TEST_P(PolePositions, SitWhereTheDampingPutsThem)
{
    const PoleCase& c = GetParam();
    const std::vector<Pole> poles = system_poles(c.mode, c.values);
    // Stops the test on a count mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(poles.size(), c.poles.size());
    for (std::size_t i = 0; i < poles.size(); ++i) {
        EXPECT_NEAR(poles[i].real(), c.poles[i].real(), 1e-9) << i;
        EXPECT_NEAR(poles[i].imag(), c.poles[i].imag(), 1e-9) << i;
    }
    EXPECT_EQ(pole_map_description(c.mode, c.values), QString::fromUtf8(c.description));
    const PlotScene scene = pole_map_scene(c.mode, c.values);
    EXPECT_EQ(non_finite_values(scene), "");
    // Every pole is drawn as a cross, inside the fitted range.
    const auto crosses = elements_of<CrossMarker>(scene);
    // A double pole must give two crosses, one on the other, and zero order gives none, which
    // leaves the loop below with nothing to check.
    ASSERT_EQ(crosses.size(), c.poles.size());
    for (const CrossMarker& cross : crosses) {
        // The comparisons are strict: a cross lying exactly on the edge of the range would be cut
        // in half, so the fit has to leave room around it.
        EXPECT_GT(cross.at.x(), scene.x_min);
        EXPECT_LT(cross.at.x(), scene.x_max);
        EXPECT_GT(cross.at.y(), scene.y_min);
        EXPECT_LT(cross.at.y(), scene.y_max);
    }
}

// Offsets from −ζωn for ωn = 3: ωn·√(1 − ζ²) is about 2.75 at ζ = 0.4, and ωn·√(ζ² − 1) is about
// 3.75 at ζ = 1.6. The real poles are then −4.8 + 3.75 = −1.05 and −4.8 − 3.75 = −8.55.
const double root_084 = 3.0 * std::sqrt(0.84);
const double split_16 = 3.0 * std::sqrt(1.56);

// Covers each damping regime, because the description changes its wording between them: a ± pair,
// a double pole, two real poles, one pole or none. First order has its pole at −1/τ, so τ = 2
// gives −0.5; resonance has no ωn slider and keeps ωn = 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, PolePositions,
    ::testing::Values(
        PoleCase{"undamped", second_order, second(0.0), {{0.0, 3.0}, {0.0, -3.0}},
                 "Poles at 0.00 ± 3.00j; ζ = 0.00, ωn = 3.0"},
        PoleCase{"underdamped", second_order, second(0.4), {{-1.2, root_084}, {-1.2, -root_084}},
                 "Poles at −1.20 ± 2.75j; ζ = 0.40, ωn = 3.0"},
        PoleCase{"critical", second_order, second(1.0), {{-3.0, 0.0}, {-3.0, 0.0}},
                 "Double pole at −3.00; ζ = 1.00, ωn = 3.0"},
        PoleCase{"overdamped", second_order, second(1.6), {{-4.8 + split_16, 0.0}, {-4.8 - split_16, 0.0}},
                 "Poles at −1.05 and −8.55; ζ = 1.60, ωn = 3.0"},
        PoleCase{"first_order", first_order, {{"K", 1.0}, {"tau", 2.0}}, {{-0.5, 0.0}}, "Pole at −0.50; τ = 2.00 s"},
        PoleCase{"resonance", resonance, {{"K", 1.0}, {"zeta", 0.1}}, {{-0.1, std::sqrt(0.99)}, {-0.1, -std::sqrt(0.99)}},
                 "Poles at −0.10 ± 0.99j; ζ = 0.10, ωn = 1"},
        PoleCase{"zero_order", zero_order, {{"K", 2.0}}, {},
                 "No poles: a zero-order system's output follows the input at once."}),
    [](const auto& info) { return std::string(info.param.name); });

// At ζ = 0.4 and ωn = 3 the pole is −1.2 ± 2.75j, which supplies the numbers in the labels. Equal
// scales on both axes are required, or the ωn circle would be drawn as an ellipse.
TEST(PoleMapScene, LabelsTheConstructionOfAComplexPole)
{
    const PlotScene scene = pole_map_scene(second_order, second(0.4));
    EXPECT_EQ(scene.title, QStringLiteral("Poles (ζ=0.40, ωn=3.0)"));
    EXPECT_EQ(scene.x_label, QStringLiteral("Real part σ (1/s)"));
    EXPECT_EQ(scene.y_label, QStringLiteral("Imaginary part jω (rad/s)"));
    EXPECT_TRUE(scene.equal_scale);
    const QString texts = scene_texts(scene);
    EXPECT_THAT(texts.toStdString(), ::testing::HasSubstr("σ = −1.20"));
    EXPECT_THAT(texts.toStdString(), ::testing::HasSubstr("ωd = 2.75"));
    EXPECT_THAT(texts.toStdString(), ::testing::HasSubstr("unstable"));
    // The tinted half-plane starts at the imaginary axis and lies right of it.
    const auto regions = elements_of<FilledRegion>(scene);
    ASSERT_EQ(regions.size(), 1u);
    for (const QPointF& corner : regions[0].corners) {
        EXPECT_GE(corner.x(), 0.0);
    }
    // The ωn circle passes through the pole.
    const auto lines = elements_of<Polyline>(scene);
    // The circle is recognised by its point count, as the straight construction lines have few
    // points. That test comes first and so also keeps index 7 in range. The chosen vertex must lie
    // ωn = 3 from the origin, the pole's own distance: √(1.2² + 2.75²) ≈ 3.
    const bool circle = std::any_of(lines.begin(), lines.end(), [](const Polyline& line) {
        return line.points.size() > 100 && std::abs(std::hypot(line.points[7].x(), line.points[7].y()) - 3.0) < 1e-12;
    });
    EXPECT_TRUE(circle);
}

TEST(PoleMapScene, RealPolesHaveNoCircleAndTheDoublePoleSaysSo)
{
    EXPECT_THAT(scene_texts(pole_map_scene(second_order, second(1.0))).toStdString(),
                ::testing::HasSubstr("×2  s = −3.00"));
    const QString overdamped = scene_texts(pole_map_scene(second_order, second(1.6)));
    EXPECT_THAT(overdamped.toStdString(), ::testing::HasSubstr("s = −1.05"));
    EXPECT_THAT(overdamped.toStdString(), ::testing::HasSubstr("s = −8.55"));
    // ωd is the height of a complex pole; real poles have none, so the label must go and not read
    // zero.
    EXPECT_THAT(overdamped.toStdString(), ::testing::Not(::testing::HasSubstr("ωd")));
    EXPECT_THAT(scene_texts(pole_map_scene(first_order, {{"K", 1.0}, {"tau", 2.0}})).toStdString(),
                ::testing::HasSubstr("s = −0.50"));
}

TEST(PoleMapScene, ZeroOrderHasTextAndNoFrame)
{
    const PlotScene scene = pole_map_scene(zero_order, {{"K", 2.0}});
    EXPECT_FALSE(scene.frame);
    EXPECT_THAT(scene_texts(scene).toStdString(), ::testing::HasSubstr("has no poles"));
    EXPECT_TRUE(elements_of<CrossMarker>(scene).empty());
}

TEST(PoleMapScene, PinsAreSmallerCrossesInTheirColourAndWidenTheRange)
{
    // This pin's poles are at −1.8 ± 8.82j, far above the live pole at 2.75, so the range has to
    // grow to hold them.
    const Pin pin{{{"K", 1.0}, {"wn", 9.0}, {"zeta", 0.2}}, QStringLiteral("pin"), pin_palette[1], {}};
    const PlotScene alone = pole_map_scene(second_order, second(0.4));
    const PlotScene scene = pole_map_scene(second_order, second(0.4), {pin});
    std::vector<CrossMarker> pinned;
    for (const CrossMarker& cross : elements_of<CrossMarker>(scene)) {
        if (cross.colour == pin_palette[1]) pinned.push_back(cross);
    }
    ASSERT_EQ(pinned.size(), 2u);
    // The live poles' crosses are expected last in the scene, hence drawn over the pins; back()
    // relies on that order.
    EXPECT_LT(pinned[0].size, elements_of<CrossMarker>(scene).back().size);
    EXPECT_GT(scene.y_max, alone.y_max);
    // Asks for more than the pin's pole height of 8.82: the range must reach past its ωn of 9.
    EXPECT_LT(9.0, scene.y_max);
}

TEST(PoleMapScene, AGivenRangeIsKept)
{
    const MapRange kept{-20.0, 10.0, -20.0, 20.0};
    // A range passed in replaces the fit altogether, even where a tighter one would do, so that
    // the axes can stay still while a pole moves.
    const PlotScene scene = pole_map_scene(second_order, second(0.4), {}, std::nullopt, kept);
    EXPECT_EQ((MapRange{scene.x_min, scene.x_max, scene.y_min, scene.y_max}), kept);
    // Fitted ranges are round and hold the origin.
    const MapRange fitted = fit_map_range({{-1.2, 2.75}});
    // One upper pole at 2.75 still gives −5 to 5 vertically: the fit is symmetric about the real
    // axis, leaving room for the conjugate. To the right it goes past zero to 2.5, so part of the
    // unstable half-plane shows.
    EXPECT_EQ(fitted, (MapRange{-5.0, 2.5, -5.0, 5.0}));
}

struct DistanceCase {
    double K, zeta, r;
};

class ResonanceGeometry : public ::testing::TestWithParam<DistanceCase> {};

// The magnification at ratio r is K over the product of the distances from jr to the two poles.
// With K = 1, ζ = 0.1 and r = 0 both distances are 1 and the result is 1; at r = 1 the product is
// 2ζ = 0.2 and it would be 5.
TEST_P(ResonanceGeometry, GainOverTheProductOfDistancesIsTheMagnification)
{
    const DistanceCase& c = GetParam();
    const ResonanceDistances d = resonance_distances(c.K, c.zeta, c.r);
    // The tolerance is relative because the values differ widely: K = 2.5 and ζ = 0.01 at r = 1
    // give 2.5 / 0.02 = 125.
    EXPECT_NEAR(d.magnification, frequency_response_magnitude(c.r, c.K, c.zeta), 1e-9 * d.magnification);
    EXPECT_NEAR(d.magnification, c.K / (d.d1 * d.d2), 1e-12);
    // Equality is allowed: the distances tie at r = 0, and at ζ = 1, where the two poles coincide.
    EXPECT_LE(d.d1, d.d2);  // jr is nearer the upper pole
}

INSTANTIATE_TEST_SUITE_P(Ratios, ResonanceGeometry,
                         ::testing::Values(DistanceCase{1.0, 0.1, 0.0}, DistanceCase{1.0, 0.1, 0.99},
                                           DistanceCase{2.5, 0.01, 1.0}, DistanceCase{5.0, 0.5, 2.2},
                                           DistanceCase{0.1, 1.0, 5.0}));

// The on_axis flag chooses the rule for a real pole: true slides it along the real axis, false
// lets the pointer pull it off into a complex pair.
struct DragCase {
    const char* name;
    QString mode;
    SliderValues values;
    std::size_t index;
    Pole pointer;
    bool on_axis;
    Pole expected;  // the pole under the pointer, or where the clamp stops it
};

class DragRoundTrip : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragRoundTrip, PutsThePoleUnderThePointerUnlessClamped)
{
    const DragCase& c = GetParam();
    SliderValues values = c.values;
    for (const auto& [key, value] : drag_pole(c.mode, c.values, c.index, c.pointer, c.on_axis)) {
        values[key] = value;
    }
    // Reads the same index after the move, so the dragged pole must keep its place in the list.
    const Pole moved = system_poles(c.mode, values)[c.index];
    EXPECT_NEAR(moved.real(), c.expected.real(), 1e-9);
    EXPECT_NEAR(moved.imag(), c.expected.imag(), 1e-9);
    const Mode& mode = *find_mode(c.mode);
    // Clamping is checked on the sliders too: a pole may land where expected only with values the
    // sliders can hold.
    for (const SliderDefinition& slider : mode.parameters) {
        EXPECT_GE(values.at(slider.key), slider.minimum) << slider.key.toStdString();
        EXPECT_LE(values.at(slider.key), slider.maximum) << slider.key.toStdString();
    }
}

const double reach_10 = 10.0;  // ωn's largest value
// How the clamps act: a pointer at −12 + 16j is 20 from the origin, so ωn stops at 10 and the pole
// stays on the same ray at −6 + 8j. A pointer at 1 + 2j keeps its distance √5 but ζ stops at 0,
// giving j√5. A first-order pole dragged right stops at −0.2, that is τ = 5. Resonance keeps to
// the unit circle, and its ζ stops at 0.01.
INSTANTIATE_TEST_SUITE_P(
    Rules, DragRoundTrip,
    ::testing::Values(
        DragCase{"first_order", first_order, {{"K", 1.0}, {"tau", 1.0}}, 0, {-0.25, 0.3}, false, {-0.25, 0.0}},
        DragCase{"first_order_right_half", first_order, {{"K", 1.0}, {"tau", 1.0}}, 0, {0.5, 0.0}, false, {-0.2, 0.0}},
        DragCase{"complex", second_order, second(0.4), 0, {-2.0, 1.5}, false, {-2.0, 1.5}},
        DragCase{"complex_lower", second_order, second(0.4), 1, {-0.5, -4.0}, false, {-0.5, -4.0}},
        DragCase{"complex_past_wn", second_order, second(0.4), 0, {-6.0, 8.0}, false,
                 {-6.0 / 10.0 * reach_10, 8.0 / 10.0 * reach_10}},
        DragCase{"complex_far", second_order, second(0.4), 0, {-12.0, 16.0}, false, {-6.0, 8.0}},
        DragCase{"complex_unstable", second_order, second(0.4), 0, {1.0, 2.0}, false, {0.0, std::sqrt(5.0)}},
        DragCase{"real_alone", second_order, second(1.6), 0, {-2.0, 0.0}, true, {-2.0, 0.0}},
        DragCase{"double_splits", second_order, second(1.0), 0, {-1.5, 0.0}, true, {-1.5, 0.0}},
        DragCase{"real_off_axis", second_order, second(1.6), 0, {-1.0, 2.0}, false, {-1.0, 2.0}},
        DragCase{"resonance", resonance, {{"K", 1.0}, {"zeta", 0.1}}, 0, {-0.6, 0.8}, false, {-0.6, 0.8}},
        DragCase{"resonance_clamped", resonance, {{"K", 1.0}, {"zeta", 0.1}}, 0, {0.3, 0.9}, false,
                 {-0.01, std::sqrt(1.0 - 0.0001)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sliders must change for one real pole to move. From −1.05 and −8.55, taking the first to −2
// needs ωn = √(2 · 8.55) ≈ 4.13 and ζ ≈ 1.28; changing ζ alone would shift both poles.
TEST(PoleDrag, ARealPoleMovesAloneTheOtherStays)
{
    const SliderValues start = second(1.6);
    const Pole other = system_poles(second_order, start)[1];
    SliderValues values = start;
    for (const auto& [key, value] : drag_pole(second_order, start, 0, {-2.0, 0.0}, true)) values[key] = value;
    const std::vector<Pole> poles = system_poles(second_order, values);
    EXPECT_NEAR(poles[1].real(), other.real(), 1e-9);
}

struct KeyCase {
    const char* name;
    QString mode;
    SliderValues values;
    PoleKey key;
    Pole expected;
};

class KeyboardMoves : public ::testing::TestWithParam<KeyCase> {};

// The step of 0.1 is a distance in the s-plane, not a slider increment. Moving straight up from
// −1.2 + 2.75j to −1.2 + 2.85j therefore raises ωn to about 3.09 and lowers ζ to about 0.39.
TEST_P(KeyboardMoves, StepTheUpperOrSelectedPole)
{
    const KeyCase& c = GetParam();
    SliderValues values = c.values;
    for (const auto& [key, value] : key_move_pole(c.mode, c.values, 0, c.key, 0.1)) values[key] = value;
    const Pole moved = system_poles(c.mode, values)[0];
    EXPECT_NEAR(moved.real(), c.expected.real(), 1e-9);
    EXPECT_NEAR(moved.imag(), c.expected.imag(), 1e-9);
}

// Resonance has one degree of freedom: a step left sets the real part to −0.2 and the height
// follows the unit circle to √0.96.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardMoves,
    ::testing::Values(KeyCase{"left", second_order, second(0.4), PoleKey::left, {-1.3, root_084}},
                      KeyCase{"right", second_order, second(0.4), PoleKey::right, {-1.1, root_084}},
                      KeyCase{"up", second_order, second(0.4), PoleKey::up, {-1.2, root_084 + 0.1}},
                      KeyCase{"down", second_order, second(0.4), PoleKey::down, {-1.2, root_084 - 0.1}},
                      KeyCase{"real_left", second_order, second(1.6), PoleKey::left, {-4.8 + split_16 - 0.1, 0.0}},
                      KeyCase{"first_order_right", first_order, {{"K", 1.0}, {"tau", 2.0}}, PoleKey::right, {-0.4, 0.0}},
                      KeyCase{"resonance_left", resonance, {{"K", 1.0}, {"zeta", 0.1}}, PoleKey::left,
                              {-0.2, std::sqrt(0.96)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A complex pole pushed onto the imaginary axis stops there at its height, with ζ = 0 and not
// −0 (which reads «ζ=-0.00»); more presses leave it where it is.
TEST(PoleKeys, StopAComplexPoleOnTheImaginaryAxis)
{
    // The pole starts at −0.06, less than one step from the axis, so the first press would carry
    // it to +0.04 and has to be stopped.
    SliderValues values = second(0.02);
    const double omega_d = system_poles(second_order, values)[0].imag();
    for (int press = 0; press < 3; ++press) {
        for (const auto& [key, value] : key_move_pole(second_order, values, 0, PoleKey::right, 0.1)) {
            values[key] = value;
        }
        EXPECT_EQ(values.at("zeta"), 0.0) << press;
        // Needed beside the equality check above, because −0.0 == 0.0 holds and would let the
        // wrong sign through.
        EXPECT_FALSE(std::signbit(values.at("zeta"))) << press;
        EXPECT_NEAR(values.at("wn"), omega_d, 1e-12) << press;
    }
    // A drag that ends exactly on the axis can produce the same negative zero, so it is checked
    // separately.
    const SliderValues dragged = drag_pole(second_order, second(0.4), 0, {0.0, 2.0}, false);
    EXPECT_FALSE(std::signbit(dragged.at("zeta")));
}

// Pressed down onto the real axis, a complex pole meets its conjugate there: ζ = 1, at ωn = |σ|.
TEST(PoleKeys, BringAComplexPoleDownToCriticalDamping)
{
    // Starts at −2.7 + 1.31j, so steps of 0.1 reach the real axis at the fourteenth press. The cap
    // of 40 ends the loop if ζ never gets to 1.
    SliderValues values = second(0.9);
    const double sigma = system_poles(second_order, values)[0].real();
    for (int press = 0; press < 40 && values.at("zeta") < 1.0; ++press) {
        for (const auto& [key, value] : key_move_pole(second_order, values, 0, PoleKey::down, 0.1)) {
            values[key] = value;
        }
    }
    // Exact on purpose: the loop also ends when ζ overshoots 1, which would have split the pair
    // into two real poles.
    EXPECT_EQ(values.at("zeta"), 1.0);
    EXPECT_NEAR(values.at("wn"), -sigma, 1e-12);
}

}  // namespace
}  // namespace quorvane::testing
