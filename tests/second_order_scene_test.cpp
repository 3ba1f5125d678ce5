// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "lesson/views.h"

#include <gmock/gmock.h>

namespace quorvane::testing {
namespace {

const QColor undamped{0xD3, 0x2F, 0x2F};
const QColor optimal{0x38, 0x8E, 0x3C};
const QColor underdamped{0xF5, 0x7C, 0x00};
const QColor critical{0x19, 0x76, 0xD2};
const QColor overdamped{0x7B, 0x1F, 0xA2};

struct DampingCase {
    double zeta;
    const char* status;
    QColor colour;
};

class DampingClassification : public ::testing::TestWithParam<DampingCase> {};

TEST_P(DampingClassification, FollowsTheBandsWithBothEndsInclusive)
{
    const DampingCase& c = GetParam();
    EXPECT_EQ(classify_damping(c.zeta), (DampingClass{QString::fromUtf8(c.status), c.colour}));
}

// The optimal band, 0.65 to 0.85, lies inside the underdamped range, so 0.86 goes back to
// underdamped. The labels are stricter than the curves: 1e-9 already counts as underdamped here,
// although step_response_2nd treats damping below 1e-6 as zero.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DampingClassification,
    ::testing::Values(DampingCase{0.0, "UNDAMPED (Oscillates Forever)", undamped},
                      DampingCase{1e-9, "UNDERDAMPED (Oscillates)", underdamped},
                      DampingCase{0.64, "UNDERDAMPED (Oscillates)", underdamped},
                      DampingCase{0.65, "OPTIMAL / FAST SETTLING", optimal},
                      DampingCase{0.7, "OPTIMAL / FAST SETTLING", optimal},
                      DampingCase{0.85, "OPTIMAL / FAST SETTLING", optimal},
                      DampingCase{0.86, "UNDERDAMPED (Oscillates)", underdamped},
                      DampingCase{0.9999999, "UNDERDAMPED (Oscillates)", underdamped},
                      DampingCase{1.0, "CRITICALLY DAMPED", critical},
                      DampingCase{1.0 + 1e-13, "OVERDAMPED (No Overshoot)", overdamped},
                      DampingCase{2.0, "OVERDAMPED (No Overshoot)", overdamped}));

struct SecondOrderScene : AppFixture {
    void SetUp() override { choose_mode(second_order); }

    // Reads the latest scene at each call, so it has to be called again after a slider change.
    [[nodiscard]] std::vector<VerticalSegment> settling_lines() const
    {
        return elements_of<VerticalSegment>(app->last_scene());
    }
};

TEST_F(SecondOrderScene, InitialValuesShowBadgeSettlingMarkerAndState)
{
    const PlotScene& scene = app->last_scene();
    EXPECT_EQ(scene.title, QStringLiteral("Second Order (ζ=0.40, ωn=3.0)"));
    EXPECT_EQ(app->info_text(), QStringLiteral("Form: d²y/dt² + 2ζωn(dy/dt) + ωn²y = Kωn²x\n"
                                               "K=1.00, ωn=3.00, ζ=0.40\n"
                                               "System State:\n"
                                               "  UNDERDAMPED (Oscillates)"));
    // The settling line is drawn but must not add a legend entry.
    EXPECT_EQ(legend_labels(scene), QStringList({"Input x(t)", "Output y(t)"}));

    // The view's own elements come before the shared traces: badge, line, caption.
    ASSERT_GE(scene.elements.size(), 5u);
    // get_if returns null when another type stands at this index, hence the null check before the
    // first use. The fixed indexes tie the test to the order in which the view adds its elements.
    const auto* badge = std::get_if<Text>(&scene.elements[0]);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text, QStringLiteral("UNDERDAMPED (Oscillates)"));
    EXPECT_EQ(badge->colour, underdamped);
    EXPECT_EQ(badge->anchor, QPointF(0.95, 0.95));
    EXPECT_EQ(badge->coordinates, Coordinates::box_fraction);
    EXPECT_EQ(std::tie(badge->h_align, badge->v_align, badge->size, badge->bold, badge->rotation),
              std::make_tuple(HAlign::right, VAlign::top, 11.0, true, 0.0));
    EXPECT_EQ(badge->box, (TextBox{colours::white, underdamped, 0.85, true, 0.5}));

