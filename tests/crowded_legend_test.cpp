// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of a plot crowded by pins and the characteristics. Beside the pole map at 100 % it
// is drawn at no less than about three quarters of its size. With pins, the characteristics and the zoom or the pole map crowding the plot, the legend
// may sit just below the badge in a top corner: it then covers neither the settling time's
// caption low in the box nor any other text, and stays inside the box; where the curves keep
// low, it leaves them for the empty upper half.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/plot_canvas.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct BadgedView {
    const char* name;
    SliderValues values;
    double zoom = 1.0;
    QSize window{1100, 800};
    bool pole_map = false;
    bool curves_low = false;  // the upper half is free of curves: the legend goes there
};

void PrintTo(const BadgedView& v, std::ostream* out)
{
    *out << v.name;
}

struct CrowdedLegend : AppFixture, ::testing::WithParamInterface<BadgedView> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const BadgedView& v = GetParam();
        ASSERT_TRUE(shown_at(v.window));
        choose_mode(second_order);
        for (const double zeta : {0.1, 0.7, 1.6}) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_values(v.values);
        app->set_characteristics_shown(true);
        app->set_pole_map_shown(v.pole_map);
        app->view_actions()->set_zoom(v.zoom);
        QCoreApplication::processEvents();
        canvas = app->plot_canvas();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
    }
};

using LegendBelowTheBadge = CrowdedLegend;

TEST_P(LegendBelowTheBadge, CoversNoTextAndStaysInTheBox)
{
    const BadgedView& v = GetParam();
    ASSERT_TRUE(canvas->legend->visible());
    const QRectF legend(canvas->legend->outerRect());
    const QRectF box(canvas->axisRect()->rect());
    EXPECT_TRUE(box.contains(legend));
    bool caption = false;
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        caption = caption || text.text.contains(QStringLiteral("Settling Time"));
        EXPECT_FALSE(legend.intersects(text.extent)) << text.text.toStdString();
    }
    EXPECT_TRUE(caption);
    if (v.curves_low) {
        EXPECT_LT(legend.bottom(), box.center().y());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, LegendBelowTheBadge,
    ::testing::Values(BadgedView{"BesideTheMapAt250", {{"zeta", 0.4}}, 2.5, {1100, 800}, true},
                      BadgedView{"BesideTheMapAt100", {{"zeta", 0.4}}, 1.0, {1100, 800}, true},
                      // The curves keep to the lowest fifth of the box.
                      BadgedView{"TallAmplitudeAxis", {{"zeta", 0.4}, {"y_max", 10.0}}, 1.0, {1100, 800}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

using LegendBesideTheMap = CrowdedLegend;

// Narrowed by the map, it no longer falls to half size: 10 px or more for 14 at 100 %.
TEST_P(LegendBesideTheMap, IsDrawnLargeEnoughToRead)
{
    ASSERT_TRUE(canvas->legend->visible());
    EXPECT_GE(canvas->legend->font().pixelSize(), 10);
}

INSTANTIATE_TEST_SUITE_P(Views, LegendBesideTheMap,
                         ::testing::Values(BadgedView{"At100", {{"zeta", 0.4}}, 1.0, {1100, 800}, true},
                                           BadgedView{"At100Wide", {{"zeta", 0.4}}, 1.0, {1280, 720}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
