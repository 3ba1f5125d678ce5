// SPDX-License-Identifier: GPL-3.0-or-later
// Pinned curves: what a pin keeps, the pin rules, and how the canvas draws them.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/cached_legend_item.h"
#include "plot/plot_canvas.h"
#include "window/double_slider.h"
#include "lesson/main_curve.h"
#include "lesson/mode_catalogue.h"
#include "lesson/pinned_curves.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

#include <set>

namespace quorvane::testing {
namespace {

using PinnedCurvesTest = AppFixture;

/// Legend entries of the canvas, top to bottom.
QStringList canvas_legend(const PlotCanvas& canvas)
{
    QStringList names;
    for (int i = 0; i < canvas.legend->itemCount(); ++i) {
        // Two kinds of legend item are read, and any other is skipped without a failure. A new
        // kind of item has to be added here, or the tests that compare legends will not see it.
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(canvas.legend->item(i))) {
            names << item->plottable()->name();
        } else if (auto* entry = dynamic_cast<CachedLegendItem*>(canvas.legend->item(i))) {
            names << entry->text();
        }
    }
    return names;
}

// Triggers the menu action rather than calling the app directly, then compares the state with
// copies taken beforehand. The pin holds K, wn and zeta but neither axis limit, and costs exactly
// one redraw.
TEST_F(PinnedCurvesTest, APinKeepsTheParametersAndItsCurveButNotTheScene)
{
    choose_mode(second_order);
    app->set_slider_value("zeta", 0.2);
    const PlotScene before = app->last_scene();
    const int redraws = app->redraw_count();
    app->curve_actions().pin->trigger();

    ASSERT_EQ(app->pinned_curves().size(), 1u);
    const Pin& pin = app->pinned_curves().front();
    EXPECT_EQ(pin.parameters, (SliderValues{{"K", 1.0}, {"wn", 3.0}, {"zeta", 0.2}}));
    EXPECT_EQ(pin.label, QStringLiteral("ζ=0.20, ωn=3.0, K=1.00"));
    EXPECT_EQ(pin.colour, pin_palette[0]);
    // Exact equality, without a tolerance: the pin has to hold the very sample values of the live
    // curve at the moment of pinning.
    EXPECT_TRUE((pin.y == app->last_curve().y).all());
    // Not a scene element: the scene and the information text stay as the views made them.
    EXPECT_EQ(app->last_scene(), before);
    EXPECT_EQ(app->redraw_count(), redraws + 1);
    EXPECT_THAT(canvas_legend(*app->plot_canvas()),
                ::testing::ElementsAre("Input x(t)", "Output y(t)", "ζ=0.20, ωn=3.0, K=1.00"));

    // The same values again: nothing happens, not even a redraw.
    app->pin_current_curve();
    EXPECT_EQ(app->pinned_curves().size(), 1u);
    EXPECT_EQ(app->redraw_count(), redraws + 1);
}

// Tells a kept curve from a recomputed one by the address of its samples as well as by their
// values, since recomputing with the same parameters over the same x would give equal numbers.
TEST_F(PinnedCurvesTest, CurvesFollowTheXLimitOnlyAndSpanTheCurrentRange)
{
    choose_mode(second_order);
    app->pin_current_curve();
    // A deep copy, which survives the recomputation below; the pointer on the next line is only
    // compared, never read through.
    const Eigen::ArrayXd kept = app->pinned_curves().front().y;
    const double* storage = app->pinned_curves().front().y.data();

    // A parameter or the y limit leaves the pin's curve as it was computed.
    app->set_slider_value("zeta", 1.2);
    app->set_slider_value("y_max", 4.0);
    EXPECT_EQ(app->pinned_curves().front().y.data(), storage);

    app->set_slider_value("t_max", 3.0);
    const Pin& pin = app->pinned_curves().front();
    const Eigen::ArrayXd x = app->last_curve().x;
    EXPECT_EQ(x[x.size() - 1], 3.0);
    // The pin is recomputed from its own parameters, not from the live zeta of 1.2, over the live
    // curve's new x. Both array comparisons need equal lengths, so they rely on the number of
    // samples staying the same when t_max changes.
    EXPECT_TRUE((pin.y == main_response(second_order, pin.parameters, x)).all());
    EXPECT_FALSE((pin.y == kept).all());
}

TEST_F(PinnedCurvesTest, SixAtMostEachInItsOwnColourAndTheSeventhDropsTheOldest)
{
    // Pins tau = 0.5, 1.0, up to 3.5. The seventh pushes out 0.5, which leaves 1.0 at the front
    // and 3.5 at the back: the list runs from oldest to newest.
    for (int n = 1; n <= 7; ++n) {
        app->set_slider_value("tau", 0.5 * n);
        app->pin_current_curve();
    }
    const std::vector<Pin>& pins = app->pinned_curves();
    ASSERT_EQ(pins.size(), 6u);
    EXPECT_EQ(pins.front().parameters.at("tau"), 1.0);
    EXPECT_EQ(pins.back().parameters.at("tau"), 3.5);
    // Counts distinct colours by their RGB value; a colour given to two pins would make the set
    // smaller than six.
    std::set<QRgb> colours;
    for (const Pin& pin : pins) colours.insert(pin.colour.rgb());
    EXPECT_EQ(colours.size(), 6u);
    // The newest took the colour the dropped one freed.
    EXPECT_EQ(pins.back().colour, pin_palette[0]);

    // Pins come after the mode's own curves in the legend, so the last six entries are theirs, in
    // the same order as the list.
    QStringList labels = canvas_legend(*app->plot_canvas());
    labels = labels.mid(labels.size() - 6);
    QStringList expected;
    for (const Pin& pin : pins) expected << pin.label;
    EXPECT_EQ(labels, expected);
}

TEST_F(PinnedCurvesTest, ClearingAndAModeChangeRemoveThePinsAndDisableClearing)
{
    QAction* clear = app->curve_actions().clear;
    EXPECT_FALSE(clear->isEnabled());
    app->pin_current_curve();
    EXPECT_TRUE(clear->isEnabled());
    clear->trigger();
    EXPECT_TRUE(app->pinned_curves().empty());
    EXPECT_FALSE(clear->isEnabled());

    // Pinned again so that the mode change has something to remove; with the list already empty
    // the checks below would prove nothing.
    app->pin_current_curve();
    choose_mode(resonance);
    EXPECT_TRUE(app->pinned_curves().empty());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(canvas_legend(*app->plot_canvas()),
              QStringList({"Magnitude Ratio", "Resonance Peak", "Structural Limit"}));
}

// Resonance has K and zeta as its parameters, so t_max and wn are dropped without an error. The
// later call lacks zeta and is refused whole, which leaves the single earlier pin.
TEST_F(PinnedCurvesTest, PinValuesTakesTheModesParametersOnly)
{
    choose_mode(resonance);
    app->pin_values({{"K", 2.0}, {"zeta", 0.3}, {"t_max", 4.0}, {"wn", 7.0}});
    ASSERT_EQ(app->pinned_curves().size(), 1u);
    EXPECT_EQ(app->pinned_curves().front().parameters, (SliderValues{{"K", 2.0}, {"zeta", 0.3}}));
    EXPECT_EQ(app->pinned_curves().front().label, QStringLiteral("ζ=0.30, K=2.00"));
    // A missing parameter pins nothing.
    app->pin_values({{"K", 2.0}});
    EXPECT_EQ(app->pinned_curves().size(), 1u);
}

struct LabelCase {
    QString mode;
    SliderValues parameters;
    QString label;
};

class PinLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PinLabel, IsWrittenAsTheTitleAndInformationText)
{
    EXPECT_EQ(pin_label(GetParam().mode, GetParam().parameters), GetParam().label);
}