    const auto* line = std::get_if<VerticalSegment>(&scene.elements[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->x, 2.80, 0.005);
    EXPECT_EQ(std::tie(line->y_from, line->y_to, line->colour, line->style, line->width, line->opacity),
              std::make_tuple(0.0, 2.5, colours::red, LineStyle::dash_dot, 1.5, 0.6));

    const auto* caption = std::get_if<Text>(&scene.elements[2]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, QStringLiteral(" Settling Time\n (2%) ≈ 2.80s"));
    // The caption is checked against the x of the line found above, so the two must stay together.
    // Its height is 5 % of the line's upper end: 0.125.
    EXPECT_EQ(caption->anchor, QPointF(line->x, 0.05 * 2.5));
    EXPECT_EQ(std::tie(caption->colour, caption->size, caption->h_align, caption->v_align, caption->rotation),
              std::make_tuple(QColor(0xD3, 0x2F, 0x2F), 9.0, HAlign::right, VAlign::bottom, 90.0));
    EXPECT_FALSE(caption->box.has_value());
    EXPECT_TRUE(std::holds_alternative<Trace>(scene.elements[3]));
}

TEST_F(SecondOrderScene, NoSettlingMarkerWhenTheSpanEndsBeforeSettling)
{
    // With the initial values the response settles at about 2.80 s, so a span of 2 s ends too
    // early, and both the line and its caption must be left out.
    app->set_slider_value("t_max", 2.0);
    EXPECT_TRUE(settling_lines().empty());
    EXPECT_EQ(elements_of<Text>(app->last_scene()).size(), 1u);  // the badge alone
}

TEST_F(SecondOrderScene, UndampedOscillatesForeverWithoutASettlingSearch)
{
    app->set_slider_value("zeta", 0.0);
    const PlotScene& scene = app->last_scene();
    EXPECT_TRUE(settling_lines().empty());
    EXPECT_EQ(elements_of<Text>(scene).front().text, QStringLiteral("UNDAMPED (Oscillates Forever)"));
    EXPECT_TRUE(app->info_text().endsWith(QStringLiteral("\n  UNDAMPED (Oscillates Forever)")));
    // Both start inside the expected range of 0 to 2, so they reach its ends only if the curve
    // does.
    double lowest = 1.0, highest = 0.0;
    // Kept in a named vector because the loop below refers to points inside it, which have to
    // outlive the loop header. The output is the last trace, after the input.
    const std::vector<Trace> traces = elements_of<Trace>(scene);
    for (const QPointF& point : traces.back().points) {
        lowest = std::min(lowest, point.y());
        highest = std::max(highest, point.y());
    }
    EXPECT_NEAR(lowest, 0.0, 1e-6);
    // A sampled curve need not land exactly on its crest, but the cosine is flat there: a sample
    // 0.001 rad away is only 5e-7 lower.
    EXPECT_NEAR(highest, 2.0, 1e-6);
}

struct SettlingCase {
    double zeta;
    const char* status;
    // At 1.5 the slow decay rate is 3 * (1.5 - sqrt(1.25)), about 1.146 per second, and the
    // remainder 1.171 * e^(-1.146 t) falls to 0.02 at about 3.55 s. At 0.7 the overshoot of about
    // 4.6 % leaves the band, so the time counted is the return into it.
    double settling_time;
};

// SecondOrderScene already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class SettlingMarker : public SecondOrderScene, public ::testing::WithParamInterface<SettlingCase> {};

TEST_P(SettlingMarker, StandsAtTheTwoPercentTime)
{
    app->set_slider_value("zeta", GetParam().zeta);
    EXPECT_EQ(elements_of<Text>(app->last_scene()).front().text, QString::fromUtf8(GetParam().status));
    // Stops the test when there is no marker, before the first element is read from an empty
    // vector.
    ASSERT_EQ(settling_lines().size(), 1u);
    // Quantised to the sample spacing, 10 / 9999 s.
    EXPECT_NEAR(settling_lines()[0].x, GetParam().settling_time, 0.005);
}

// Expected times from an independent evaluation of the same sampled responses.
INSTANTIATE_TEST_SUITE_P(Dampings, SettlingMarker,
                         ::testing::Values(SettlingCase{0.4, "UNDERDAMPED (Oscillates)", 2.80},
                                           SettlingCase{0.7, "OPTIMAL / FAST SETTLING", 1.993},
                                           SettlingCase{1.0, "CRITICALLY DAMPED", 1.945},
                                           SettlingCase{1.5, "OVERDAMPED (No Overshoot)", 3.55}));

}  // namespace
}  // namespace quorvane::testing
