// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "models/response_models.h"
#include "lesson/mode_catalogue.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quorvane::testing {
namespace {

const QString warning_text = QStringLiteral("⚠️ DANGER: RESONANCE FAILURE");

// Starts each test in resonance mode with the sliders untouched. Tests then move sliders through
// the app and read the outcome from last_scene(), so they check the scene's elements and not drawn
// pixels.
struct ResonanceScene : AppFixture {
    void SetUp() override { choose_mode(resonance); }

    // The arguments run K, zeta, y_limit, unlike the order in which the sliders are set. Read the
    // scene only after the call, when all three are in place.
    void set(double K, double zeta, double y_limit)
    {
        app->set_slider_value("y_max", y_limit);
        app->set_slider_value("K", K);
        app->set_slider_value("zeta", zeta);
    }

    // Matches the whole string, so a change to the warning's wording would make the cases that
    // expect no warning pass for nothing; the initial-values test pins the text.
    [[nodiscard]] bool warning_shown() const
    {
        const auto texts = elements_of<Text>(app->last_scene());
        return std::any_of(texts.begin(), texts.end(), [](const Text& t) { return t.text == warning_text; });
    }
};

TEST_F(ResonanceScene, InitialValuesPeakLimitWarningAndTexts)
{
    const PlotScene& scene = app->last_scene();
    EXPECT_EQ(scene.title, QStringLiteral("Frequency Response (ζ=0.10)"));
    EXPECT_EQ(scene.x_label, QStringLiteral("Frequency Ratio (ω / ωn)"));
    EXPECT_EQ(scene.y_label, QStringLiteral("Magnification Factor"));
    EXPECT_EQ(std::tie(scene.x_max, scene.y_max), std::make_tuple(2.5, 5.0));
    EXPECT_EQ(app->info_text(), QStringLiteral("Resonance Mode:\nK (Gain) = 1.00\nζ (Damping) = 0.10\n\n"
                                               "Analysis:\nLower Damping = Higher Peak."));
    EXPECT_EQ(legend_labels(scene), QStringList({"Magnitude Ratio", "Resonance Peak", "Structural Limit"}));

    const Trace curve = elements_of<Trace>(scene).at(0);
    ASSERT_EQ(curve.points.size(), 2000);
    // At zero frequency the magnification is the gain itself, here 1, whatever the damping.
    EXPECT_EQ(curve.points.front(), QPointF(0.0, 1.0));
    EXPECT_EQ(curve.points.back().x(), 2.5);
    EXPECT_EQ(std::tie(curve.colour, curve.style, curve.width), std::make_tuple(colours::magenta, LineStyle::solid, 2.5));

    const auto markers = elements_of<PointMarker>(scene);
    ASSERT_EQ(markers.size(), 1u);
    // The peak lies at sqrt(1 - 2ζ²), which for ζ = 0.1 is sqrt(0.98), about 0.99. Its height is K
    // / (2ζ sqrt(1 - ζ²)) = 1 / (0.2 * 0.99499) = 5.0252.
    EXPECT_NEAR(markers[0].at.x(), std::sqrt(0.98), 1e-15);
    EXPECT_NEAR(markers[0].at.y(), 5.0252, 1e-4);
    EXPECT_EQ(std::tie(markers[0].colour, markers[0].size), std::make_tuple(colours::red, 8.0));

    const auto texts = elements_of<Text>(scene);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Peak: 5.03x"));
    EXPECT_EQ(texts[0].anchor, QPointF(markers[0].at.x() + 0.1, markers[0].at.y()));
    EXPECT_EQ(std::tie(texts[0].colour, texts[0].bold, texts[0].size, texts[0].h_align, texts[0].v_align),
              std::make_tuple(colours::red, true, 10.0, HAlign::left, VAlign::baseline));
    EXPECT_FALSE(texts[0].box.has_value());

    EXPECT_EQ(texts[1].text, warning_text);
    // Placed from the axis limits: 1.25 is the middle of 0 to 2.5, and 4.5 is nine tenths of 5.
    EXPECT_EQ(texts[1].anchor, QPointF(1.25, 4.5));
    EXPECT_EQ(std::tie(texts[1].colour, texts[1].bold, texts[1].size, texts[1].h_align),
              std::make_tuple(colours::red, true, 12.0, HAlign::center));
    ASSERT_TRUE(texts[1].box.has_value());
    EXPECT_EQ(std::tie(texts[1].box->fill, texts[1].box->edge, texts[1].box->rounded),
              std::make_tuple(colours::white, colours::red, false));
    // The margin is a fraction of the text size, so 4 units at size 12 are stored as a third.
    EXPECT_NEAR(texts[1].box->margin * texts[1].size, 4.0, 1e-12);

    const auto limits = elements_of<HorizontalSegment>(scene);
    ASSERT_EQ(limits.size(), 1u);
    // The limit is 0.8 of the y axis's upper end: 0.8 * 5 = 4.
    EXPECT_EQ(limits[0], (HorizontalSegment{4.0, 0.0, 2.5, colours::red, LineStyle::dashed, 1.5, 0.5,
                                            QStringLiteral("Structural Limit")}));
}

struct PeakCase {
    const char* name;
    double K, zeta, y_limit;
    const char* peak_text;  // empty: no peak marked
    bool warning;
};

// Takes WithParamInterface because the fixture already brings in the gtest base class;
// TestWithParam would add a second one.
class ResonancePeak : public ResonanceScene, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(ResonancePeak, IsMarkedBelowTheDampingLimitAndWarnsAboveTheStructuralLimit)
{
    const PeakCase& c = GetParam();
    set(c.K, c.zeta, c.y_limit);
    const auto markers = elements_of<PointMarker>(app->last_scene());
    const auto texts = elements_of<Text>(app->last_scene());
    if (*c.peak_text) {
        ASSERT_EQ(markers.size(), 1u);
        // The peak's label comes before the warning among the texts, so index 0 holds in the cases
        // with a warning too.
        EXPECT_EQ(texts.at(0).text, QString::fromUtf8(c.peak_text));
    } else {
        EXPECT_TRUE(markers.empty());
        EXPECT_FALSE(legend_labels(app->last_scene()).contains("Resonance Peak"));
    }
    EXPECT_EQ(warning_shown(), c.warning);
    EXPECT_EQ(elements_of<HorizontalSegment>(app->last_scene()).at(0).y, 0.8 * c.y_limit);
}

// With ζ = 0.8 the curve has no peak, yet K = 5 exceeds the limit of 4 at zero frequency and must
// warn. The damping limit is 0.707 itself, not 1/√2: there 1 - 2ζ² is still about 0.0003, but no
// peak is marked. In PeakAboveFrame the peak of 5.03 is above the axis's end at 4.5 and is marked
// all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResonancePeak,
    ::testing::Values(PeakCase{"ModerateDamping", 1.0, 0.5, 5.0, "Peak: 1.15x", false},
                      PeakCase{"NoPeakLowGain", 1.0, 0.8, 5.0, "", false},
                      PeakCase{"NoPeakGainAboveLimit", 5.0, 0.8, 5.0, "", true},
                      // the gain exactly at the limit (0.8 * 5 == 4): not above it
                      PeakCase{"GainExactlyAtLimit", 4.0, 0.8, 5.0, "", false},
                      PeakCase{"JustBelowDampingLimit", 1.0, 0.706, 5.0, "Peak: 1.00x", false},
                      PeakCase{"AtDampingLimit", 1.0, 0.707, 5.0, "", false},
                      PeakCase{"PeakFarAboveView", 1.0, 0.01, 20.0, "Peak: 50.00x", true},
                      PeakCase{"PeakAboveFrame", 1.0, 0.1, 4.5, "Peak: 5.03x", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResonanceScene, PeakExactlyAtTheStructuralLimitGivesNoWarning)
{
    const double K = 1.0, zeta = 0.3;
    // Uses the model's own function, since a rewritten formula could differ in the last bit. The
    // peak is about 1.747, so the search starts near 2.184.
    const double peak = frequency_response_magnitude(std::sqrt(1.0 - 2.0 * zeta * zeta), K, zeta);
    // Find a y limit whose structural limit equals the peak exactly in doubles.
    double y_limit = peak / 0.8;
    for (int step = 0; step < 8 && 0.8 * y_limit != peak; ++step) {
        // One step of y_limit moves the product by one or two doubles, so it can jump over the
        // peak; the search then turns back, and the step count ends it.
        y_limit = std::nextafter(y_limit, 0.8 * y_limit < peak ? 100.0 : 0.0);
    }
    // Without exact equality the checks below would not test the boundary.
    ASSERT_EQ(0.8 * y_limit, peak);
    ASSERT_GE(y_limit, 2.0);

    set(K, zeta, y_limit);
    EXPECT_FALSE(warning_shown());
    set(K, zeta, std::nextafter(y_limit, 0.0));
    // The next smaller y limit already puts the structural limit below the peak, so the two checks
    // together pin a strict comparison.
    EXPECT_TRUE(warning_shown());
}

}  // namespace
}  // namespace quorvane::testing
