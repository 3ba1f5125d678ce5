// SPDX-License-Identifier: GPL-3.0-or-later
// Zoomed in beside the pole map, the plot's title is far wider than the canvas: it is drawn
// on two lines, larger than at 100 %, rather than on one line at its 100 % size or less.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/plot_canvas.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

using BrokenTitle = AppFixture;

TEST_F(BrokenTitle, BesideTheMapAt250IsLargerThanAt100)
{
    ASSERT_TRUE(shown_at({1100, 800}));
    choose_mode(second_order);
    app->set_characteristics_shown(true);
    app->set_pole_map_shown(true);
    PlotCanvas* canvas = app->plot_canvas();
    const auto title = [&] {
        QCoreApplication::processEvents();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
        for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
            if (text.text == app->last_scene().title) {
                return text.extent;
            }
        }
        ADD_FAILURE() << "no title";
        return QRectF();
    };
    const QRectF at_100 = title();
    app->view_actions()->set_zoom(2.5);
    const QRectF zoomed = title();
    EXPECT_TRUE(QRectF(canvas->rect()).contains(zoomed));
    EXPECT_LE(zoomed.bottom(), canvas->axisRect()->rect().top());
    // Two lines, each at more than one and a half times the height of the line at 100 %.
    EXPECT_GT(zoomed.height(), 3.0 * at_100.height());
}

}  // namespace
}  // namespace quorvane::testing