// Rounding is part of the expectation: 3.04 gives 3.0 at one decimal, and 0.705 gives 0.70 because
// the nearest double lies just below it. Test names are the mode's first word, as spaces are not
// allowed in them, so those words must differ between modes.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, PinLabel,
    ::testing::Values(LabelCase{zero_order, {{"K", 2.0}}, "K=2.00"},
                      LabelCase{first_order, {{"K", 1.5}, {"tau", 0.25}}, "τ=0.25s, K=1.50"},
                      LabelCase{second_order, {{"K", 1.0}, {"wn", 3.04}, {"zeta", 0.705}}, "ζ=0.70, ωn=3.0, K=1.00"},
                      LabelCase{resonance, {{"K", 5.0}, {"zeta", 0.01}}, "ζ=0.01, K=5.00"}),
    [](const auto& info) { return info.param.mode.section(' ', 0, 0).toStdString(); });

// The drawing tests read pixels, so the window must be on screen before anything is grabbed. A
// failed wait here is fatal and keeps the test body from running.
struct PinnedCanvas : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        choose_mode(second_order);
    }
};

// The pin shows in its colour along its own curve, beneath the live one where they meet,
// and still after a parameter move (drawn from the kept picture) and an x-limit change.
TEST_F(PinnedCanvas, DrawsThePinAlongItsCurveBeneathTheLiveOne)
{
    app->set_slider_value("zeta", 0.2);
    app->pin_current_curve();
    PlotCanvas& canvas = *app->plot_canvas();
    const Pin& pin = app->pinned_curves().front();
    const Eigen::ArrayXd& x = app->last_curve().x;
    // A step response with ζ = 0.2 and ωn = 3 peaks at π / (3·√(1 − 0.04)) ≈ 1.07. Dividing by
    // x[1] turns that time into an index only because the samples start at 0 and are evenly
    // spaced: a spacing of 0.02 gives 53.
    const auto peak = Eigen::Index(1.07 / x[1]);
    // Both curves the same: the live blue covers the pin.
    QImage image = grab_canvas(canvas);
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, x[peak], pin.y[peak]), colours::blue, 0, 30));
    EXPECT_FALSE(colour_near(image, pixel_of(canvas, x[peak], pin.y[peak]), pin.colour, 1, 30));

    // At ζ = 1.5, and at 1.0 below, the live response has no overshoot and stays under K, while
    // the pin peaks near 1.53·K, so the live curve no longer covers the pin at this point.
    app->set_slider_value("zeta", 1.5);
    image = grab_canvas(canvas);
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, x[peak], pin.y[peak]), pin.colour, 2, 45));

    app->set_slider_value("zeta", 1.0);
    image = grab_canvas(canvas);
    EXPECT_TRUE(colour_near(image, pixel_of(canvas, x[peak], pin.y[peak]), pin.colour, 2, 45));

    app->set_slider_value("t_max", 5.0);
    app->set_slider_value("y_max", 3.0);
    image = grab_canvas(canvas);
    const Eigen::ArrayXd& x5 = app->last_curve().x;
    // The new x limit changes the spacing and the pin's samples with it, so the index for the same
    // time is worked out afresh, and the pixel too, because both axes have moved.
    const Eigen::Index at = Eigen::Index(1.07 / x5[1]);
    // Read before clearing: the pin goes with it.
    const QPointF on_pin = pixel_of(canvas, x5[at], pin.y[at]);
    const QColor pin_colour = pin.colour;
    EXPECT_TRUE(colour_near(image, on_pin, pin_colour, 2, 45));

    app->clear_pins();
    image = grab_canvas(canvas);
    EXPECT_FALSE(colour_near(image, on_pin, pin_colour, 2, 30));
}

