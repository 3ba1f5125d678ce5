// SPDX-License-Identifier: GPL-3.0-or-later
// The window under classroom conditions: zoomed, small, projected. Nothing is clipped, the
// added labels keep apart, presentation mode comes back to where it was, the keyboard
// cursor stays put, and absent values say why.
#include "app_fixture.h"
#include "io/metrics_json.h"
#include "lesson/characteristics.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"
#include "plot/box_margins.h"
#include "plot/label_placer.h"
#include "plot/plot_canvas.h"
#include "window/cell_table_label.h"
#include "window/double_slider.h"
#include "window/panel_splitter.h"
#include "window/screen_fit.h"
#include "window/view_actions.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace quorvane::testing {
namespace {

// Writes a rectangle as its corner and size, for the failure messages below.
QString show(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Three pins and the characteristics, as a teacher comparing curves would have them.
void compare_three_curves(UniversalSystemApp& app)
{
    // The current mode has to be in the catalogue, since the result of find_mode is dereferenced
    // at once.
    const QString mode = app.current_mode();
    const std::vector<SliderDefinition>& parameters = find_mode(mode)->parameters;
    // All the mode's sliders move together to 20, 50 and 80 % of their ranges, with a pin taken at
    // each stop: a slider from 0 to 10 would stand at 2, 5 and 8.
    for (double share : {0.2, 0.5, 0.8}) {
        for (const SliderDefinition& slider : parameters) {
            app.set_slider_value(slider.key, slider.minimum + share * (slider.maximum - slider.minimum));
        }
        app.pin_current_curve();
    }
    // The live curve goes back to the mode's initial values, so that it does not stay on those of
    // the last pin.
    for (const SliderDefinition& slider : parameters) {
        app.set_slider_value(slider.key, slider.initial);
    }
    app.set_characteristics_shown(true);
}

// ---- Nothing clipped, no two added labels on top of each other ----

struct Layout {
    double zoom;
    QSize window;
};

class ClippingFree : public AppFixture, public ::testing::WithParamInterface<Layout> {};

// One window passes through every mode in the catalogue at a fixed size and zoom. In each mode it
// is filled with pins and characteristics, redrawn, and then asked where its texts were really
// drawn.
TEST_P(ClippingFree, EveryTextInsideTheCanvasAndAddedLabelsApart)
{
    root.resize(GetParam().window);
    root.show();
    app->view_actions()->set_zoom(GetParam().zoom);
    PlotCanvas& canvas = *app->plot_canvas();
    for (const Mode& mode : mode_catalogue()) {
        SCOPED_TRACE(mode.name.toStdString());
        choose_mode(mode.name);
        compare_three_curves(*app);
        // Pending layout and resize events have to run first, so that the replot below draws at
        // the canvas's final size. The immediate refresh then paints before the call returns, and
        // the placements read afterwards belong to this mode.
        QApplication::processEvents();
        canvas.replot(QCustomPlot::rpImmediateRefresh);

        const QRectF area(canvas.rect());
        // Ticks, tick labels and axis captions fit the margins; the title the top one.
        const QMargins room = frame_room(canvas.xAxis, canvas.yAxis, 0, 0);
        const QMargins margins = canvas.axisRect()->margins();
        EXPECT_GE(margins.left(), room.left());
        EXPECT_GE(margins.bottom(), room.bottom());
        EXPECT_GE(margins.right(), room.right());
        std::vector<LabelPlacer::Drawn> added;
        // With no drawn texts the loop below would pass without checking anything, so an empty
        // list fails here.
        ASSERT_FALSE(canvas.text_placement().drawn().empty());
        for (const LabelPlacer::Drawn& text : canvas.text_placement().drawn()) {
            // The bounds are those of the whole canvas, not of the axis rectangle, because tick
            // labels and captions belong in the margins.
            EXPECT_TRUE(area.contains(text.extent))
                << text.text.toStdString() << " at " << show(text.extent).toStdString() << " outside "
                << show(area).toStdString();
            // Each added label is compared with the added ones before it, so three labels make 0 +
            // 1 + 2 = 3 comparisons and no pair is tested twice. Overlaps with texts that are not
            // marked as added are not looked at.
            if (text.added) {
                for (const LabelPlacer::Drawn& other : added) {
                    EXPECT_FALSE(text.extent.intersects(other.extent))
                        << text.text.toStdString() << " on " << other.text.toStdString();
                }
                // Stored only after the comparisons, or the label would be found to intersect
                // itself.
                added.push_back(text);
            }
        }
    }
}

// Four zooms at each of three window sizes. The hardest layout is 2.5 in 640 by 480, where the
// largest text has the least room.
INSTANTIATE_TEST_SUITE_P(ZoomAndWindow, ClippingFree,
                         ::testing::Values(Layout{0.75, {640, 480}}, Layout{1.0, {640, 480}},
                                           Layout{1.75, {640, 480}}, Layout{2.5, {640, 480}},
                                           Layout{0.75, {1024, 768}}, Layout{1.0, {1024, 768}},
                                           Layout{1.75, {1024, 768}}, Layout{2.5, {1024, 768}},
                                           Layout{0.75, {1100, 800}}, Layout{1.0, {1100, 800}},
                                           Layout{1.75, {1100, 800}}, Layout{2.5, {1100, 800}}),
                         [](const auto& info) {
                             // Test names may not hold a dot, so 1.75 becomes
                             // "175_percent_640x480". The cast truncates; these zooms are exact in
                             // binary, while a value such as 0.29 would come out as 28.
                             return std::to_string(int(info.param.zoom * 100)) + "_percent_" +
                                    std::to_string(info.param.window.width()) + "x" +
                                    std::to_string(info.param.window.height());
                         });

using Classroom = AppFixture;

// With no zoom, pins or characteristics, the margins have to equal the fixed fractions exactly in
// every mode: a text that pushed one of them outwards would fail this test.
TEST_F(Classroom, DefaultWindowKeepsThePlotBoxAtItsFractions)
{
    // The canvas gets its real size only once the window is shown and its events have run; the
    // fractions below are taken from that size.
    root.show();
    QApplication::processEvents();
    PlotCanvas& canvas = *app->plot_canvas();
    for (const Mode& mode : mode_catalogue()) {
        choose_mode(mode.name);
        const QSize size = canvas.size();
        // QMargins takes left, top, right, bottom. A canvas of 800 by 600 would need 100, 72, 80
        // and 66.
        EXPECT_EQ(canvas.axisRect()->margins(),
                  QMargins(qRound(0.125 * size.width()), qRound(0.12 * size.height()), qRound(0.1 * size.width()),
                           qRound(0.11 * size.height())))
            << mode.name.toStdString();
        EXPECT_EQ(canvas.drawn_text_zoom(), 1.0);
    }
}

// ---- Small screens and presentation mode ----

TEST_F(Classroom, MinimumSizeStaysWithinSixForty)
{
    root.show();
    for (const Mode& mode : mode_catalogue()) {
        choose_mode(mode.name);
        compare_three_curves(*app);
        // The hint is checked with three pins and the characteristics block in place, at normal
        // text and at 2.5. The limit equals the smallest window that ClippingFree uses.
        for (double zoom : {1.0, 2.5}) {
            app->view_actions()->set_zoom(zoom);
            // The minimum size is read only after the events have run, so that the layout has
            // taken in the new zoom.
            QApplication::processEvents();
            const QSize minimum = root.minimumSizeHint();
            EXPECT_LE(minimum.width(), 640) << mode.name.toStdString() << " at " << zoom;
            EXPECT_LE(minimum.height(), 480) << mode.name.toStdString() << " at " << zoom;
        }
    }
}

TEST_F(Classroom, ZoomWithCharacteristicsLeavesTheWindowAlone)
{
    root.show();
    choose_mode(second_order);
    app->set_characteristics_shown(true);
    QApplication::processEvents();
    // Taken after the block is shown and laid out, so that only the zoom changes can move or
    // resize the window from here on.
    const QRect before = root.geometry();
    // The zoom goes up twice and then down to 1.0, so the window may neither grow with the text
    // nor shrink after it.
    for (double zoom : {1.75, 2.5, 1.0}) {
        app->view_actions()->set_zoom(zoom);
        QApplication::processEvents();
        EXPECT_EQ(root.geometry(), before) << zoom;
    }
}

// The state the window is in before presentation mode starts. The number of pins also sets how
// many curves are drawn by moving zeta.
struct Situation {
    const char* name;
    bool characteristics;
    double zoom;
    int pins;
};

class PresentationRoundTrip : public AppFixture, public ::testing::WithParamInterface<Situation> {};

// Records geometry, zoom and split, enters presentation mode, checks that it took effect, leaves
// it and compares. The checks in the middle matter: a mode that changed nothing would pass the
// round trip as well.
TEST_P(PresentationRoundTrip, LeavingGivesBackGeometryZoomAndSplit)
{
    root.setGeometry(40, 50, 1000, 700);
    root.show();
    choose_mode(second_order);
    for (int i = 0; i < GetParam().pins; ++i) {
        // Three pins get zeta 0.2, 0.5 and 0.8.
        app->set_slider_value("zeta", 0.2 + 0.3 * i);
        app->pin_current_curve();
    }
    app->set_characteristics_shown(GetParam().characteristics);
    app->view_actions()->set_zoom(GetParam().zoom);
    // Zoom and characteristics can change the layout, so geometry and split are recorded only
    // after those changes have settled.
    QApplication::processEvents();
    const QRect geometry = root.geometry();
    const QList<int> split = app->panel_splitter()->sizes();

    ViewActions& view = *app->view_actions();
    view.set_presentation(true);
    QApplication::processEvents();
    const QList<int> presenting = app->panel_splitter()->sizes();
    // Asserted because the next line indexes both parts of the splitter.
    ASSERT_EQ(presenting.size(), 2);
    // The first part may take 30 % of the width, with one pixel for rounding: of 1000 pixels, at
    // most 301.
    EXPECT_LE(presenting[0], 0.3 * (presenting[0] + presenting[1]) + 1);
    EXPECT_EQ(app->plot_canvas()->focus_frame_width(), PlotCanvas::wide_focus_frame);

    view.set_presentation(false);
    QApplication::processEvents();
    EXPECT_EQ(root.geometry(), geometry);
    EXPECT_EQ(view.zoom(), GetParam().zoom);
    EXPECT_EQ(app->panel_splitter()->sizes(), split);
    EXPECT_EQ(app->plot_canvas()->focus_frame_width(), PlotCanvas::focus_frame);
}

INSTANTIATE_TEST_SUITE_P(States, PresentationRoundTrip,
                         ::testing::Values(Situation{"plain", false, 1.0, 0},
                                           Situation{"characteristics", true, 1.0, 0},
                                           Situation{"zoomed", false, 2.0, 0},
                                           Situation{"everything", true, 2.5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected sizes keep 16 pixels of width and 48 of height free on the screen, and never exceed
// the preferred size. At 1366 by 728 the width stays 1100 and the height becomes 728 - 48 = 680;
// at 1024 by 740 both shrink, to 1008 and 692.
TEST(FirstWindow, FitsTheScreenAndIsFullSizeWhereThereIsRoom)
{
    const QSize preferred(1100, 800);
    EXPECT_EQ(first_window_size(QRect(0, 0, 1920, 1040), preferred), preferred);
    EXPECT_EQ(first_window_size(QRect(0, 0, 1366, 728), preferred), QSize(1100, 680));
    EXPECT_EQ(first_window_size(QRect(0, 0, 1024, 740), preferred), QSize(1008, 692));
    EXPECT_EQ(first_window_size(QRect(), preferred), preferred);  // no screen known
}

// ---- The keyboard cursor stays ----

TEST_F(Classroom, KeyboardCursorStaysWhileASliderIsUsedAndEscapeThereHidesIt)
{
    root.show();
    PlotCanvas* canvas = app->plot_canvas();
    choose_mode(second_order);
    // Key presses and focus depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    // The focus starts outside the canvas, so the shortcut has to work from another widget.
    app->mode_selector()->setFocus();
    QTest::keyClick(&root, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(canvas->keyboard_cursor_shown());
    DoubleSlider* zeta = app->slider_registry().at("zeta");
    QTest::mouseClick(zeta, Qt::LeftButton);
    // The focus is set explicitly after the click and asserted, because the Escape below goes to
    // whichever widget holds it. It has to be the slider for the test to show that Escape works
    // from there.
    zeta->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), zeta);
    app->set_slider_value("zeta", 0.2);
    EXPECT_TRUE(canvas->keyboard_cursor_shown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Asks for a cursor of either kind: hiding the keyboard cursor must not leave a hover cursor
    // behind.
    EXPECT_FALSE(canvas->cursor_shown());
}

// The first Ctrl+K keeps the sample under the mouse, changes the kind of cursor and moves the
// focus to the canvas. The second one hides the cursor.
TEST_F(Classroom, CtrlKTurnsTheHoverCursorIntoAKeyboardCursorWhereItIs)
{
    root.show();
    QApplication::processEvents();
    PlotCanvas* canvas = app->plot_canvas();
    const QPoint inside = canvas->axisRect()->rect().center() + QPoint(40, 0);
    QTest::mouseMove(canvas, inside);
    // sendEvent delivers this move to the canvas before it returns, so the hover cursor can be
    // asserted on the next line without waiting for the event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside), canvas->mapToGlobal(QPointF(inside)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    ASSERT_TRUE(canvas->cursor_shown());
    ASSERT_FALSE(canvas->keyboard_cursor_shown());
    // The sample is optional and is dereferenced here, which the assertion of a shown cursor just
    // above allows for.
    const Eigen::Index at = *canvas->data_cursor().current_sample();

    QTest::keyClick(&root, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(canvas->keyboard_cursor_shown());
    EXPECT_EQ(*canvas->data_cursor().current_sample(), at);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    QTest::keyClick(&root, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(canvas->cursor_shown());
}

// ---- Words that say what is true ----

struct Absent {
    const char* name;
    QString mode;
    // Slider values to set after the mode is chosen; an empty list leaves the mode as it is.
    SliderValues changes;
    // The same key names the row and the entry in the metrics, in both the values and the notes.
    const char* key;
    const char* text;
};

class AbsentValues : public AppFixture, public ::testing::WithParamInterface<Absent> {};

// The reason for an absent value has to read the same in the panel's row and in the metrics'
// notes.
TEST_P(AbsentValues, SayWhyInTheBlockAndInTheMetrics)
{
    choose_mode(GetParam().mode);
    for (const auto& [key, value] : GetParam().changes) {
        app->set_slider_value(key, value);
    }
    const std::vector<CharacteristicRow> rows =
        mode_characteristics(app->current_mode(), app->slider_values(), app->last_curve());
    // GetParam() is static, so the lambda can call it without capturing anything.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const CharacteristicRow& r) {
        return r.key == QLatin1String(GetParam().key);
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(formatted_value(*row), QString::fromUtf8(GetParam().text));

    const QJsonObject metrics =
        QJsonDocument::fromJson(
            metrics_json(app->current_mode(), app->slider_values(), app->last_curve()).toUtf8())
            .object();
    // isNull() holds only for a JSON null. A key left out altogether gives an undefined value and
    // fails, so the metrics have to name the value and say that it is absent.
    EXPECT_TRUE(metrics.value(QLatin1String(GetParam().key)).isNull());
    const QString note = metrics.value(u"notes").toObject().value(QLatin1String(GetParam().key)).toString();
    EXPECT_EQ(note, QString::fromUtf8(GetParam().text));
}

// Some numbers behind the cases: with wn 0.5 and zeta 0.1 the first peak comes at pi / (0.5 √0.99)
// ≈ 6.3 s, far past t_max = 1. In resonance at zeta 0.5 the peak is 1.155 and its half-power level
// 0.816; the curve starts at 1, already above that level, so it has no lower crossing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbsentValues,
    ::testing::Values(Absent{"first_order_peak", first_order, {}, "peak_time", "none (no overshoot)"},
                      Absent{"overdamped_peak", second_order, {{"zeta", 1.5}}, "peak_time", "none (no overshoot)"},
                      Absent{"critical_peak", second_order, {{"zeta", 1.0}}, "peak_time", "none (no overshoot)"},
                      Absent{"undamped_settling", second_order, {{"zeta", 0.0}}, "settling_time",
                             "none (undamped: never settles)"},
                      Absent{"undamped_steady_state", second_order, {{"zeta", 0.0}}, "steady_state",
                             "none (undamped: never settles)"},
                      Absent{"peak_past_the_range", second_order, {{"wn", 0.5}, {"zeta", 0.1}, {"t_max", 1.0}},
                             "peak_time", "not reached within the x range"},
                      Absent{"no_resonance_peak", resonance, {{"zeta", 0.8}}, "peak_ratio",
                             "none (no resonance peak for ζ ≥ 0.707)"},
                      Absent{"no_resonance_band", resonance, {{"zeta", 0.8}}, "bandwidth",
                             "none (no resonance peak for ζ ≥ 0.707)"},
                      Absent{"no_lower_half_power_point", resonance, {{"zeta", 0.5}}, "bandwidth",
                             "none (no lower half-power point for ζ ≥ 0.383)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reverse side of the undamped_steady_state case above: where the row gives a reason instead
// of a value, the plot must not carry a label for it either.
TEST_F(Classroom, UndampedStepHasNoSteadyStateMark)
{
    choose_mode(second_order);
    app->set_slider_value("zeta", 0.0);
    PlotOverlay overlay;
    (void)characteristics_with_marks(app->current_mode(), app->slider_values(), app->last_curve(), &overlay);
    for (const Text& text : overlay.texts) {
        EXPECT_FALSE(text.text.startsWith(QStringLiteral("y∞"))) << text.text.toStdString();
    }
}

// The first pin, at zeta 1.5, has no overshoot, while the second pin and the live curve have one.
// The curve without a peak still has to carry the key, with a null and a note, so that the curves
// can be compared key by key.
TEST_F(Classroom, MetricsAndTableGiveEveryPinTheLiveCurvesKeys)
{
    choose_mode(second_order);
    app->set_slider_value("zeta", 1.5);
    app->pin_current_curve();
    app->set_slider_value("zeta", 0.3);
    app->pin_current_curve();
    app->set_slider_value("zeta", 0.7);
    const QJsonObject metrics = QJsonDocument::fromJson(
                                    metrics_json(app->current_mode(), app->slider_values(), app->last_curve(),
                                                 app->pinned_curves())
                                        .toUtf8())
                                    .object();
    // Pins come in the order they were taken: index 0 has zeta 1.5, index 1 has 0.3.
    const QJsonArray pins = metrics.value(u"pins").toArray();
    ASSERT_EQ(pins.size(), 2);
    const QJsonObject overdamped = pins[0].toObject();
    EXPECT_EQ(overdamped.value(u"values").toObject().value(u"zeta").toDouble(), 1.5);
    EXPECT_TRUE(overdamped.value(u"peak_time").isNull());
    EXPECT_EQ(overdamped.value(u"notes").toObject().value(u"peak_time").toString(),
              QStringLiteral("none (no overshoot)"));
    // The closed formula for the overshoot gives about 37.2 % at zeta 0.3; the tolerance is a
    // tenth of a percentage point.
    EXPECT_NEAR(pins[1].toObject().value(u"overshoot_percent").toDouble(),
                100.0 * std::exp(-M_PI * 0.3 / std::sqrt(1 - 0.09)), 0.1);
    // Only the presence of the keys is asked for, since a null value counts as well.
    for (const char* key : {"rise_time", "peak_time", "overshoot_percent", "settling_time", "settling_time_5",
                            "steady_state"}) {
        EXPECT_TRUE(pins[1].toObject().contains(QLatin1String(key))) << key;
    }

    app->set_characteristics_shown(true);
    const QString table = app->characteristics_label()->accessibleDescription();
    const QStringList lines = table.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Live")) && lines[1].contains(QStringLiteral("Pin 1")) &&
                lines[1].contains(QStringLiteral("Pin 2")))
        << lines[1].toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("none (no overshoot)")));
    const auto* shown = dynamic_cast<const CellTableLabel*>(app->characteristics_label());
    ASSERT_NE(shown, nullptr);
    // The colour of the second pin, at zeta 0.3. One cell in that colour is enough, whichever
    // table it ended up in.
    const QColor pin_colour = app->pinned_curves()[1].colour;
    bool in_pin_colour = false;
    for (const TableRows& rows : shown->shown_tables()) {
        for (const std::vector<TableCell>& row : rows) {
            for (const TableCell& cell : row) {
                in_pin_colour = in_pin_colour || cell.colour == pin_colour;
            }
        }
    }
    EXPECT_TRUE(in_pin_colour);
}

// ---- Placing labels ----

TEST(FreeShift, TriesNearPlacesFirstAndStaysInside)
{
    const QRectF bounds(0, 0, 200, 100);
    const QRectF label(50, 40, 40, 10);
    EXPECT_EQ(free_shift(label, bounds, {}), QPointF(0, 0));
    // The obstacle spans 45 to 95 across and 38 to 52 down, so it covers the label. A move of 12
    // up or down clears it, while one sideways would take 45.
    const std::optional<QPointF> up = free_shift(label, bounds, {QRectF(45, 38, 50, 14)});
    ASSERT_TRUE(up.has_value());
    EXPECT_FALSE(label.translated(*up).intersects(QRectF(45, 38, 50, 14)));
    EXPECT_LE(std::abs(up->x()), 0.0);  // a move up or down before one sideways
    // At the edge: moved back inside.
    const std::optional<QPointF> inside = free_shift(QRectF(185, 40, 40, 10), bounds, {});
    ASSERT_TRUE(inside.has_value());
    // The label ends at x = 225, 25 past the right edge, so the shift has to be at least 25 to the
    // left.
    EXPECT_TRUE(bounds.contains(QRectF(185, 40, 40, 10).translated(*inside)));
    // No room anywhere near: left out.
    EXPECT_FALSE(free_shift(label, bounds, {bounds}).has_value());
}

// Computes each pin colour's contrast ratio against white from its relative luminance, so a colour
// added to the palette is checked too.
TEST(PinPalette, EveryColourStandsOutOnWhite)
{
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB transfer curve, because the weights below apply to linear light and not
        // to the stored channel values.
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    for (const QColor& colour : pin_palette) {
        // White has luminance 1, hence 1.05 on top. A ratio of 2.8 allows a luminance of at most
        // 1.05 / 2.8 - 0.05 = 0.325; a lighter colour fails.
        EXPECT_GE(1.05 / (luminance(colour) + 0.05), 2.8) << colour.name().toStdString();
    }
}

}  // namespace
}  // namespace quorvane::testing
