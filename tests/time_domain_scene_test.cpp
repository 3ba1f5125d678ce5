// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quorvane::testing {
namespace {

using ::testing::ElementsAre;

using TimeDomainScene = AppFixture;

// Sets modes and sliders on a whole application, then reads back the scene it last drew and checks
// curves, markers, captions, legend and axis limits against values worked out by hand. GoogleTest
// builds a new fixture for each test, so a case starts from the initial values and sets only what
// it needs to differ. Curves are looked up by their legend label: the first match is returned, and
// a miss records a failure but lets the test go on with an empty trace.
const Trace& trace_labelled(const PlotScene& scene, const QString& label)
{
    // Static because the function returns a reference, which must outlive the call even when
    // nothing was found.
    static const Trace none;
    for (const Element& element : scene.elements) {
        if (const auto* trace = std::get_if<Trace>(&element); trace && trace->label == label) return *trace;
    }
    ADD_FAILURE() << "no trace " << label.toStdString();
    return none;
}

// No mode is chosen and no slider is moved here, so this pins down the initial values as well as
// the drawing.
TEST_F(TimeDomainScene, StartUpPlotIsTheFirstOrderResponseWithItsMarkers)
{
    const PlotScene& scene = app->last_scene();
    EXPECT_EQ(scene.title, QStringLiteral("First Order (τ=1.00s)"));
    EXPECT_EQ(app->info_text(), QStringLiteral("Form: τ(dy/dt) + y = Kx\nK = 1.00, τ = 1.00 s"));
    EXPECT_EQ(scene.x_label, QStringLiteral("Time (s)"));
    EXPECT_EQ(scene.y_label, QStringLiteral("Amplitude"));
    EXPECT_EQ(std::tie(scene.x_min, scene.x_max, scene.y_min, scene.y_max), std::make_tuple(0.0, 10.0, 0.0, 2.5));
    EXPECT_TRUE(scene.grid);
    EXPECT_EQ(scene.grid_opacity, 0.6);
    EXPECT_TRUE(scene.legend);
    EXPECT_EQ(legend_labels(scene), QStringList({"Input x(t)", "Output y(t)"}));

    const Trace& input = trace_labelled(scene, "Input x(t)");
    // Two points share x = 0: they draw the riser of the step from 0 to 1, and the third carries
    // it on to the right limit.
    EXPECT_EQ(input.points, QList<QPointF>({{0, 0}, {0, 1}, {10, 1}}));
    EXPECT_EQ(std::tie(input.colour, input.width, input.opacity), std::make_tuple(colours::green, 2.0, 0.6));

    const Trace& output = trace_labelled(scene, "Output y(t)");
    // An ASSERT, because the index 999 below needs the points to exist. Both ends of 0 to 10 are
    // samples, so the spacing is 10/9999 and not 10/10000.
    ASSERT_EQ(output.points.size(), 10000);
    EXPECT_EQ(output.points.front(), QPointF(0, 0));
    EXPECT_EQ(output.points.back().x(), 10.0);
    // Sample 999 lies at t = 9990/9999, about 0.9991. With K and τ both 1, the response there is 1
    // - exp(-0.9991), about 0.6318.
    EXPECT_NEAR(output.points[999].y(), 1.0 - std::exp(-999 * 10.0 / 9999), 1e-15);
    EXPECT_EQ(std::tie(output.colour, output.width, output.opacity), std::make_tuple(colours::blue, 2.5, 1.0));

    const auto markers = elements_of<PointMarker>(scene);
    ASSERT_EQ(markers.size(), 3u);
    const auto captions = elements_of<Text>(scene);
    ASSERT_EQ(captions.size(), 3u);
    // 1 - exp(-n) for n = 1, 2, 3, rounded to three decimals. The markers stand at these rounded
    // heights, so they are compared exactly.
    const double fractions[] = {0.632, 0.865, 0.95};
    const char* texts[] = {"1τ\n63.2%", "2τ\n86.5%", "3τ\n95.0%"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(markers[i].at, QPointF(i + 1.0, fractions[i]));
        EXPECT_EQ(std::tie(markers[i].colour, markers[i].size), std::make_tuple(colours::red, 6.0));
        EXPECT_TRUE(markers[i].label.isEmpty());
        EXPECT_EQ(captions[i].text, QString::fromUtf8(texts[i]));
        EXPECT_NEAR(captions[i].anchor.x(), i + 1.0, 1e-15);
        // The caption hangs 0.2 below its marker, which is 0.08 of the y limit of 2.5: the first
        // one is anchored at 0.432.
        EXPECT_NEAR(captions[i].anchor.y(), fractions[i] - 0.2, 1e-15);
        EXPECT_EQ(std::tie(captions[i].colour, captions[i].size, captions[i].h_align, captions[i].v_align),
                  std::make_tuple(colours::dark_red, 9.0, HAlign::center, VAlign::top));
    }
    const auto segments = elements_of<VerticalSegment>(scene);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0], (VerticalSegment{1.0, 0.0, 0.632, colours::red, LineStyle::dotted, 1.5, 0.5}));
}

// The limits, the gain and the time constant go in; the times of the markers that should remain
// come out. The dotted line is expected in the cases where the marker at 1τ is.
struct FirstOrderCase {
    const char* name;
    double K, tau, x_limit, y_limit;
    std::vector<double> marker_times;
    bool dotted_line;
};

// AppFixture already is a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FirstOrderMarkers : public AppFixture, public ::testing::WithParamInterface<FirstOrderCase> {};