// Pins and characteristics leave nothing behind: once cleared and hidden, the plot is pixel
// for pixel what it was, with the same scene, text and legend.
TEST_F(PinnedCanvas, ClearedAndHiddenTheWindowIsAsBefore)
{
    app->update_plot();
    const QImage before = grab_canvas(*app->plot_canvas());
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    const QStringList legend = canvas_legend(*app->plot_canvas());

    app->pin_current_curve();
    app->set_slider_value("zeta", 0.9);
    // The second pin needs a zeta of its own, since pinning the same values again would add
    // nothing.
    app->pin_current_curve();
    app->set_characteristics_shown(true);
    // Returns zeta to the value it had when the first picture was taken. If the slider's initial
    // value changes, this number must follow, or the comparisons below fail for a reason unrelated
    // to pins.
    app->set_slider_value("zeta", 0.4);
    app->clear_pins();
    app->set_characteristics_shown(false);

    EXPECT_EQ(grab_canvas(*app->plot_canvas()), before);
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);
    EXPECT_EQ(canvas_legend(*app->plot_canvas()), legend);
}

// Waits for the window to be active, not merely exposed, because keyboard focus and shortcuts work
// only in an active window.
struct CurvesKeyboard : AppFixture {
    void SetUp() override
    {
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    }
};

TEST_F(CurvesKeyboard, TheCurvesMenuHoldsTheCommandsWithTheirShortcuts)
{
    QStringList entries;
    for (QAction* action : app->curves_menu()->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("---")
                                          : action->text() + QLatin1Char(' ') + action->shortcut().toString());
    }
    // Only the first four entries are compared, so commands can be added after them. The shortcuts
    // are in Qt's portable text form, which reads "Ctrl+P" whatever the platform or language.
    EXPECT_EQ(entries.mid(0, 4), QStringList({"Pin Current Curve Ctrl+P", "Clear Pinned Curves Ctrl+Shift+P", "---",
                                              "Show Characteristics Ctrl+I"}));
    EXPECT_TRUE(app->curve_actions().characteristics->isCheckable());
}

TEST_F(CurvesKeyboard, ShortcutsPinClearAndToggleFromAnywhereInTheWindow)
{
    app->slider_registry().at("tau")->setFocus();
    QTest::keyClick(&root, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app->pinned_curves().size(), 1u);
    QTest::keyClick(&root, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(app->characteristics_shown());
    QTest::keyClick(&root, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(app->pinned_curves().empty());
    QTest::keyClick(&root, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(app->characteristics_shown());
}

// The two buttons come after the sliders; Space on a focused button runs its command.
TEST_F(CurvesKeyboard, TheButtonsAreNamedTabStopsAfterTheSliders)
{
    auto* pin = app->main_window()->findChild<QPushButton*>(QStringLiteral("pin_curve"));
    auto* clear = app->main_window()->findChild<QPushButton*>(QStringLiteral("clear_pins"));
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(pin->accessibleName(), QStringLiteral("Pin Current Curve"));
    EXPECT_EQ(clear->accessibleName(), QStringLiteral("Clear Pinned Curves"));
    EXPECT_FALSE(clear->isEnabled());

    // The tau slider is the last tab stop before the buttons, so a single Tab must reach the pin
    // button; a slider added after it would break this step.
    app->slider_registry().at("tau")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pin);
    QTest::keyClick(pin, Qt::Key_Space);
    EXPECT_EQ(app->pinned_curves().size(), 1u);
    EXPECT_TRUE(clear->isEnabled());
    // Qt's Tab order passes over disabled widgets, so the clear button can be reached here only
    // because the pin just made has enabled it.
    QTest::keyClick(pin, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), clear);
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_TRUE(app->pinned_curves().empty());
    EXPECT_FALSE(clear->isEnabled());
}

}  // namespace
}  // namespace quorvane::testing
