// SPDX-License-Identifier: GPL-3.0-or-later
// Every feature on at once on a projector's screen, zoomed or presenting: no text sits on
// another or leaves the canvas, the legend keeps off the tick labels where the right margin
// holds it, only the texts that meet another are drawn smaller, and the pole map's «unstable»
// is not crossed out by the ωn circle or the grid. At 100 %, texts anchored so close that they
// would meet (a plot narrowed by the map, a long time axis) move apart.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/plot_canvas.h"
#include "window/pole_map_dock.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct View {
    const char* name;
    QString mode;
    SliderValues values;
    std::vector<double> pinned_zetas;
    double zoom = 1.0;
    QSize window{1024, 768};
    bool presentation = false;
    bool pole_map = false;
    bool phase = false;
};

void PrintTo(const View& v, std::ostream* out)
{
    *out << v.name;
}

const std::vector<double> three_pins{0.1, 0.7, 1.6};

const std::vector<View> views{
    {"PinsAt250WithTheMap", second_order, {{"zeta", 0.4}}, three_pins, 2.5, {1024, 768}, false, true},
    {"PinsAt250WithTheMapWide", second_order, {{"zeta", 0.4}}, three_pins, 2.5, {1280, 720}, false, true},
    {"PinsPresentingWithTheMap", second_order, {{"zeta", 0.4}}, three_pins, 1.75, {1024, 768}, true, true},
    {"ResonancePresenting", resonance, {{"zeta", 0.1}}, {}, 1.75, {1280, 720}, true},
    {"ResonancePhasePresenting", resonance, {{"zeta", 0.1}}, {}, 1.75, {1280, 720}, true, false, true},
    {"ResonancePresentingSmall", resonance, {{"zeta", 0.1}}, {}, 1.75, {1024, 768}, true},
    {"ResonancePhasePresentingSmall", resonance, {{"zeta", 0.1}}, {}, 1.75, {1024, 768}, true, false, true},
};

struct AllAtOnce : AppFixture, ::testing::WithParamInterface<View> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const View& v = GetParam();
        root.resize(v.window);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        canvas = app->plot_canvas();
        choose_mode(v.mode);
        pin_zetas(v.pinned_zetas);
        app->set_slider_values(v.values);
        app->set_characteristics_shown(true);
        app->set_phase_shown(v.phase);
        app->set_pole_map_shown(v.pole_map);
        show_as_asked(v.zoom, v.presentation);
    }

    void show_as_asked(double zoom, bool presentation)
    {
        app->view_actions()->set_presentation(presentation);
        app->view_actions()->set_zoom(zoom);
        QCoreApplication::processEvents();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
    }

    [[nodiscard]] const std::vector<LabelPlacer::Drawn>& texts() const { return canvas->text_placement().drawn(); }
};

TEST_P(AllAtOnce, NoTextMeetsAnotherOrLeavesTheCanvas)
{
    const QRectF area(canvas->rect());
    for (std::size_t i = 0; i < texts().size(); ++i) {
        const LabelPlacer::Drawn& text = texts()[i];
        EXPECT_TRUE(area.contains(text.extent)) << text.text.toStdString();
        for (std::size_t j = i + 1; j < texts().size(); ++j) {
            EXPECT_FALSE(text.extent.intersects(texts()[j].extent))
                << text.text.toStdString() << " / " << texts()[j].text.toStdString();
        }
    }
}

// Wider than the box, the legend takes the empty margin on the right before the tick labels.
TEST_P(AllAtOnce, TheLegendKeepsOffTheTickLabels)
{
    ASSERT_TRUE(canvas->legend->visible());
    EXPECT_GE(canvas->legend->outerRect().left(), canvas->axisRect()->rect().left());
    EXPECT_LE(canvas->legend->outerRect().right(), canvas->width());
}

INSTANTIATE_TEST_SUITE_P(Classrooms, AllAtOnce, ::testing::ValuesIn(views),
                         [](const auto& info) { return std::string(info.param.name); });

using MeetingTexts = AllAtOnce;

// The peak label meets the title: those are drawn smaller, the phase's mark, which meets
// nothing, keeps the size the zoom gives it.
TEST_P(MeetingTexts, OnlyTheTextsThatMeetAreDrawnSmaller)
{
    const auto height_of = [this](const QString& part) {
        for (const LabelPlacer::Drawn& text : texts()) {
            if (text.text.contains(part)) {
                return text.extent.height();
            }
        }
        ADD_FAILURE() << "no text " << part.toStdString();
        return 0.0;
    };
    const QString apart = QStringLiteral("at r = 1");
    const double zoom = canvas->drawn_text_zoom();
    ASSERT_GT(zoom, 1.0);
    const double zoomed = height_of(apart);
    show_as_asked(1.0, false);
    EXPECT_GE(zoomed, 0.9 * zoom * height_of(apart)) << apart.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Classrooms, MeetingTexts, ::testing::Values(views[4], views[6]),
                         [](const auto& info) { return std::string(info.param.name); });