TEST_P(FirstOrderMarkers, AreDrawnOnlyInsideBothLimits)
{
    const FirstOrderCase& c = GetParam();
    app->set_slider_value("t_max", c.x_limit);
    app->set_slider_value("y_max", c.y_limit);
    app->set_slider_value("tau", c.tau);
    app->set_slider_value("K", c.K);
    std::vector<double> times;
    for (const PointMarker& marker : elements_of<PointMarker>(app->last_scene())) times.push_back(marker.at.x());
    // Compared as a list, so the order in which the markers are drawn counts too.
    EXPECT_EQ(times, c.marker_times);
    EXPECT_EQ(elements_of<Text>(app->last_scene()).size(), c.marker_times.size());
    EXPECT_EQ(elements_of<VerticalSegment>(app->last_scene()).size(), c.dotted_line ? 1u : 0u);
}

// With τ = 5 the third marker would be at 15, beyond the limit of 10. With K = 5 even the first
// one, at 0.632 * 5 = 3.16, is above 2.5. A marker at exactly 3.0 with a limit of 3.0 still counts
// as inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstOrderMarkers,
    ::testing::Values(FirstOrderCase{"SlowSystem", 1.0, 5.0, 10.0, 2.5, {5.0, 10.0}, true},
                      FirstOrderCase{"GainAboveYLimit", 5.0, 1.0, 10.0, 2.5, {}, false},
                      // 0.632 * 3.95 = 2.4964 fits, 0.865 * 3.95 does not
                      FirstOrderCase{"OnlyFirstFits", 3.95, 1.0, 10.0, 2.5, {1.0}, true},
                      FirstOrderCase{"MarkerExactlyAtXLimit", 1.0, 1.0, 3.0, 2.5, {1.0, 2.0, 3.0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeDomainScene, CaptionBelowTheAxisIsKeptAnchoredThere)
{
    app->set_slider_value("y_max", 10.0);
    app->set_slider_value("K", 0.5);
    const auto captions = elements_of<Text>(app->last_scene());
    ASSERT_FALSE(captions.empty());
    // The offset grows with the y limit: 0.08 * 10 = 0.8. The anchor is 0.316 - 0.8 = -0.484,
    // below the axis, and must not be moved up to it.
    EXPECT_NEAR(captions[0].anchor.y(), 0.632 * 0.5 - 0.8, 1e-15);
}

TEST_F(TimeDomainScene, ZeroOrderAtItsInitialValues)
{
    choose_mode(zero_order);
    const PlotScene& scene = app->last_scene();
    EXPECT_EQ(scene.title, QStringLiteral("Zero Order System"));
    EXPECT_EQ(app->info_text(), QStringLiteral("Equation: y(t) = K * x(t)\nK = 2.00"));
    EXPECT_EQ(legend_labels(scene), QStringList({"Input x(t)", "Target (K=2.0)", "Output y(t)"}));
    const Trace& target = trace_labelled(scene, "Target (K=2.0)");
    EXPECT_EQ(target.points, QList<QPointF>({{0, 2}, {10, 2}}));
    EXPECT_EQ(std::tie(target.colour, target.style, target.width, target.opacity),
              std::make_tuple(colours::red, LineStyle::dashed, 1.5, 0.6));
    const Trace& output = trace_labelled(scene, "Output y(t)");
    // ASSERT stops at the first wrong sample instead of reporting thousands. There is no
    // transient: the output equals K from the first sample on.
    for (const QPointF& point : output.points) ASSERT_EQ(point.y(), 2.0);
    EXPECT_TRUE(elements_of<PointMarker>(scene).empty());
    EXPECT_TRUE(elements_of<Text>(scene).empty());
}

TEST_F(TimeDomainScene, ZeroOrderAboveTheRangeIsClippedNotRescaled)
{
    choose_mode(zero_order);
    app->set_slider_value("K", 10.0);
    // The output is flat at 10, four times the upper limit, yet the limits stay where the slider
    // put them.
    EXPECT_EQ(std::tie(app->last_scene().y_min, app->last_scene().y_max), std::make_tuple(0.0, 2.5));
}

struct TargetCase {
    double K;
    const char* label;  // empty: no target line
};

class TargetLine : public AppFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetLine, IsDrawnWhenTheGainDiffersFromOne)
{
    app->set_slider_value("K", GetParam().K);
    QStringList expected{"Input x(t)"};
    // Tests the first character: an empty label means that the legend goes straight from input to
    // output.
    if (*GetParam().label) expected << QString::fromUtf8(GetParam().label);
    expected << "Output y(t)";
    EXPECT_EQ(legend_labels(app->last_scene()), expected);
}

// A gain of 1.005 still counts as one, while 0.99 and 1.01 do not. The label has one decimal, so
// 1.02 reads 1.0. 2.25 and 2.75 are exact in binary, and such ties go to the even digit: 2.2 and
// 2.8. The tests are named by index, as a decimal point is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Gains, TargetLine,
                         ::testing::Values(TargetCase{1.0, ""}, TargetCase{1.005, ""}, TargetCase{1.02, "Target (K=1.0)"},
                                           TargetCase{0.99, "Target (K=1.0)"}, TargetCase{1.01, "Target (K=1.0)"},
                                           TargetCase{2.25, "Target (K=2.2)"}, TargetCase{2.75, "Target (K=2.8)"}),
                         [](const auto& info) { return "K" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvane::testing
