// SPDX-License-Identifier: GPL-3.0-or-later
// A slider dragged in small steps under a still data cursor with pins: the readout keeps its
// place, form and size from one move to the next while that place stays clear, instead of
// jumping between corners and sizes; zoomed in, it is never drawn smaller than the tick
// labels at 100 %.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "plot/point_size.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct DraggedView {
    const char* name;
    QSize window;
    double zoom = 1.0;
    bool presentation = false;
    bool pole_map = false;
    double cursor_at = 0.5;  // share of the x range
};

void PrintTo(const DraggedView& v, std::ostream* out)
{
    *out << v.name;
}

class DraggedReadout : public AppFixture, public ::testing::WithParamInterface<DraggedView> {};

// ζ from 0.2 to 2 in steps of 0.02, as a drag moves it, with five pins and the
// characteristics shown.
TEST_P(DraggedReadout, KeepsItsPlaceAndSizeAndStaysReadable)
{
    const DraggedView& v = GetParam();
    ASSERT_TRUE(shown_at(v.window));
    choose_mode(second_order);
    pin_zetas({0.1, 0.4, 0.7, 1.0, 2.0});
    app->set_slider_value("zeta", 0.2);
    show_lesson_views(v.pole_map, v.presentation, v.zoom);
    PlotCanvas* canvas = app->plot_canvas();
    const Eigen::ArrayXd& x = app->last_curve().x;
    canvas->show_cursor_at(x[0] + v.cursor_at * (x[x.size() - 1] - x[0]));
    const CursorOverlay& cursor = canvas->data_cursor();
    ASSERT_TRUE(cursor.shown());

    const int at_100 = int(std::lround(to_pixels(10.0)));
    const bool zoomed = canvas->drawn_text_zoom() > 1.0;
    QRectF readout = cursor.geometry().readout;
    int font = cursor.readout_font_pixels();
    int moves = 0;
    int steps = 0;
    for (int step = 1; step <= 90; ++step) {
        app->set_slider_value("zeta", 0.2 + 0.02 * step);
        QCoreApplication::processEvents();
        ++steps;
        const QRectF now = cursor.geometry().readout;
        const int pixels = cursor.readout_font_pixels();
        if (now != readout || pixels != font) {
            ++moves;
        }
        readout = now;
        font = pixels;
        if (zoomed) {
            EXPECT_GE(pixels, at_100) << "ζ step " << step;
        }
        EXPECT_FALSE(now.intersects(QRectF(canvas->legend->outerRect()))) << "ζ step " << step;
    }
    // It moves where a text comes under it (the badge saying another damping, a mark's label
    // passing), a few times over the drag; looking afresh on every move, it jumps about twice
    // as often.
    EXPECT_LE(moves, 5) << moves << " of " << steps << " moves changed the readout";
}

INSTANTIATE_TEST_SUITE_P(
    Views, DraggedReadout,
    ::testing::Values(DraggedView{"BesideTheMap", {1024, 768}, 1.0, false, true},
                      DraggedView{"At250", {1280, 720}, 2.5, false, false, 0.15},
                      DraggedView{"At250Later", {1280, 720}, 2.5, false, false, 0.3},
                      DraggedView{"PresentingAt250", {1280, 720}, 2.5, true},
                      DraggedView{"BesideTheMapAt175", {1024, 768}, 1.75, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
