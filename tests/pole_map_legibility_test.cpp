// SPDX-License-Identifier: GPL-3.0-or-later
// The pole map zoomed in on a narrow dock, presenting or not: its texts sit on no other text
// and on no pole, none runs off the canvas, the axis captions included, and the labels are
// drawn at one size rather than each shrunk on its own.
#include "app_fixture.h"
#include "plot/box_margins.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "lesson/pole_map.h"
#include "window/pole_map_dock.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct MapView {
    const char* name;
    double zoom = 1.0;
    QSize window{1100, 800};
    bool presentation = false;
    int dock_width = 0;  // 0: as the window gives it
};

void PrintTo(const MapView& v, std::ostream* out)
{
    *out << v.name;
}

struct CrowdedMap : AppFixture, ::testing::WithParamInterface<MapView> {
    PoleMapCanvas* map = nullptr;

    void SetUp() override
    {
        const MapView& v = GetParam();
        root.resize(v.window);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        choose_mode(second_order);
        // The classroom's comparison: three pins around the live ζ = 0.4.
        for (double zeta : {0.1, 0.7, 1.6}) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_value("zeta", 0.4);
        app->set_pole_map_shown(true);
        if (v.presentation) {
            app->view_actions()->set_presentation(true);
        }
        app->view_actions()->set_zoom(v.zoom);
        if (v.dock_width > 0) {
            root.resizeDocks({app->pole_map()}, {v.dock_width}, Qt::Horizontal);
        }
        QCoreApplication::processEvents();
        map = app->pole_map()->canvas();
        map->replot(QCustomPlot::rpImmediateRefresh);
    }

    [[nodiscard]] const std::vector<LabelPlacer::Drawn>& texts() const { return map->text_placement().drawn(); }

    [[nodiscard]] QRectF drawn(const QString& starting) const
    {
        for (const LabelPlacer::Drawn& text : texts()) {
            if (text.text.trimmed().startsWith(starting)) {
                return text.extent;
            }
        }
        ADD_FAILURE() << "no text " << starting.toStdString();
        return {};
    }

    /// The crosses of the live poles and the pins' as drawn, in canvas pixels.
    [[nodiscard]] std::vector<QRectF> crosses() const
    {
        std::vector<QRectF> squares;
        const QRectF box(map->axisRect()->rect());
        for (const CrossMarker& cross : elements_of<CrossMarker>(pole_map_scene(
                 second_order, app->slider_values(), app->pinned_curves()))) {
            const QPointF at = map->position_of({cross.at.x(), cross.at.y()});
            const double half = to_pixels(cross.size, map->drawn_text_zoom()) / 2.0;
            if (box.contains(at)) {
                squares.emplace_back(at.x() - half, at.y() - half, 2.0 * half, 2.0 * half);
            }
        }
        return squares;
    }
};

TEST_P(CrowdedMap, NoTextMeetsAnotherOrAPoleOrLeavesTheCanvas)
{
    const QRectF canvas(map->rect());
    ASSERT_GE(texts().size(), 4u);  // σ, ωd, «unstable» and the title
    const std::vector<QRectF> poles = crosses();
    ASSERT_FALSE(poles.empty());
    for (std::size_t i = 0; i < texts().size(); ++i) {
        const LabelPlacer::Drawn& text = texts()[i];
        EXPECT_TRUE(canvas.contains(text.extent)) << text.text.toStdString();
        for (std::size_t j = i + 1; j < texts().size(); ++j) {
            EXPECT_FALSE(text.extent.intersects(texts()[j].extent))
                << text.text.toStdString() << " / " << texts()[j].text.toStdString();
        }
        for (const QRectF& pole : poles) {
            EXPECT_FALSE(text.extent.intersects(pole)) << text.text.toStdString();
        }
    }
}

// QCustomPlot centres each caption on its side of the box.
TEST_P(CrowdedMap, TheAxisCaptionsStayOnTheCanvas)
{
    const QRect box = map->axisRect()->rect();
    const QFontMetrics metrics(map->xAxis->labelFont());
    const double x_half = metrics.horizontalAdvance(map->xAxis->label()) / 2.0;
    const double y_half = metrics.horizontalAdvance(map->yAxis->label()) / 2.0;
    const QPointF centre = QRectF(box).center();
    EXPECT_GE(centre.x() - x_half, 0.0);
    EXPECT_LE(centre.x() + x_half, map->width());
    EXPECT_GE(centre.y() - y_half, 0.0);
    EXPECT_LE(centre.y() + y_half, map->height());
}

// The two construction labels share a font: neither is shrunk alone to fit, and the title
// is never drawn smaller than them.
TEST_P(CrowdedMap, TheLabelsAreDrawnAtOneSize)
{
    const QRectF sigma = drawn(QStringLiteral("σ ="));
    const QRectF omega = drawn(QStringLiteral("ωd ="));
    EXPECT_NEAR(sigma.height(), omega.height(), 1.0);
    EXPECT_GE(drawn(QStringLiteral("Poles (")).height() + 1.0, sigma.height());
}

INSTANTIATE_TEST_SUITE_P(
    Docks, CrowdedMap,
    ::testing::Values(MapView{"At100", 1.0}, MapView{"At100NarrowDock", 1.0, {1100, 800}, false, 200},
                      MapView{"At175", 1.75}, MapView{"At175Small", 1.75, {1280, 720}},
                      MapView{"At250", 2.5, {1024, 768}}, MapView{"At250Wide", 2.5, {1280, 720}},
                      MapView{"At250NarrowDock", 2.5, {1100, 800}, false, 240},
                      MapView{"PresentingAt250", 2.5, {1024, 768}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption longer than the canvas less the box's lopsided margins takes the zoom down with
// it; one that fits leaves the zoom as asked.
TEST(FittingZoom, KeepsTheCaptionsOnTheCanvas)
{
    struct Case {
        QSize canvas;
        FrameTexts texts;
        double fitted;
    };
    const QMargins room(60, 20, 10, 40);
    for (const Case& c : {Case{{400, 400}, {room, 200, 200}, 2.0}, Case{{400, 400}, {room, 600, 0}, 1.2},
                          Case{{400, 300}, {room, 0, 560}, 1.0}}) {
        const double zoom = fitting_zoom(2.0, c.canvas, c.texts, 0.5);
        EXPECT_NEAR(zoom, c.fitted, 1e-9) << c.texts.x_caption << " " << c.texts.y_caption;
    }
}

}  // namespace
}  // namespace quorvane::testing
