// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas on screen (opaque paint buffer, grid from a kept picture) against an export of
// the same plot, which draws every layer directly: after any sequence of slider moves and
// mode changes, nothing kept from an earlier redraw may show.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "lesson/mode_catalogue.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace quorvane::testing {
namespace {

struct CanvasBuffer : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        // Tick labels drawn as text, as the export draws them, not from cached pictures.
        app->plot_canvas()->setPlottingHint(QCP::phCacheLabels, false);
    }

    // The export draws the grid and every layer straight onto a white picture; rounding in
    // the blends may differ by one level (`tolerance`).
    void expect_screen_matches_export(const std::string& step, int tolerance = 1)
    {
        PlotCanvas& canvas = *app->plot_canvas();
        const QImage screen = grab_canvas(canvas);
        const QImage exported = canvas.toPixmap(canvas.width(), canvas.height()).toImage().convertToFormat(
            QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), exported.size()) << step;
        EXPECT_LE(largest_difference(screen, exported), tolerance) << step;
    }
};

TEST_F(CanvasBuffer, ScreenMatchesADirectExportAfterRandomMovesAndModeChanges)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    const std::vector<QString> modes{zero_order, first_order, second_order, resonance};
    for (int step = 0; step < 16; ++step) {
        if (step % 4 == 0) {
            choose_mode(modes[std::size_t(step / 4)]);
        }
        // Axis sliders move the ticks and so the kept grid; parameter sliders only the traces.
        const auto& registry = app->slider_registry();
        auto slider = registry.begin();
        std::advance(slider, std::uniform_int_distribution<int>(0, int(registry.size()) - 1)(random));
        const double value =
            slider->second->minimum_value() + fraction(random) * (slider->second->maximum_value() -
                                                                  slider->second->minimum_value());
        app->set_slider_value(slider->first, value);
        expect_screen_matches_export("step " + std::to_string(step) + ", " + slider->first.toStdString());
    }
}

// The kept grid and pinned-curve pictures hold their pens' widths: a zoom must redraw them.
// (A thin dotted pen at 75 % blends a single pixel two levels apart; a stale picture differs
// by far more.)
TEST_F(CanvasBuffer, ScreenMatchesADirectExportAtEveryZoom)
{
    for (const QString& mode : {second_order, resonance}) {
        choose_mode(mode);
        app->set_slider_value("zeta", 0.2);
        app->pin_current_curve();
        app->set_slider_value("zeta", 0.7);
        for (double zoom : {1.75, 0.75, 2.5, 1.0}) {
            app->plot_canvas()->set_zoom(zoom);
            expect_screen_matches_export(mode.toStdString() + " at " + std::to_string(zoom), 2);
        }
    }
}

