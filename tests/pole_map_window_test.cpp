// SPDX-License-Identifier: GPL-3.0-or-later
// The pole map dock, the phase curve and the envelope in the window, and their files.
#include "app_fixture.h"
#include "window/app_files.h"
#include "window/pole_map_dock.h"
#include "io/scenario.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"
#include "models/response_models.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gmock/gmock.h>

#include <cmath>

namespace quorvane::testing {
namespace {

// Drives the pole map through the application's own window and compares what it shows with values
// computed directly from the models. Slider values are the shared state: a drag or key press on
// the map changes them, and the tests read them back and turn them into poles again. Tests that
// use pixel positions show the window first, since a pole's place on the canvas depends on its
// layout. The later tests follow the phase, envelope and map toggles into the plot, the CSV data,
// the scenario file and the metrics.
struct PoleMapWindow : AppFixture {
    PoleMapCanvas* map() const { return app->pole_map()->canvas(); }

    // Events are processed before returning so that pending layout and paint work is done; pixel
    // positions read earlier could belong to another canvas size.
    void show_map()
    {
        root.show();
        app->set_pole_map_shown(true);
        QCoreApplication::processEvents();
    }
};

TEST_F(PoleMapWindow, HiddenAtStartAndTheDefaultPlotIsUnchangedByEveryToggleOff)
{
    EXPECT_FALSE(app->pole_map_shown());
    EXPECT_EQ(root.dockWidgetArea(app->pole_map()), Qt::RightDockWidgetArea);
    for (const Mode& mode : mode_catalogue()) {
        choose_mode(mode.name);
        // Composed with no toggle passed in, this is the reference: with the toggles off, the
        // window's scene and info text must equal it in each mode.
        const std::optional<Redraw> plain = compose_plot(mode.name, app->slider_values());
        EXPECT_EQ(app->last_scene(), plain->scene) << mode.name.toStdString();
        EXPECT_EQ(app->info_text(), plain->info);
        // Showing the map redraws it, not the plot.
        const int redraws = app->redraw_count();
        app->set_pole_map_shown(true);
        app->set_pole_map_shown(false);
        EXPECT_EQ(app->redraw_count(), redraws);
        EXPECT_EQ(app->last_scene(), plain->scene);
    }
}

TEST_F(PoleMapWindow, ViewMenuTogglesWithTheirShortcuts)
{
    // Looks the action up by object name and gives null when there is none, so renaming an action
    // breaks these lookups.
    const auto action = [this](const char* name) { return root.findChild<QAction*>(QLatin1String(name)); };
    ASSERT_NE(action("pole_map_action"), nullptr);
    EXPECT_EQ(action("pole_map_action")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_TRUE(app->view_menu()->actions().contains(action("pole_map_action")));
    EXPECT_EQ(action("show_phase")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    EXPECT_EQ(action("show_envelope")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    root.show();
    action("pole_map_action")->trigger();
    EXPECT_TRUE(app->pole_map_shown());
    action("show_phase")->trigger();
    EXPECT_TRUE(app->phase_shown());
}

TEST_F(PoleMapWindow, FollowsTheSlidersAndDescribesThePoles)
{
    choose_mode(second_order);
    show_map();
    // Depends on the mode's starting sliders, ζ = 0.4 and ωn = 3.
    EXPECT_EQ(map()->accessibleDescription(), QStringLiteral("Poles at −1.20 ± 2.75j; ζ = 0.40, ωn = 3.0"));
    app->set_slider_value(QStringLiteral("zeta"), 1.6);
    // Read straight after the slider is set, with no events processed in between: the description
    // has to be current when the call returns.
    EXPECT_EQ(map()->accessibleDescription(), QStringLiteral("Poles at −1.05 and −8.55; ζ = 1.60, ωn = 3.0"));
}

// Pressing on a pole and moving the pointer: the pole lands under the pointer, within a pixel.
TEST_F(PoleMapWindow, DraggingPutsThePoleUnderThePointer)
{
    struct Step {
        QString mode;
        QPointF offset;  // pixels from the grabbed pole
    };
    for (const Step& step : {Step{second_order, {-30.0, -20.0}}, Step{first_order, {25.0, 0.0}},
                             Step{second_order, {20.0, 40.0}}}) {
        choose_mode(step.mode);
        show_map();
        // Measured before the press, while the sliders still hold the pole's old place.
        const QPointF start = map()->position_of(system_poles(step.mode, app->slider_values())[0]);
        const QPointF end = start + step.offset;
        // toPoint() rounds to whole pixels, so the press can miss the pole's centre by up to half
        // a pixel each way; the one-pixel tolerance below leaves room for that.
        QTest::mousePress(map(), Qt::LeftButton, {}, start.toPoint());
        EXPECT_TRUE(map()->dragging());
        // Built by hand to carry a fractional position and the held button: in a move event no
        // button changes, so the first is NoButton and LeftButton stands in the pressed set.
        QMouseEvent move(QEvent::MouseMove, end, map()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(map(), &move);
        const QPointF landed = map()->position_of(system_poles(step.mode, app->slider_values())[0]);
        // A first-order pole is real and can follow the pointer only sideways, so its height on
        // the canvas stays the same.
        const QPointF expected = step.mode == first_order ? QPointF(end.x(), start.y()) : end;
        EXPECT_NEAR(landed.x(), expected.x(), 1.0) << step.mode.toStdString();
        EXPECT_NEAR(landed.y(), expected.y(), 1.0) << step.mode.toStdString();
        QTest::mouseRelease(map(), Qt::LeftButton, {}, end.toPoint());
        EXPECT_FALSE(map()->dragging());
    }
}

TEST_F(PoleMapWindow, ArrowKeysMoveThePoleByAHundredthOfTheSpan)
{
    choose_mode(second_order);
    show_map();
    map()->setFocus();
    // Taken before the key press, because the step is a hundredth of the range at that moment. A
    // span of 10 would give steps of 0.1, and 1.0 with Shift.
    const double span = map()->xAxis->range().size();
    const Pole before = system_poles(second_order, app->slider_values())[0];
    QTest::keyClick(map(), Qt::Key_Left);
    const Pole after = system_poles(second_order, app->slider_values())[0];
    EXPECT_NEAR(after.real(), before.real() - span / 100.0, 1e-9);
    EXPECT_NEAR(after.imag(), before.imag(), 1e-9);
    QTest::keyClick(map(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(system_poles(second_order, app->slider_values())[0].real(),
                after.real() + map()->xAxis->range().size() / 10.0, 1e-9);
}

TEST_F(PoleMapWindow, ResonanceReadoutIsTheCursorsMagnification)
{
    choose_mode(resonance);
    show_map();
    app->plot_canvas()->show_cursor_at(1.3);
    const Eigen::Index sample = *app->plot_canvas()->data_cursor().current_sample();
    // The cursor sits on a sample of the curve, which need not be at exactly 1.3. Reading r back
    // from that sample makes the map's readout and the plot's refer to the same ratio.
    const double r = app->last_curve().x[sample];
    const QString texts = [&] {
        QStringList all;
        // Passing r as the fourth argument adds the readout to the scene, built here apart from
        // the canvas.
        for (const Text& text : elements_of<Text>(pole_map_scene(resonance, app->slider_values(), {}, r))) {
            all << text.text;
        }
        return all.join('\n');
    }();
    // Both readouts are compared as text with three decimals, so they must round the same value in
    // the same way.
    const QString magnification = QString::number(app->last_curve().y[sample], 'f', 3);
    EXPECT_THAT(texts.toStdString(), ::testing::HasSubstr(("= " + magnification).toStdString()));
    EXPECT_THAT(app->plot_canvas()->data_cursor().readout_text().join('\n').toStdString(),
                ::testing::HasSubstr(("M = " + magnification).toStdString()));
}

struct PhaseCase {
    double r;
    double zeta;
    double degrees;
};

class PhaseValues : public ::testing::TestWithParam<PhaseCase> {};

// The phase is −atan2(2ζr, 1 − r²) in degrees. At r = 1 the second argument is zero, which gives
// −90 whatever ζ is.
TEST_P(PhaseValues, AreTheLagInDegrees)
{
    const PhaseCase& c = GetParam();
    Eigen::ArrayXd r(1);
    r << c.r;
    EXPECT_NEAR(phase_curve(r, c.zeta)[0], c.degrees, 1e-9);
}

// The last row has r past 1, where the quadrant matters: atan2(0.6, −8) is about 175.7°, so the
// phase is −175.7. A plain arctangent of the quotient would give +4.3.
INSTANTIATE_TEST_SUITE_P(Ratios, PhaseValues,
                         ::testing::Values(PhaseCase{0.0, 0.1, 0.0}, PhaseCase{1.0, 0.1, -90.0},
                                           PhaseCase{1.0, 1.0, -90.0},
                                           PhaseCase{3.0, 0.1, -180.0 + std::atan2(0.6, 8.0) * 180.0 / M_PI}));

TEST_F(PoleMapWindow, PhaseCurveOnARightAxisAndInTheData)
{
    choose_mode(resonance);
    app->set_phase_shown(true);
    const PlotScene& scene = app->last_scene();
    ASSERT_TRUE(scene.right_axis.has_value());
    // The range is fixed, not fitted: the phase runs from 0 at r = 0 through −90 at r = 1 towards
    // −180.
    EXPECT_EQ(*scene.right_axis, (RightAxis{-180.0, 0.0, 45.0, QStringLiteral("Phase φ (°)")}));
    EXPECT_TRUE(legend_labels(scene).contains(QStringLiteral("Phase φ (°)")));
    const QByteArray csv = data_csv(*app);
    // The newline in the expected header makes the phase the last column, after the two that the
    // data has without it.
    EXPECT_TRUE(csv.contains("ratio,magnification,phase_deg\n")) << csv.left(300).toStdString();
    // Elsewhere the toggle draws nothing.
    choose_mode(first_order);
    // The phase toggle is still on here; a mode without a phase curve must ignore it and give the
    // plain scene.
    EXPECT_EQ(app->last_scene(), compose_plot(first_order, app->slider_values())->scene);
    EXPECT_FALSE(data_csv(*app).contains("phase_deg"));
}

TEST_F(PoleMapWindow, EnvelopeOnlyWhileTheResponseOscillates)
{
    choose_mode(second_order);
    app->set_envelope_shown(true);
    const auto dotted = [this] {
        int count = 0;
        // Adds the comparison's bool to the count, so each dotted trace counts as one.
        for (const Trace& trace : elements_of<Trace>(app->last_scene())) count += trace.style == LineStyle::dotted;
        return count;
    };
    EXPECT_EQ(dotted(), 2);
    // The envelope's two traces come last, upper before lower, so the upper one is second from the
    // end.
    const Trace upper = elements_of<Trace>(app->last_scene()).at(elements_of<Trace>(app->last_scene()).size() - 2);
    const double t = upper.points[500].x();
    // For K = 1 the upper envelope is 1 + e^(−ζωn·t) / √(1 − ζ²), with ζωn = 0.4 · 3 = 1.2 and 1 −
    // ζ² = 0.84. It starts near 2.09 and decays to the final value 1.
    EXPECT_NEAR(upper.points[500].y(), 1.0 + std::exp(-1.2 * t) / std::sqrt(0.84), 1e-12);
    // At ζ = 1 the envelope's divisor √(1 − ζ²) is zero and the response no longer oscillates, so
    // both traces must go although the toggle stays on.
    app->set_slider_value(QStringLiteral("zeta"), 1.0);
    EXPECT_EQ(dotted(), 0);
}

TEST_F(PoleMapWindow, ScenariosKeepTheThreeToggles)
{
    choose_mode(resonance);
    root.show();
    app->set_phase_shown(true);
    app->set_pole_map_shown(true);
    const Scenario saved = app->scenario();
    // One toggle is left off on purpose, so a mix-up between the three fields would show.
    EXPECT_TRUE(saved.pole_map && saved.phase && !saved.envelope);
    // Goes through the JSON text and back, then compares whole scenarios, which also catches a
    // field lost on either side.
    const ScenarioParse back = parse_scenario(scenario_json(saved), QStringLiteral("s.json"));
    ASSERT_TRUE(back.scenario) << back.error.toStdString();
    EXPECT_EQ(*back.scenario, saved);
    // Written only when on: a scenario without them reads as before.
    const QByteArray plain = scenario_json(initial_scenario(*exact_mode(resonance)));
    EXPECT_FALSE(plain.contains("phase"));
    // The text "yes" is valid JSON but not a boolean. It must be refused with the file and key
    // named, not read as true.
    const ScenarioParse bad = parse_scenario(
        R"({"format": "quorvane-scenario", "version": 1, "mode": "First Order", "envelope": "yes"})", "b.json");
    EXPECT_EQ(bad.error, QStringLiteral("b.json: \"envelope\" must be true or false"));
}

// Scripts ask for the poles with --pole-map: empty in zero order, at ωn = 1 in resonance.
TEST_F(PoleMapWindow, MetricsListThePolesWhileTheMapShows)
{
    struct Case {
        QString mode;
        const char* poles;
    };
    for (const Case& c : {Case{zero_order, R"("poles": [])"}, Case{first_order, R"("poles": [[-1, 0]])"},
                          Case{second_order, R"("poles": [[-1.2000000000000002, 2.749545416973504], )"},
                          Case{resonance, R"("poles": [[-0.1, 0.99498743710662], [-0.1, -0.99498743710662]])"}}) {
        choose_mode(c.mode);
        // Turned off explicitly, as the previous pass through the loop left the map showing.
        app->set_pole_map_shown(false);
        EXPECT_FALSE(metrics_json(*app).contains(QStringLiteral("poles")));
        app->set_pole_map_shown(true);
        EXPECT_THAT(metrics_json(*app).toStdString(), ::testing::HasSubstr(c.poles));
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// A move redraws only what sits above the kept backdrop: the window shows exactly what a
// full redraw shows, whether the axes stayed (a drag, a small step) or changed (a big step).
TEST_F(PoleMapWindow, KeptBackdropShowsWhatAFullRedrawShows)
{
    // Each move starts by choosing its mode again. Small ζ steps and the jump of ωn to 8 are both
    // included because the second calls for a wider range.
    struct Move {
        QString mode;
        const char* key;
        double value;
    };
    for (const Move& move : {Move{second_order, "zeta", 0.45}, Move{second_order, "zeta", 0.5},
                             Move{second_order, "wn", 8.0}, Move{resonance, "zeta", 0.35},
                             Move{first_order, "tau", 0.6}}) {
        choose_mode(move.mode);
        show_map();
        app->set_slider_value(QString::fromLatin1(move.key), move.value);
        // Grabbed before the replot below: this image is what the slider change alone left on the
        // canvas, and a replot first would compare a full redraw with itself.
        const QImage kept = map()->grab().toImage();
        // The immediate refresh finishes drawing before the call returns, so the next grab shows
        // the full redraw.
        map()->replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_EQ(kept, map()->grab().toImage()) << move.mode.toStdString() << ' ' << move.key;
    }
    // A drag step keeps the axes.
    choose_mode(second_order);
    show_map();
    const QPointF start = map()->position_of(system_poles(second_order, app->slider_values())[0]);
    QTest::mousePress(map(), Qt::LeftButton, {}, start.toPoint());
    const QPointF end = start + QPointF(-25.0, 15.0);
    QMouseEvent step(QEvent::MouseMove, end, map()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(map(), &step);
    // Taken with the button still down, so the comparison covers the state in the middle of a
    // drag, before release can cause another redraw.
    const QImage kept = map()->grab().toImage();
    map()->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(kept, map()->grab().toImage());
    QTest::mouseRelease(map(), Qt::LeftButton, {}, end.toPoint());
}

}  // namespace
}  // namespace quorvane::testing