struct MapView {
    const char* name;
    SliderValues values;
    double zoom = 1.0;
    QSize window{1024, 768};
    bool presentation = false;
};

void PrintTo(const MapView& v, std::ostream* out)
{
    *out << v.name;
}

class UnstableWord : public AppFixture, public ::testing::WithParamInterface<MapView> {};

// Every pixel of the word's place is the tint, the word's colour or a blend of the two: no
// grey of the circle or the grid runs through it.
TEST_P(UnstableWord, IsNotCrossedOut)
{
    const MapView& v = GetParam();
    root.resize(v.window);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    choose_mode(second_order);
    app->set_slider_values(v.values);
    app->set_pole_map_shown(true);
    app->view_actions()->set_presentation(v.presentation);
    app->view_actions()->set_zoom(v.zoom);
    QCoreApplication::processEvents();
    PoleMapCanvas* map = app->pole_map()->canvas();
    map->replot(QCustomPlot::rpImmediateRefresh);
    QRectF word;
    for (const LabelPlacer::Drawn& text : map->text_placement().drawn()) {
        if (text.text == QStringLiteral("unstable")) {
            word = text.extent;
        }
    }
    ASSERT_FALSE(word.isEmpty());
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = image.devicePixelRatio();
    const QColor tint(0xFF, 0xD6, 0xD6);
    const QColor ink(0xB7, 0x1C, 0x1C);
    int crossed = 0;
    const QRect pixels = QRectF(word.topLeft() * ratio, word.bottomRight() * ratio).toAlignedRect().adjusted(1, 1, -1, -1);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // How far along from the tint to the word's colour, by green; then how far off that blend.
            const double t = std::clamp((tint.green() - c.green()) / double(tint.green() - ink.green()), 0.0, 1.0);
            const double red = tint.red() + t * (ink.red() - tint.red());
            const double blue = tint.blue() + t * (ink.blue() - tint.blue());
            crossed += std::abs(c.red() - red) > 24.0 || std::abs(c.blue() - blue) > 24.0 ? 1 : 0;
        }
    }
    EXPECT_EQ(crossed, 0) << "in " << word.x() << ", " << word.y() << " " << word.width() << "×" << word.height();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, UnstableWord,
    ::testing::Values(MapView{"At100", {{"zeta", 0.4}}}, MapView{"LightDampingAt250", {{"zeta", 0.1}}, 2.5},
                      // Poles at 45°: the circle reaches the corners of the view, through the tint.
                      MapView{"RoundAt100", {{"zeta", 0.707}, {"wn", 2.0}}, 1.0, {1100, 800}},
                      MapView{"RoundAt175Wide", {{"zeta", 0.707}, {"wn", 2.0}}, 1.75, {1280, 720}},
                      MapView{"RoundPresenting", {{"zeta", 0.6}, {"wn", 2.0}}, 1.75, {1280, 720}, true},
                      MapView{"RoundAt250", {{"zeta", 0.8}, {"wn", 2.0}}, 2.5, {1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

using AllAtOnceZoomRoundTrip = AppFixture;

struct Crowded {
    const char* name;
    QString mode;
    SliderValues values;
    QSize window;
    bool pole_map = false;
    bool presentation = false;
};

void PrintTo(const Crowded& v, std::ostream* out)
{
    *out << v.name;
}

// The window at `v`'s size in its mode and values, the map shown as it asks; the plot drawn.
struct PlotShown : AppFixture, ::testing::WithParamInterface<Crowded> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const Crowded& v = GetParam();
        root.resize(v.window);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        choose_mode(v.mode);
        app->set_slider_values(v.values);
        app->set_pole_map_shown(v.pole_map);
        app->view_actions()->set_presentation(v.presentation);
        QCoreApplication::processEvents();
        canvas = app->plot_canvas();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
    }
};

using CrowdedAt100 = PlotShown;

TEST_P(CrowdedAt100, TextsInThePlaneMoveApart)
{
    const std::vector<LabelPlacer::Drawn>& texts = canvas->text_placement().drawn();
    ASSERT_GE(texts.size(), 3u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(texts[i].extent.intersects(texts[j].extent))
                << texts[i].text.toStdString() << " / " << texts[j].text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plots, CrowdedAt100,
    ::testing::Values(Crowded{"FirstOrderBesideTheMap", first_order, {}, {1024, 768}, true},
                      Crowded{"FirstOrderLongTimeAxis", first_order, {{"t_max", 50.0}}, {1100, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

// The characteristics table fits the panel again when a zoom changes its font: back at 100 %
// it is the table it was, not one fitted to the zoomed font.
TEST_F(AllAtOnceZoomRoundTrip, CharacteristicsTableFitsTheFontAgain)
{
    root.resize(1100, 800);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    choose_mode(second_order);
    pin_zetas(three_pins);
    app->set_slider_value("zeta", 0.4);
    app->set_characteristics_shown(true);
    app->set_pole_map_shown(true);
    QCoreApplication::processEvents();
    const QString at_100 = app->characteristics_label()->text();
    for (const double zoom : {1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 1.0}) {
        app->view_actions()->set_zoom(zoom);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(app->characteristics_label()->text().toStdString(), at_100.toStdString());
}

using MarksInTheBox = PlotShown;

// A mark's label stays in the plot box, never in the band above it where the title is: not
// when its mark is at the box's top edge (an undamped peak at y max), nor when the mark lies
// above the box (a gain past y max), where the label is left to the panel's list.
TEST_P(MarksInTheBox, NoMarkLabelAboveTheBox)
{
    app->set_characteristics_shown(true);
    QCoreApplication::processEvents();
    canvas->replot(QCustomPlot::rpImmediateRefresh);
    const QRectF box(canvas->axisRect()->rect());
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        if (text.added) {
            EXPECT_GE(text.extent.top(), box.top()) << text.text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plots, MarksInTheBox,
    ::testing::Values(Crowded{"GainPastTheAxis", zero_order, {{"K", 3.13}, {"y_max", 2.5}}, {1024, 768}},
                      Crowded{"UndampedPeakAtTheTopBesideTheMap", second_order, {{"zeta", 0.0}}, {1024, 768}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Zoomed in beside the map, the x axis's caption is drawn small enough to fit the canvas
// rather than run off its edges («Frequency Ratio (ω /»).
TEST_F(AllAtOnceZoomRoundTrip, TheXCaptionFitsTheCanvasZoomedIn)
{
    for (const QString& mode : {resonance, second_order}) {
        root.resize(1100, 800);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        choose_mode(mode);
        app->set_pole_map_shown(true);
        app->view_actions()->set_zoom(2.5);
        QCoreApplication::processEvents();
        PlotCanvas& canvas = *app->plot_canvas();
        canvas.replot(QCustomPlot::rpImmediateRefresh);
        const QRect box = canvas.axisRect()->rect();
        const int length = QFontMetrics(canvas.xAxis->labelFont()).horizontalAdvance(canvas.xAxis->label());
        EXPECT_GE(box.center().x() - length / 2, 0) << mode.toStdString();
        EXPECT_LE(box.center().x() + length / 2, canvas.width()) << mode.toStdString();
        app->view_actions()->set_zoom(1.0);
        app->set_pole_map_shown(false);
    }
}

// Zoomed in on a canvas whose texts take just under half its width, the frame's own gap
// tipped the box back to its share of the canvas and cut the y tick labels to their last
// digit: the zoom steps down until the texts and the gap fit.
TEST_F(AllAtOnceZoomRoundTrip, TheYTickLabelsFitANarrowZoomedCanvas)
{
    choose_mode(second_order);
    for (int width = 280; width <= 360; width += 2) {
        const QSize size(width, 630);
        PlotCanvas canvas;
        canvas.resize(size);
        canvas.set_zoom(2.5);
        canvas.render(app->last_scene(), PlotOverlay());
        const QFontMetrics ticks(canvas.yAxis->tickLabelFont());
        int widest = 0;
        for (const QString& label : canvas.yAxis->tickVectorLabels()) {
            widest = std::max(widest, ticks.horizontalAdvance(label));
        }
        EXPECT_GE(canvas.axisRect()->margins().left(), widest + canvas.yAxis->tickLabelPadding())
            << size.width() << "×" << size.height();
    }
}

using SettlingCaption = PlotShown;

// Near the box's left edge the settling time's caption goes to its line's other side instead
// of over the tick labels.
TEST_P(SettlingCaption, StaysInTheBox)
{
    const QRectF box(canvas->axisRect()->rect());
    bool found = false;
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        if (text.text.contains(QStringLiteral("Settling Time"))) {
            found = true;
            EXPECT_GE(text.extent.left(), box.left());
            EXPECT_LE(text.extent.right(), box.right());
        }
    }
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, SettlingCaption,
    ::testing::Values(Crowded{"ShortSettlingTime", second_order, {{"zeta", 0.8}, {"wn", 8.2}}, {1100, 800}},
                      Crowded{"ShortSettlingTimeBesideTheMap", second_order, {{"zeta", 0.8}, {"wn", 8.2}},
                              {1024, 768}, true}),
    [](const auto& info) { return std::string(info.param.name); });

using CaptionsOffTheFocusFrame = PlotShown;

// Beside the map the plot is narrow and its margins are what its texts need: the axis captions
// still keep a pixel clear of where the focus frame is drawn over the canvas's edges.
TEST_P(CaptionsOffTheFocusFrame, LeaveTheFramesPlaceBlank)
{
    canvas->clearFocus();
    canvas->replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ratio = int(std::lround(image.devicePixelRatio()));
    const int band = (int(std::ceil(canvas->focus_frame_width())) + 1) * ratio;
    const QRgb blank = image.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool in_band = x < band || y >= image.height() - band;
            inked += in_band && image.pixel(x, y) != blank ? 1 : 0;
        }
    }
    EXPECT_EQ(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(Plots, CaptionsOffTheFocusFrame,
                         ::testing::Values(Crowded{"BesideTheMap", second_order, {}, {1024, 768}, true},
                                           Crowded{"BesideTheMapPresenting", second_order, {}, {1024, 768}, true,
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