// Pinned curves are kept in the grid's picture: parameter moves must reuse it, axis changes
// and new pins must redraw it, and clearing must leave no trace of them.
TEST_F(CanvasBuffer, ScreenMatchesADirectExportWithPinnedCurves)
{
    choose_mode(second_order);
    struct Step {
        const char* key;  // nullptr: pin the current curve; "clear": clear the pins
        double value;
    };
    const std::vector<Step> steps{{nullptr, 0.0}, {"zeta", 0.15}, {nullptr, 0.0}, {"zeta", 1.2},
                                  {"y_max", 4.0}, {"t_max", 5.0},  {"wn", 6.0},    {nullptr, 0.0},
                                  {"t_max", 20.0}, {"clear", 0.0}, {"zeta", 0.5}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::string name = "step " + std::to_string(i);
        if (step.key == nullptr) {
            app->pin_current_curve();
            name += " pin";
        } else if (std::string(step.key) == "clear") {
            app->clear_pins();
            name += " clear";
        } else {
            app->set_slider_value(QString::fromLatin1(step.key), step.value);
            name += std::string(" ") + step.key;
        }
        expect_screen_matches_export(name);
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// Fitting the frame is skipped when what it reads is as it was: after moves, mode changes,
// zooms and resizes, the plot box and ticks are those a fresh canvas fits to the same scene.
TEST_F(CanvasBuffer, FrameFitsAsAFreshCanvasAfterAnySequence)
{
    struct Step {
        QString mode;  // empty: the same
        const char* key;
        double value;
        double zoom;
        QSize size;  // empty: as it is
    };
    const std::vector<Step> steps{
        {second_order, "zeta", 0.3, 1.0, {}},  {{}, "y_max", 40.0, 1.0, {}},     {{}, "y_max", 2.0, 1.75, {}},
        {{}, "t_max", 3.0, 1.75, {500, 400}},   {{}, "t_max", 3.0, 1.0, {}},        {resonance, "zeta", 0.1, 1.0, {}},
        {{}, "y_max", 50.0, 2.5, {700, 600}},  {{}, "y_max", 1.5, 2.5, {300, 260}}, {{}, "y_max", 45.0, 2.5, {}},
        {{}, "y_max", 1.5, 2.5, {}},           {first_order, "tau", 4.0, 2.5, {}}, {{}, "tau", 4.0, 1.0, {633, 719}},
    };
    PlotCanvas& canvas = *app->plot_canvas();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (!step.mode.isEmpty()) {
            choose_mode(step.mode);
        }
        app->set_slider_value(QString::fromLatin1(step.key), step.value);
        canvas.set_zoom(step.zoom);
        if (!step.size.isEmpty()) {
            canvas.resize(step.size);
        }
        PlotCanvas fresh;
        fresh.resize(canvas.size());
        fresh.set_zoom(step.zoom);
        fresh.render(app->last_scene(), PlotOverlay());
        EXPECT_EQ(canvas.axisRect()->margins(), fresh.axisRect()->margins()) << "step " << i;
        EXPECT_EQ(canvas.xAxis->tickVector(), fresh.xAxis->tickVector()) << "step " << i;
        EXPECT_EQ(canvas.yAxis->tickVector(), fresh.yAxis->tickVector()) << "step " << i;
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// The focus frame: `width` pixels of the highlight colour along every edge, and no more.
TEST_F(CanvasBuffer, FocusFrameIsBandsOfItsWidth)
{
    PlotCanvas& canvas = *app->plot_canvas();
    root.activateWindow();
    canvas.setFocus();
    QApplication::processEvents();
    if (!canvas.hasFocus()) {
        GTEST_SKIP() << "this platform gives no window focus";
    }
    const QRgb highlight = canvas.palette().color(QPalette::Highlight).rgb();
    for (double width : {PlotCanvas::focus_frame, PlotCanvas::wide_focus_frame}) {
        canvas.set_focus_frame_width(width);
        const QImage shot = canvas.grab().toImage();
        const int w = int(width);
        const int mid_x = shot.width() / 2;
        const int mid_y = shot.height() / 2;
        for (int i = 0; i < w; ++i) {
            EXPECT_EQ(shot.pixel(mid_x, i), highlight) << width << " top " << i;
            EXPECT_EQ(shot.pixel(mid_x, shot.height() - 1 - i), highlight) << width << " bottom " << i;
            EXPECT_EQ(shot.pixel(i, mid_y), highlight) << width << " left " << i;
            EXPECT_EQ(shot.pixel(shot.width() - 1 - i, mid_y), highlight) << width << " right " << i;
        }
        EXPECT_NE(shot.pixel(mid_x, w), highlight) << width;
        EXPECT_NE(shot.pixel(w, mid_y), highlight) << width;
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// The axes come from a kept picture and the buffer is not cleared beneath it: a right-hand
// axis shown and hidden, a resize, a zoom and back must each leave the screen as an export
// draws it, with nothing of the frame before.
TEST_F(CanvasBuffer, ScreenMatchesADirectExportAsTheAxesChange)
{
    struct Step {
        const char* name;
        std::function<void(UniversalSystemApp&, PlotCanvas&)> change;
    };
    const std::vector<Step> steps{
        {"resonance", [this](UniversalSystemApp&, PlotCanvas&) { choose_mode(resonance); }},
        {"phase shown", [](UniversalSystemApp& app, PlotCanvas&) { app.set_phase_shown(true); }},
        {"smaller", [](UniversalSystemApp&, PlotCanvas& canvas) { canvas.resize(canvas.size() - QSize(90, 70)); }},
        {"zoomed", [](UniversalSystemApp&, PlotCanvas& canvas) { canvas.set_zoom(1.75); }},
        {"phase hidden", [](UniversalSystemApp& app, PlotCanvas&) { app.set_phase_shown(false); }},
        {"unzoomed", [](UniversalSystemApp&, PlotCanvas& canvas) { canvas.set_zoom(1.0); }},
        {"zeta", [](UniversalSystemApp& app, PlotCanvas&) { app.set_slider_value("zeta", 0.05); }},
        {"larger", [](UniversalSystemApp&, PlotCanvas& canvas) { canvas.resize(canvas.size() + QSize(150, 40)); }},
        {"zero order", [this](UniversalSystemApp&, PlotCanvas&) { choose_mode(zero_order); }},
    };
    PlotCanvas& canvas = *app->plot_canvas();
    for (const Step& step : steps) {
        step.change(*app, canvas);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        expect_screen_matches_export(step.name);
    }
}

}  // namespace
}  // namespace quorvane::testing
