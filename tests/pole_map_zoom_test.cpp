// SPDX-License-Identifier: GPL-3.0-or-later
// The pole map zoomed in, or presenting, in a narrow dock: its texts stay as large as its tick
// labels (their own size where that is smaller), its crosses grow less than the texts, and its
// y caption keeps clear of the focus frame.
#include "app_fixture.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "window/pole_map_dock.h"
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
    SliderValues values;
    double zoom = 1.75;
    QSize window{1280, 720};
    bool presentation = false;
    bool cursor = false;
};

void PrintTo(const ZoomedView& v, std::ostream* out)
{
    *out << v.name;
}

struct ZoomedPoleMap : AppFixture, ::testing::WithParamInterface<ZoomedView> {
    PoleMapCanvas* map = nullptr;

    void SetUp() override
    {
        const ZoomedView& v = GetParam();
        ASSERT_TRUE(shown_at(v.window));
        choose_mode(v.mode);
        app->set_slider_values(v.values);
        app->set_pole_map_shown(true);
        app->view_actions()->set_presentation(v.presentation);
        if (!v.presentation) {
            app->view_actions()->set_zoom(v.zoom);
        }
        if (v.cursor) {
            app->plot_canvas()->show_keyboard_cursor();
        }
        QCoreApplication::processEvents();
        map = app->pole_map()->canvas();
        map->replot(QCustomPlot::rpImmediateRefresh);
    }
};

using MapTexts = ZoomedPoleMap;

// Each text covers at least most of what it would in the tick labels' font (in its own, where
// that is smaller), on one line or two: none is squeezed to a fraction of it.
TEST_P(MapTexts, AreAsLargeAsTheTickLabels)
{
    const double zoom = map->drawn_text_zoom();
    ASSERT_GT(zoom, 1.0);
    const int tick_pixels = map->yAxis->tickLabelFont().pixelSize();
    int checked = 0;
    for (const LabelPlacer::Drawn& text : map->text_placement().drawn()) {
        // The word fits its half-plane, as its own test says; the magnification's boxed readout,
        // three long lines, is fitted to the plot box on its own.
        if (text.added || text.text == QStringLiteral("unstable") || text.text.startsWith(QStringLiteral("M ="))) {
            continue;
        }
        const bool title = text.text.startsWith(QStringLiteral("Pole"));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::min(tick_pixels, qRound(to_pixels(title ? 12.0 : 9.0, zoom))));
        const QSize readable = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft, text.text.trimmed()).size();
        const double area = text.extent.width() * text.extent.height();
        EXPECT_GE(area, 0.8 * readable.width() * readable.height())
            << text.text.toStdString() << ": " << text.extent.width() << "×" << text.extent.height();
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

// The live poles' crosses grow with the zoom, but clearly less than the texts do.
TEST_P(MapTexts, CrossesGrowLessThanTheTexts)
{
    const double zoom = map->drawn_text_zoom();
    int crosses = 0;
    for (int i = 0; i < map->graphCount(); ++i) {
        const QCPScatterStyle style = map->graph(i)->scatterStyle();
        if (style.shape() != QCPScatterStyle::ssCross || style.pen().color() != colours::blue) {
            continue;
        }
        ++crosses;
        EXPECT_GE(style.size(), to_pixels(12.0) - 1e-9);
        EXPECT_LE(style.size(), 0.8 * to_pixels(12.0, zoom));
    }
    EXPECT_GE(crosses, 1);
}

// With the map in focus the frame is drawn over the canvas's edges; the turned caption keeps
// a pixel clear of where it goes.
TEST_P(MapTexts, TheYCaptionLeavesTheFramesPlaceBlank)
{
    map->clearFocus();
    map->replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ratio = int(std::lround(image.devicePixelRatio()));
    const int band = (int(std::ceil(map->focus_frame_width())) + 1) * ratio;
    const QRgb blank = image.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < band; ++x) {
            inked += image.pixel(x, y) != blank ? 1 : 0;
        }
    }
    EXPECT_EQ(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, MapTexts,
    ::testing::Values(ZoomedView{"LightDampingAt175", second_order, {{"zeta", 0.2}}},
                      ZoomedView{"LightDampingAt250Small", second_order, {{"zeta", 0.2}}, 2.5, {1024, 768}},
                      ZoomedView{"CriticalAt200", second_order, {{"zeta", 1.0}}, 2.0},
                      ZoomedView{"OverdampedAt250Small", second_order, {{"zeta", 1.6}}, 2.5, {1024, 768}},
                      ZoomedView{"RoundAt250Small", second_order, {{"zeta", 0.8}, {"wn", 2.0}}, 2.5, {1024, 768}},
                      ZoomedView{"FirstOrderAt250", first_order, {}, 2.5},
                      ZoomedView{"ResonanceCursorAt250Small", resonance, {{"zeta", 0.3}}, 2.5, {1024, 768}, false,
                                 true},
                      ZoomedView{"ResonanceCursorPresenting", resonance, {{"zeta", 0.3}}, 1.75, {1280, 720}, true,
                                 true},
                      ZoomedView{"LightDampingPresentingSmall", second_order, {{"zeta", 0.2}}, 1.75, {1024, 768},
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
