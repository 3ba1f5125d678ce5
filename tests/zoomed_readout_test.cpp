// SPDX-License-Identifier: GPL-3.0-or-later
// Zoomed in with pins and the characteristics, the data cursor's readout stays larger than at
// 100 % where some place over the box or above it hides no text at that size, rather than
// shrinking into a corner; and it still covers no text, no legend and no tick label.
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

struct ZoomedView {
    const char* name;
    QString mode;
    std::vector<double> pinned_zetas;
    double zoom;
    QSize window;
    bool pole_map = false;
};

void PrintTo(const ZoomedView& v, std::ostream* out)
{
    *out << v.name;
}

class ZoomedReadout : public AppFixture, public ::testing::WithParamInterface<ZoomedView> {};

TEST_P(ZoomedReadout, StaysLargerThanAt100WhereAPlaceHidesNoText)
{
    const ZoomedView& v = GetParam();
    ASSERT_TRUE(shown_at(v.window));
    choose_mode(v.mode);
    for (double zeta : v.pinned_zetas) {
        app->set_slider_value("zeta", zeta);
        app->pin_current_curve();
    }
    app->set_slider_value("zeta", 0.4);
    app->set_characteristics_shown(true);
    app->set_pole_map_shown(v.pole_map);
    app->view_actions()->set_zoom(v.zoom);
    QCoreApplication::processEvents();
    PlotCanvas* canvas = app->plot_canvas();
    const Eigen::ArrayXd& x = app->last_curve().x;
    canvas->show_cursor_at(x[x.size() / 2]);
    ASSERT_GT(canvas->drawn_text_zoom(), 1.0);
    EXPECT_GT(canvas->data_cursor().readout_font_pixels(), int(std::lround(to_pixels(10.0))));
    const QRectF readout = canvas->data_cursor().geometry().readout;
    const QRectF box(canvas->axisRect()->rect());
    EXPECT_GE(readout.left(), box.left());
    EXPECT_LE(readout.right(), box.right());
    EXPECT_LE(readout.bottom(), box.bottom());
    EXPECT_FALSE(readout.intersects(QRectF(canvas->legend->outerRect())));
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        EXPECT_FALSE(readout.intersects(text.extent)) << text.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ZoomedReadout,
    ::testing::Values(ZoomedView{"PinsAt175", second_order, {0.1, 0.7, 1.6}, 1.75, {1100, 800}},
                      ZoomedView{"PinsAt150", second_order, {0.1, 0.7, 1.6}, 1.5, {1100, 800}},
                      ZoomedView{"PinsAt150Wide", second_order, {0.1, 0.7, 1.6}, 1.5, {1280, 720}},
                      ZoomedView{"ResonanceAt250", resonance, {}, 2.5, {1100, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
