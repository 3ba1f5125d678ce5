// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/plot_canvas.h"
#include "lesson/mode_catalogue.h"

#include <QTest>

#include <cmath>

namespace quorvane::testing {
namespace {

double frequency_magnitude_at(double r)
{
    return 1.0 / std::sqrt((1 - r * r) * (1 - r * r) + (0.2 * r) * (0.2 * r));
}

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


TEST_F(CanvasProbe, SecondOrderBadgeInTheUpperRightAndSettlingLineWhereTheSceneSaysSo)
{
    choose_mode(second_order);
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage image = grab_canvas(canvas);
    const QRect box = canvas.axisRect()->rect();
    const QColor orange(0xF5, 0x7C, 0x00);

    // The badge hangs from 95 % of the box, right-aligned: orange there, none on the left.
    const QPointF badge_corner(box.left() + 0.95 * box.width(), box.top() + 0.05 * box.height());
    EXPECT_TRUE(colour_near(image, badge_corner + QPointF(-30, 10), orange, 10));
    EXPECT_FALSE(colour_near(image, QPointF(box.left() + 0.2 * box.width(), badge_corner.y() + 10), orange, 10));

    const double settling_time = elements_of<VerticalSegment>(app->last_scene()).at(0).x;
    // The dash-dot line, at 60 % opacity over white, somewhere along a stretch of it.
    const QColor faded_red(0xFF, 0x66, 0x66);
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, settling_time, 1.8), faded_red, 6, 50));
    EXPECT_FALSE(colour_near(image, pixel_of(canvas, settling_time + 1.0, 1.8), faded_red, 6, 50));
}

TEST_F(CanvasProbe, ResonanceCurveAndWarningBoxNearTheTopCentre)
{
    choose_mode(resonance);
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage image = grab_canvas(canvas);
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, 0.0, 1.0), colours::magenta, 3));
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, 1.5, frequency_magnitude_at(1.5)), colours::magenta, 3));
    // The warning text sits on its baseline at (1.25, 4.5): red glyphs just above it,
    // inside a white box, and nothing red just below the box.
    const QPointF anchor = pixel_of(canvas, 1.25, 4.5);
    EXPECT_TRUE(colour_near(image, anchor + QPointF(0, -6), colours::red, 6, 30));
    EXPECT_FALSE(colour_near(image, anchor + QPointF(0, 25), colours::red, 4, 30));
}

TEST_F(CanvasProbe, PeakTextAboveTheFrameIsStillDrawn)
{
    choose_mode(resonance);
    app->set_slider_value("y_max", 4.5);
    PlotCanvas& canvas = *app->plot_canvas();
    const QImage image = grab_canvas(canvas);
    const QPointF anchor = pixel_of(canvas, std::sqrt(0.98) + 0.1, 5.0252);
    ASSERT_LT(anchor.y(), canvas.axisRect()->top());
    EXPECT_TRUE(colour_near(image, anchor + QPointF(15, -5), colours::red, 6, 30));
}

}  // namespace
}  // namespace quorvane::testing
