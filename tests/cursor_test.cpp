// SPDX-License-Identifier: GPL-3.0-or-later
// The data cursor: what it reads, where it snaps and draws, how the keyboard and the mouse
// drive it, and that it leaves the plot's scene alone.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "lesson/cursor_readout.h"
#include "lesson/mode_catalogue.h"
#include "lesson/number_format.h"
#include "window/view_actions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace quorvane::testing {
namespace {

// ---- The readout text, per mode ----

struct ReadoutCase {
    // Suffix of the generated test's name, so it must be unique within the table.
    const char* name;
    QString mode;
    SliderValues values;
    double x;
    // Handed to the formatter as it is, not computed from the sliders, so a case can choose any
    // value to format.
    double y;
    QStringList expected;
};

class CursorReadout : public ::testing::TestWithParam<ReadoutCase> {};

// Lines are joined before comparing, so a missing, extra or misplaced line fails as well, and the
// failure shows the whole readout.
TEST_P(CursorReadout, FormatsTheValuesOfTheMode)
{
    const ReadoutCase& c = GetParam();
    QStringList texts;
    for (const ReadoutLine& line : cursor_readout(c.mode, c.values, c.x, c.y)) {
        texts << line.text;
        // The live curve's own lines carry no colour; only lines for extra curves do.
        EXPECT_FALSE(line.swatch.isValid());
    }
    EXPECT_EQ(texts.join(" | ").toStdString(), c.expected.join(" | ").toStdString());
}

// The magnitude of a second-order system peaks at r = √(1 − 2ζ²), here √0.98 = 0.98995, which the
// readout rounds to 0.990.
const double peak_ratio = std::sqrt(1.0 - 2.0 * 0.1 * 0.1);  // ζ = 0.1

// Percentages are y over K: 1.73 / 2 gives 86.5 %. The phase is −atan2(2ζr, 1 − r²), which must
// not jump past r = 1: for ζ = 0.01 and r = 5 it is −atan2(0.1, −24) = −179.8°, where a plain
// arctangent would give a small positive angle. In HalfEven, 0.0625 lies exactly between 0.062 and
// 0.063 and goes to the even digit.
INSTANTIATE_TEST_SUITE_P(
    Modes, CursorReadout,
    ::testing::Values(
        ReadoutCase{"FirstOrderAtTau", first_order, {{"K", 1.0}, {"tau", 1.0}}, 1.0, 1.0 - std::exp(-1.0),
                    {"t = 1.000 s", "y = 0.6321", "63.2 % of K"}},
        ReadoutCase{"GainTwo", second_order, {{"K", 2.0}, {"wn", 1.0}, {"zeta", 0.4}}, 2.345, 1.73,
                    {"t = 2.345 s", "y = 1.7300", "86.5 % of K"}},
        // Round half even on the exact double: 0.125 is exact.
        ReadoutCase{"HalfEven", zero_order, {{"K", 2.0}}, 0.0625, 2.0, {"t = 0.062 s", "y = 2.0000", "100.0 % of K"}},
        ReadoutCase{"ResonancePeak", resonance, {{"K", 1.0}, {"zeta", 0.1}}, peak_ratio, 5.0252,
                    {"r = 0.990", "M = 5.025", QStringLiteral("phase = \u221284.2°")}},
        ReadoutCase{"ResonanceAtRest", resonance, {{"K", 1.0}, {"zeta", 0.1}}, 0.0, 1.0,
                    {"r = 0.000", "M = 1.000", QStringLiteral("phase = 0.0°")}},
        ReadoutCase{"ResonanceAtOne", resonance, {{"K", 2.0}, {"zeta", 0.5}}, 1.0, 2.0,
                    {"r = 1.000", "M = 2.000", QStringLiteral("phase = \u221290.0°")}},
        ReadoutCase{"ResonanceFarAbove", resonance, {{"K", 1.0}, {"zeta", 0.01}}, 5.0, 0.0417,
                    {"r = 5.000", "M = 0.042", QStringLiteral("phase = \u2212179.8°")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The value −0.00004 rounds to zero at four decimals, where ordinary formatting would leave a
// minus sign in front of the zeros.
TEST(CursorReadoutExtra, EveryExtraCurveAddsItsValueWithItsSwatch)
{
    const QColor orange(0xE6, 0x9F, 0x00);
    const std::vector<ReadoutLine> lines =
        cursor_readout(second_order, {{"K", 1.0}, {"wn", 1.0}, {"zeta", 0.4}}, 2.0, 0.5,
                       {{QStringLiteral("ζ=0.20, ωn=3.0, K=1.00"), orange, -0.00004}});
    // Three lines for the live curve and one for the extra; asserted because the next check
    // indexes the fourth.
    ASSERT_EQ(lines.size(), 4U);
    // A value that rounds to zero shows no sign.
    EXPECT_EQ(lines[3], (ReadoutLine{QStringLiteral("ζ=0.20, ωn=3.0, K=1.00: y = 0.0000"), orange}));
}

// ---- Pure geometry: snapping and the readout box's side ----

TEST(NearestSample, SnapsToTheNearestAndClampsAtTheEnds)
{
    // Samples at 0, 1, 2, 3 and 4, so each expected index equals the sample's value.
    const Eigen::ArrayXd x = Eigen::ArrayXd::LinSpaced(5, 0.0, 4.0);
    struct Case {
        double value;
        Eigen::Index expected;
    };
    // A tie goes to the lower index (0.5 gives 0, 0.51 gives 1), values beyond either end take the
    // end sample, and NaN gives index 0 rather than an invalid index.
    for (const Case& c : {Case{-3.0, 0}, Case{0.0, 0}, Case{0.49, 0}, Case{0.5, 0}, Case{0.51, 1}, Case{2.0, 2},
                          Case{3.7, 4}, Case{4.0, 4}, Case{99.0, 4}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(nearest_sample(x, c.value), c.expected) << c.value;
    }
}

// `ring` is the centre of the cursor's ring in canvas pixels.
struct PlacementCase {
    const char* name;
    QPointF ring;
    QPointF expected_top_left;
};

class ReadoutPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 60 × 30 box on a 400 × 300 canvas, ring radius 4 (gap 8): right and above by preference.
TEST_P(ReadoutPlacement, FlipsToStayInsideTheCanvasAndOffTheRing)
{
    const QRectF canvas(0, 0, 400, 300);
    // For the ring at (100, 150) the box starts at 100 + 8 = 108 and 150 − 8 − 30 = 112. At x =
    // 350 its right edge would reach 418, past 400, so it flips to 350 − 8 − 60 = 282. At y = 20
    // its top would be −18, so it drops to 20 + 8 = 28.
    const QRectF box = place_readout(GetParam().ring, 4.0, QSizeF(60, 30), canvas);
    EXPECT_EQ(box.topLeft(), GetParam().expected_top_left);
    EXPECT_TRUE(canvas.contains(box));
    // The square that encloses the ring is tested, which is stricter than the circle itself.
    EXPECT_FALSE(box.intersects(QRectF(GetParam().ring - QPointF(4, 4), QSizeF(8, 8))));
}

// The two sides flip independently: one case flips only horizontally, one only vertically and the
// corner case both. The last case sits on the canvas edge and needs no flip.
INSTANTIATE_TEST_SUITE_P(Sides, ReadoutPlacement,
                         ::testing::Values(PlacementCase{"RightAbove", {100, 150}, {108, 112}},
                                           PlacementCase{"LeftNearTheRightEdge", {350, 150}, {282, 112}},
                                           PlacementCase{"BelowNearTheTop", {100, 20}, {108, 28}},
                                           PlacementCase{"LeftBelowInTheCorner", {395, 5}, {327, 13}},
                                           PlacementCase{"RightAtTheLeftEdge", {0, 300}, {8, 262}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The cursor in the window ----

struct CursorWindow : AppFixture {
    // Borrowed from the application; null until SetUp has run.
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        root.show();
        // Qt reports a focus widget only for an active window, so the focus tests need more than a
        // visible one. If this fails, gtest skips the test body and the null canvas is never used.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
        canvas = app->plot_canvas();
    }

    [[nodiscard]] QStringList readout() const { return canvas->data_cursor().readout_text(); }
    // −1 stands for no cursor; it can never equal a real sample index.
    [[nodiscard]] Eigen::Index sample() const { return canvas->data_cursor().current_sample().value_or(-1); }
    [[nodiscard]] Eigen::Index last_sample() const { return app->last_curve().x.size() - 1; }

    /// The widget pixel over data x `x`, halfway up the plot box.
    [[nodiscard]] QPoint pointer_at(double x) const
    {
        // Rounded to a whole pixel, so the x under the pointer can differ slightly from the one
        // asked for; tests needing the exact value convert the pixel back.
        return {qRound(canvas->xAxis->coordToPixel(x)), canvas->axisRect()->rect().center().y()};
    }

    // The key is delivered to the canvas itself, whichever widget has the focus; tests about focus
    // must call setFocus first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(canvas, key, modifiers);
    }

    [[nodiscard]] QAction* show_cursor_action() const
    {
        // Found by object name; a null result means that the name no longer matches.
        return root.findChild<QAction*>(QStringLiteral("show_cursor"));
    }
};

/// A readout number as a double (the readout writes U+2212 for minus).
double number_in(QString line)
{
    line.replace(QChar(0x2212), '-');
    // Takes what follows the last equals sign, since a pin's label contains some of its own:
    // "ζ=0.20, ωn=3.0, K=1.00: y = 0.5000" gives 0.5. The first word is then kept to drop the
    // unit, as in "10.000 s", and the degree sign is removed.
    const QString digits = line.section('=', -1).trimmed().section(' ', 0, 0).remove(QStringLiteral("°"));
    return digits.toDouble();
}

struct SnapCase {
    const char* name;
    QString mode;
    double pointer_x;      // data x under the pointer
    const char* first_line;  // exact readout at the ends; empty: checked against the pixel only
};

class CursorSnap : public CursorWindow, public ::testing::WithParamInterface<SnapCase> {};

// The sample is the one nearest the x under the pointer, on evenly spaced samples.
TEST_P(CursorSnap, HoverShowsTheSampleNearestThePointer)
{
    const SnapCase& c = GetParam();
    choose_mode(c.mode);
    const QPoint pointer = pointer_at(c.pointer_x);
    QTest::mouseMove(canvas, pointer);
    ASSERT_TRUE(canvas->cursor_shown());
    EXPECT_FALSE(canvas->keyboard_cursor_shown());
    // Converted back from the rounded pixel, because that is the position the canvas saw.
    const double under_pointer = canvas->xAxis->pixelToCoord(pointer.x());
    const Eigen::ArrayXd& x = app->last_curve().x;
    const double spacing = x[1] - x[0];
    // Dividing by the spacing gives the index only because the samples are even and start at 0.
    // The clamp covers a pixel that rounds to just outside the data.
    const auto expected = Eigen::Index(std::clamp(std::round(under_pointer / spacing), 0.0, double(last_sample())));
    EXPECT_EQ(sample(), expected);
    if (*c.first_line != '\0') {
        EXPECT_EQ(readout().value(0), QString::fromUtf8(c.first_line));
    } else {
        // The nearest sample is at most half a spacing away; the extra 0.001 absorbs the rounding
        // of the readout to three decimals.
        EXPECT_NEAR(number_in(readout().value(0)), under_pointer, 0.5 * spacing + 1e-3);
    }
}

// The exact text is required only at the ends, where clamping makes the sample certain; inside, it
// depends on the pixel width of the plot.
INSTANTIATE_TEST_SUITE_P(PointerPositions, CursorSnap,
                         ::testing::Values(SnapCase{"TimeStart", first_order, 0.0, "t = 0.000 s"},
                                           SnapCase{"TimeEnd", second_order, 10.0, "t = 10.000 s"},
                                           SnapCase{"TimeInside", zero_order, 2.345, ""},
                                           SnapCase{"RatioStart", resonance, 0.0, "r = 0.000"},
                                           SnapCase{"RatioEnd", resonance, 2.5, "r = 2.500"},
                                           SnapCase{"RatioInside", resonance, 0.99, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CursorWindow, MouseCursorHidesOutsideThePlotBoxAndWhenThePointerLeaves)
{
    QTest::mouseMove(canvas, pointer_at(3.0));
    ASSERT_TRUE(canvas->cursor_shown());
    // Five pixels above and to the left of the box, so outside it in both directions.
    QTest::mouseMove(canvas, canvas->axisRect()->rect().topLeft() - QPoint(5, 5));
    EXPECT_FALSE(canvas->cursor_shown());

    // Shown again so that the Leave event has a visible cursor to hide.
    QTest::mouseMove(canvas, pointer_at(3.0));
    ASSERT_TRUE(canvas->cursor_shown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(canvas->cursor_shown());
}

TEST_F(CursorWindow, KeyboardCursorStaysWhenThePointerLeavesAndWhenFocusLeaves)
{
    canvas->setFocus();
    press(Qt::Key_Right);
    ASSERT_TRUE(canvas->keyboard_cursor_shown());
    // The same event that hides a mouse cursor; what differs is that this one was opened from the
    // keyboard.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_TRUE(canvas->keyboard_cursor_shown());
    press(Qt::Key_Tab);
    // Confirms that Tab really moved the focus, without which the next check would prove nothing.
    EXPECT_NE(QApplication::focusWidget(), canvas);
    // Read while a slider is dragged; Escape or Ctrl+K hide it.
    EXPECT_TRUE(canvas->keyboard_cursor_shown());
}

// Steps of 1/200 and 1/20 of the x range: 50 and 500 of the 10,000 time samples.
TEST_F(CursorWindow, KeysShowStepJumpToTheEndsAndEscapeHides)
{
    canvas->setFocus();
    // The first arrow key only shows the cursor; its direction does not matter yet.
    press(Qt::Key_Left);
    ASSERT_TRUE(canvas->keyboard_cursor_shown());
    const Eigen::Index middle = sample();
    // No sample lies exactly at 5 s: with a spacing of 10/9999 s the two nearest are at 4.9995 and
    // 5.0005. Hence the tolerance, and hence the later steps count from the index actually chosen.
    EXPECT_NEAR(app->last_curve().x[middle], 5.0, 1e-3);  // shown in the middle, not yet moved

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Eigen::Index expected;
    };
    const Eigen::Index last = last_sample();
    // The steps build on each other, so their order matters: from the middle +50, +500, −50 and
    // −500 lead back to it. At either end, a step outwards stays on the end sample instead of
    // wrapping.
    for (const Step& step : {Step{Qt::Key_Right, Qt::NoModifier, middle + 50},
                             Step{Qt::Key_Right, Qt::ShiftModifier, middle + 550},
                             Step{Qt::Key_Left, Qt::NoModifier, middle + 500},
                             Step{Qt::Key_Left, Qt::ShiftModifier, middle}, Step{Qt::Key_Home, Qt::NoModifier, 0},
                             Step{Qt::Key_Left, Qt::NoModifier, 0}, Step{Qt::Key_Right, Qt::NoModifier, 50},
                             Step{Qt::Key_End, Qt::NoModifier, last}, Step{Qt::Key_Right, Qt::ShiftModifier, last},
                             Step{Qt::Key_Left, Qt::NoModifier, last - 50}}) {
        press(step.key, step.modifiers);
        EXPECT_EQ(sample(), step.expected) << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    // Sample 9949 × 10/9999 s = 9.94999 s, shown as 9.950.
    EXPECT_EQ(readout().value(0), QStringLiteral("t = 9.950 s"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(canvas->cursor_shown());
    EXPECT_TRUE(readout().isEmpty());
}

TEST_F(CursorWindow, FirstOrderAtTauReads63PercentOfK)
{
    app->set_slider_value("K", 2.0);
    app->set_slider_value("tau", 1.5);
    // The readout gives y at the sample, not at the x asked for: 2(1 − e^(−1.50015/1.5)) = 1.2643,
    // while exactly 1.5 s would give 1.2642.
    canvas->show_cursor_at(1.5);
    // The sample nearest 1.5 s is 1.50015 s.
    EXPECT_EQ(readout().join(" | ").toStdString(), "t = 1.500 s | y = 1.2643 | 63.2 % of K");
}

TEST_F(CursorWindow, ResonanceAtThePeakSampleReadsThePeakAndItsPhase)
{
    choose_mode(resonance);
    const Eigen::ArrayXd& y = app->last_curve().y;
    Eigen::Index peak = 0;
    // Writes the index of the largest sample into `peak`.
    y.maxCoeff(&peak);
    canvas->show_cursor_at(app->last_curve().x[peak]);
    ASSERT_EQ(sample(), peak);
    // Must match the damping the mode starts with, as this test moves no slider.
    const double zeta = 0.1;
    // The closed form 1 / (2ζ√(1 − ζ²)) gives 5.0252. The tolerance covers the three decimals
    // shown and a sampled peak slightly below the true one.
    EXPECT_NEAR(number_in(readout().value(1)), 1.0 / (2.0 * zeta * std::sqrt(1.0 - zeta * zeta)), 2e-3);
    // With r² = 1 − 2ζ² at the peak, atan2(2ζr, 1 − r²) becomes atan2(2ζr, 2ζ²), and dividing both
    // by 2ζ leaves atan2(r, ζ), about 84.23°.
    const double expected_phase = -std::atan2(std::sqrt(1.0 - 2.0 * zeta * zeta), zeta) * 180.0 / M_PI;
    // Near r = 1 the phase turns by about 0.35° per sample; the sampled peak may be one off.
    EXPECT_NEAR(number_in(readout().value(2)), expected_phase, 0.5);
    // Checks the typographic minus in the text itself, which number_in would otherwise hide.
    EXPECT_TRUE(readout().value(2).startsWith(QStringLiteral("phase = \u221284.")));
}

// A student watches y(t = 2 s) while dragging ζ: t stays, y follows.
TEST_F(CursorWindow, SlidersKeepTheCursorsXAndTheReadoutFollowsTheCurve)
{
    choose_mode(second_order);
    canvas->show_cursor_at(2.0);
    const QStringList before = readout();
    ASSERT_EQ(before.value(0), QStringLiteral("t = 2.000 s"));
    app->set_slider_value("zeta", 0.9);
    EXPECT_EQ(readout().value(0), before.value(0));
    EXPECT_NE(readout().value(1), before.value(1));
    // The curve's value is rounded to the four decimals of the readout, so the two can be compared
    // exactly.
    EXPECT_EQ(number_in(readout().value(1)), std::round(app->last_curve().y[sample()] * 1e4) / 1e4);

    // An x limit below the cursor puts it on the last sample; it comes back with the limit.
    canvas->show_cursor_at(8.0);
    // With the axis ending at 3 s, the requested 8 s has no sample and the last one stands in.
    app->set_slider_value("t_max", 3.0);
    EXPECT_EQ(sample(), last_sample());
    EXPECT_EQ(readout().value(0), QStringLiteral("t = 3.000 s"));
    app->set_slider_value("t_max", 10.0);
    // Holds only if the cursor remembers the x asked for; had it kept the clamped one, it would
    // still read 3 s.
    EXPECT_EQ(readout().value(0), QStringLiteral("t = 8.000 s"));
}

// Each pin adds its value at the cursor's x, with its colour, in pin order.
TEST_F(CursorWindow, PinnedCurvesAddTheirValuesAtTheSameX)
{
    choose_mode(second_order);
    app->pin_current_curve();
    // Changed after pinning, so that the live curve and the pin have different values to tell
    // apart.
    app->set_slider_value("zeta", 0.9);
    canvas->show_cursor_at(2.5);
    const QStringList lines = readout();
    ASSERT_EQ(lines.size(), 4);
    // A reference into the application's list, not to be used after clear_pins below.
    const Pin& pin = app->pinned_curves().front();
    // The live curve's index is valid for the pin because the time limit has not changed since
    // pinning, so both share the same x samples.
    EXPECT_EQ(lines[3].toStdString(), (pin.label + QStringLiteral(": y = ") +
                                       fixed(pin.y[sample()], 4)).toStdString());
    EXPECT_NE(number_in(lines[3]), number_in(lines[1]));
    app->clear_pins();
    EXPECT_EQ(readout().size(), 3);
}

TEST_F(CursorWindow, ModeChangeHidesTheCursor)
{
    canvas->show_cursor_at(2.0);
    ASSERT_TRUE(show_cursor_action()->isChecked());
    choose_mode(resonance);
    // The menu's check mark and the accessible text must go with the cursor, or they would
    // describe one that is gone.
    EXPECT_FALSE(canvas->cursor_shown());
    EXPECT_FALSE(show_cursor_action()->isChecked());
    EXPECT_TRUE(canvas->accessibleDescription().isEmpty());
}

// The parameter is the name of the mode.
class CursorLeavesThePlot : public CursorWindow, public ::testing::WithParamInterface<QString> {};

// The cursor is no scene element: the scene, the text and the redraw count never see it.
TEST_P(CursorLeavesThePlot, SceneInformationAndRedrawCountAreThoseWithoutACursor)
{
    choose_mode(GetParam());
    const PlotScene scene = app->last_scene();
    const QString info = app->info_text();
    // These three are taken before the cursor first appears and serve as the reference for
    // everything it does.
    const int redraws = app->redraw_count();
    canvas->setFocus();
    press(Qt::Key_Right);
    press(Qt::Key_End);
    QTest::mouseMove(canvas, pointer_at(0.5));
    ASSERT_TRUE(canvas->cursor_shown());
    EXPECT_EQ(app->redraw_count(), redraws);
    EXPECT_EQ(app->last_scene(), scene);
    EXPECT_EQ(app->info_text(), info);

    // The second half redraws while the cursor is visible, to show that it does not leak into a
    // scene built in its presence.
    app->set_slider_value("K", 2.0);
    const PlotScene with_cursor = app->last_scene();
    const QString info_with_cursor = app->info_text();
    canvas->hide_cursor();
    // A detour through another value, so that returning to 2.0 is a real change with the cursor
    // hidden.
    app->set_slider_value("K", 1.5);
    app->set_slider_value("K", 2.0);
    EXPECT_EQ(app->last_scene(), with_cursor);
    EXPECT_EQ(app->info_text(), info_with_cursor);
}

// gtest names may not contain spaces, so the first word of the mode's name is used; those first
// words must differ between the modes.
INSTANTIATE_TEST_SUITE_P(EveryMode, CursorLeavesThePlot,
                         ::testing::Values(zero_order, first_order, second_order, resonance),
                         [](const auto& info) { return info.param.section(' ', 0, 0).toStdString(); });

TEST_F(CursorWindow, MovingTheCursorReplotsOnlyItsLayer)
{
    canvas->setFocus();
    press(Qt::Key_Right);  // showing sets up the paint buffers: one full replot
    // Created after the cursor is shown, so that the first full replot is not counted. QCustomPlot
    // emits this signal for full replots, not when a single layer is redrawn.
    QSignalSpy full_replots(canvas, &QCustomPlot::beforeReplot);
    for (int i = 0; i < 5; ++i) press(Qt::Key_Right);
    QTest::mouseMove(canvas, pointer_at(1.0));
    EXPECT_EQ(full_replots.count(), 0);
    // A buffered layer has a paint buffer of its own and can be redrawn without the rest. Hiding
    // the cursor returns the layer to logical mode, where it shares a buffer with its neighbours.
    EXPECT_EQ(canvas->layer(QStringLiteral("cursor"))->mode(), QCPLayer::lmBuffered);
    press(Qt::Key_Escape);
    EXPECT_EQ(canvas->layer(QStringLiteral("cursor"))->mode(), QCPLayer::lmLogical);
}

// Moves clear only where the cursor was and repaint only where it was and is: after many
// moves the window shows exactly what a cursor shown afresh at that place shows.
TEST_F(CursorWindow, MovesLeaveNoTraceOnTheCanvasOrTheScreen)
{
    // Pending paint events are processed first, so that the grab shows the finished state.
    // Converting to RGB32 gives both grabs one format without alpha, and their comparison then
    // rests on colour alone.
    const auto screen = [&] {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(root.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    canvas->setFocus();
    press(Qt::Key_Home);
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Right, Qt::ShiftModifier);
        // Lets each move be painted by itself; otherwise Qt could merge the updates into one and
        // hide a trace left by a single step.
        QCoreApplication::processEvents();
    }
    // A small step back, whose old and new areas lie close together, after twelve large ones.
    press(Qt::Key_Left);
    const QImage moved = grab_canvas(*canvas);
    const QImage moved_screen = screen();
    const Eigen::Index at = sample();
    // Hidden and shown again at the same sample, to get a cursor with no moves behind it for
    // comparison.
    press(Qt::Key_Escape);
    canvas->show_cursor_at(app->last_curve().x[at]);
    EXPECT_TRUE(grab_canvas(*canvas) == moved);
    // Two null images compare equal, so a failed grab would pass the last check unnoticed.
    ASSERT_FALSE(moved_screen.isNull());
    // Repaints the whole window, which wipes any leftovers; the earlier grab must already look
    // like this.
    root.repaint();
    EXPECT_TRUE(screen() == moved_screen);
}

// Drawn above everything: its line crosses the legend, and its box shows beside the ring.
TEST_F(CursorWindow, LineRingAndBoxAreDrawnAboveTheLegendAndInsideTheCanvas)
{
    const QRect legend = canvas->legend->outerRect();
    // The x under the legend's centre, so that the cursor's line has to cross it.
    const double x = canvas->xAxis->pixelToCoord(legend.center().x());
    const QImage without = grab_canvas(*canvas);
    canvas->show_cursor_at(x);
    const CursorGeometry geometry = canvas->data_cursor().geometry();
    const QImage with = grab_canvas(*canvas);
    // Uses the line's drawn x rather than the legend's centre, as snapping to a sample can shift
    // it slightly.
    const QPointF on_legend(geometry.line.x1(), legend.center().y());
    // The translucent dark line over the legend's white: a mid grey.
    const QColor line_on_white(0x75, 0x75, 0x75);
    // Shows that the grey is not there before the cursor; only then does finding it afterwards
    // prove that the line is on top.
    EXPECT_FALSE(colour_near(without, on_legend, line_on_white, 0, 30));
    EXPECT_TRUE(colour_near(with, on_legend, line_on_white, 0, 30));
    EXPECT_TRUE(geometry.ring_shown);
    EXPECT_TRUE(QRectF(canvas->rect()).contains(geometry.readout));
    EXPECT_TRUE(colour_near(with, geometry.readout.center(), Qt::black, 8, 60));  // text
}

// The readout is set in the plot's font, which the zoom scales.
TEST_F(CursorWindow, ReadoutGrowsWithTheZoom)
{
    canvas->show_cursor_at(2.0);
    // Kept as a value before the zoom changes, since the geometry is asked for anew afterwards.
    const QSizeF at_100 = canvas->data_cursor().geometry().readout.size();
    app->view_actions()->set_zoom(ViewActions::presentation_zoom);
    const QSizeF at_175 = canvas->data_cursor().geometry().readout.size();
    // Both dimensions must grow by more than half, so a box that became taller without giving its
    // text more width would fail.
    EXPECT_GT(at_175.height(), 1.5 * at_100.height());
    EXPECT_GT(at_175.width(), 1.5 * at_100.width());
    EXPECT_TRUE(canvas->cursor_shown());
}

class CursorBoxPlacement : public CursorWindow, public ::testing::WithParamInterface<QString> {};

// At both ends of every mode's curve the box stays inside the canvas and off the ring.
TEST_P(CursorBoxPlacement, BoxStaysInsideTheCanvasAndOffTheRingAtBothEnds)
{
    choose_mode(GetParam());
    canvas->setFocus();
    // The ends are where the preferred side is most likely to run out of room.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        press(key);
        const CursorGeometry geometry = canvas->data_cursor().geometry();
        // The smallest square around the ring, twice its radius on each side.
        const QRectF ring(geometry.ring_centre - QPointF(geometry.ring_radius, geometry.ring_radius),
                          QSizeF(2 * geometry.ring_radius, 2 * geometry.ring_radius));
        EXPECT_TRUE(QRectF(canvas->rect()).contains(geometry.readout)) << key;
        EXPECT_FALSE(geometry.readout.intersects(ring)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, CursorBoxPlacement,
                         ::testing::Values(zero_order, first_order, second_order, resonance),
                         [](const auto& info) { return info.param.section(' ', 0, 0).toStdString(); });

TEST_F(CursorWindow, FocusFrameShowsOnlyWhileThePlotHasTheFocus)
{
    const QColor highlight = canvas->palette().color(QPalette::Highlight);
    // Focus is put elsewhere first, so that the frame's absence is tested and not assumed from the
    // starting state.
    app->mode_selector()->setFocus();
    // Pixel (1, 1) lies in the canvas corner, where the focus frame runs and the plot box does not
    // reach.
    EXPECT_FALSE(colour_near(grab_canvas(*canvas), QPointF(1, 1), highlight, 0, 10));
    canvas->setFocus();
    EXPECT_TRUE(colour_near(grab_canvas(*canvas), QPointF(1, 1), highlight, 0, 10));
}

TEST_F(CursorWindow, ShowCursorActionFocusesThePlotAndFollowsTheCursor)
{
    QAction* action = show_cursor_action();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(app->curves_menu()->actions().constLast(), action);
    // Takes the focus away from the plot, so that the shortcut itself has to bring it back.
    app->mode_selector()->setFocus();

    // Sent to the window, not the canvas: the shortcut must work from anywhere in it.
    QTest::keyClick(&root, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_TRUE(canvas->keyboard_cursor_shown());
    EXPECT_NEAR(app->last_curve().x[sample()], 5.0, 1e-3);
    EXPECT_TRUE(action->isChecked());
    press(Qt::Key_Escape);
    // The check mark follows the cursor even when it is hidden by other means than the action.
    EXPECT_FALSE(action->isChecked());
    // Starting unchecked, the first trigger shows the cursor and the second hides it.
    action->trigger();
    EXPECT_TRUE(canvas->cursor_shown());
    action->trigger();
    EXPECT_FALSE(canvas->cursor_shown());
}

// ---- Screen readers ----

// The description is what a reader reads; each change of it is sent to the reader by Qt
// (QWidget::setAccessibleDescription), which the offscreen platform does not let a test see.
TEST_F(CursorWindow, AccessibleDescriptionIsTheReadoutAndFollowsEveryChange)
{
    // Owned by Qt's accessibility cache, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Plot"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QString());
    QSignalSpy changes(canvas, &PlotCanvas::cursor_readout_changed);
    QStringList seen;
    // Performs one change and records what a reader would then find, so `seen` ends up with one
    // entry per step, in order.
    const auto step = [&](const std::function<void()>& act) {
        act();
        seen << accessible->text(QAccessible::Description);
        EXPECT_EQ(seen.constLast(), readout().join('\n'));
    };
    step([&] { canvas->show_cursor_at(2.0); });
    step([&] {
        canvas->setFocus();
        press(Qt::Key_Right);
    });
    step([&] { app->set_slider_value("tau", 2.0); });  // same t, new value
    // Deliberately outside `step`: a signal sent here would add an entry to `announced` that
    // `seen` lacks.
    app->set_slider_value("y_max", 5.0);                 // nothing read changes: no announcement
    step([&] { press(Qt::Key_Escape); });
    EXPECT_EQ(seen.constLast(), QString());
    QStringList announced;
    for (const QList<QVariant>& change : changes) {
        announced << change.at(0).toString();
    }
    // Equal lists mean exactly one signal per step, in order, each carrying the text that the
    // description then holds.
    EXPECT_EQ(announced, seen);
    // Three different readouts and the empty text after Escape; a step that changed nothing would
    // lower the count.
    EXPECT_EQ(QSet<QString>(seen.cbegin(), seen.cend()).size(), 4);
}

}  // namespace
}  // namespace quorvane::testing
