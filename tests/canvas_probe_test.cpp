// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/plot_canvas.h"

#include <QTest>

#include <cmath>

namespace quorvane::testing {
namespace {

struct CanvasProbe : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        app->update_plot();  // render at the laid-out size
    }
};

TEST_F(CanvasProbe, StartUpPlotShowsCurveMarkerAndCaptionWhereTheSceneSaysSo)
{
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage image = grab_canvas(canvas);
    ASSERT_GT(canvas.width(), 500);

    // The output curve, on its way up and at its settled end.
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, 0.5, 1.0 - std::exp(-0.5)), colours::blue));
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, 8.0, 1.0 - std::exp(-8.0)), colours::blue));
    // The 1τ marker sits above the curve and the dotted line.
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, 1.0, 0.632), colours::red, 1));
    // Its caption hangs below the anchor, centred on it.
    const QPointF anchor = pixel_of(canvas, 1.0, 0.632 - 0.2);
    EXPECT_TRUE(colour_near(image, anchor + QPointF(0, 8), colours::dark_red, 6));
    EXPECT_FALSE(colour_near(image, anchor - QPointF(0, 8), colours::dark_red, 4));
    // Nothing blue where the curve is not.
    EXPECT_FALSE(colour_near(image, pixel_of(canvas, 8.0, 2.0), colours::blue, 5));
}

TEST_F(CanvasProbe, TextBelowTheAxisIsNotClipped)
{
    app->set_slider_value("y_max", 10.0);
    app->set_slider_value("K", 0.5);
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage image = grab_canvas(canvas);
    // Anchored at y = 0.316 - 0.8, below the x axis: the caption shows over the margin.
    const QPointF anchor = pixel_of(canvas, 1.0, 0.632 * 0.5 - 0.8);
    ASSERT_GT(anchor.y(), canvas.yAxis->coordToPixel(0.0));
    EXPECT_TRUE(colour_near(image, anchor + QPointF(0, 8), colours::dark_red, 6));
}

}  // namespace
}  // namespace quorvane::testing
