// SPDX-License-Identifier: GPL-3.0-or-later
// On a projector's small screen, zoomed or presenting, with pins, characteristics, the phase
// and the pole map on at once: the legend stays readable and on the canvas, fitted again when
// the window changes size, the settling line keeps clear of the marks' labels, which stay
// below the title, texts in the plane keep off the axes, the warning fits a narrowed box, and
// «unstable» stays on its tinted half-plane.
#include "app_fixture.h"
#include "plot/plot_canvas.h"
#include "plot/point_size.h"
#include "lesson/mode_catalogue.h"
#include "window/pole_map_dock.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct Classroom {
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

void PrintTo(const Classroom& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<double> three_pins{0.1, 0.7, 1.6};

const std::vector<Classroom> classrooms{
    {"PinsAt125Small", second_order, {{"zeta", 0.4}}, three_pins, 1.25, {760, 560}},
    {"PinsAt250", second_order, {{"zeta", 0.4}}, three_pins, 2.5},
    {"PinsAt250Wide", second_order, {{"zeta", 0.4}}, three_pins, 2.5, {1280, 720}},
    {"PinsAt250WithTheMap", second_order, {{"zeta", 0.4}}, three_pins, 2.5, {1024, 768}, false, true},
    {"PinsPresenting", second_order, {{"zeta", 0.4}}, three_pins, 1.75, {1024, 768}, true},
    {"ResonancePresenting", resonance, {{"zeta", 0.1}}, {}, 1.75, {1280, 720}, true},
    {"ResonancePhasePresenting", resonance, {{"zeta", 0.1}, {"t_max", 1.5}}, {}, 1.75, {1280, 720}, true, false, true},
    {"ResonanceAt250WithTheMap", resonance, {{"zeta", 0.1}}, {}, 2.5, {1280, 720}, false, true},
};

struct ProjectedPlot : AppFixture, ::testing::WithParamInterface<Classroom> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const Classroom& c = GetParam();
        root.resize(c.window);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        canvas = app->plot_canvas();
        choose_mode(c.mode);
        for (double zeta : c.pinned_zetas) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_values(c.values);
        app->set_characteristics_shown(true);
        app->set_phase_shown(c.phase);
        app->set_pole_map_shown(c.pole_map);
        if (c.presentation) {
            app->view_actions()->set_presentation(true);
        }
        app->view_actions()->set_zoom(c.zoom);
        QCoreApplication::processEvents();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
    }

    [[nodiscard]] QRectF box() const { return QRectF(canvas->axisRect()->rect()); }
    [[nodiscard]] const std::vector<LabelPlacer::Drawn>& texts() const { return canvas->text_placement().drawn(); }
    [[nodiscard]] std::vector<LabelPlacer::Drawn> texts_with(const QString& part) const
    {
        std::vector<LabelPlacer::Drawn> found;
        for (const LabelPlacer::Drawn& text : texts()) {
            if (text.text.contains(part)) {
                found.push_back(text);
            }
        }
        return found;
    }
};

// Never below the size the scene's texts may shrink to (three quarters of 10 pt at 100 dots
// per inch, or the zoom drawn where smaller), inside the plot box where it fits there at that size, and on the canvas.
TEST_P(ProjectedPlot, TheLegendIsReadableAndOnTheCanvas)
{
    ASSERT_TRUE(canvas->legend->visible());
    const QRectF legend(canvas->legend->outerRect());
    const int readable = int(std::floor(to_pixels(10.0, std::min(0.75, canvas->drawn_text_zoom()))));
    EXPECT_GE(canvas->legend->font().pixelSize(), readable);
    EXPECT_TRUE(QRectF(canvas->rect()).contains(legend));
    if (canvas->legend->font().pixelSize() > readable) {
        EXPECT_TRUE(box().contains(legend)) << legend.width();
    }
}

// Zoomed in, the marks' labels stay below the title, inside the box, and off the settling line.
TEST_P(ProjectedPlot, TheMarksKeepClearOfTheTitleAndTheSettlingLine)
{
    if (canvas->drawn_text_zoom() <= 1.0) {
        GTEST_SKIP() << "not zoomed in";
    }
    const std::vector<VerticalSegment> lines = elements_of<VerticalSegment>(app->last_scene());
    for (const LabelPlacer::Drawn& text : texts()) {
        if (!text.added) {
            continue;
        }
        // Below the title, inside the box.
        EXPECT_TRUE(box().contains(text.extent)) << text.text.toStdString();
        for (const VerticalSegment& line : lines) {
            const double x = canvas->xAxis->coordToPixel(line.x);
            EXPECT_FALSE(text.extent.left() < x && x < text.extent.right()) << text.text.toStdString();
        }
    }
}

// «φ = −90° at r = 1» and the failure warning stay inside the box, off its axes.
TEST_P(ProjectedPlot, TextsInThePlaneStayInTheBox)
{
    for (const QString& part : {QStringLiteral("at r = 1"), QStringLiteral("DANGER")}) {
        for (const LabelPlacer::Drawn& text : texts_with(part)) {
            EXPECT_TRUE(box().contains(text.extent)) << text.text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Classrooms, ProjectedPlot, ::testing::ValuesIn(classrooms),
                         [](const auto& info) { return std::string(info.param.name); });

using LeavingPresentation = ProjectedPlot;

// Back in the window, the legend is fitted to the window's box, as a fresh redraw fits it.
TEST_P(LeavingPresentation, TheLegendIsFittedAgain)
{
    app->view_actions()->set_presentation(false);
    QCoreApplication::processEvents();
    const QSize left = canvas->legend->outerRect().size();
    // A zoom step there and back draws the plot anew at the same size.
    const double zoom = app->view_actions()->zoom();
    app->view_actions()->set_zoom(zoom + PlotCanvas::zoom_step);
    app->view_actions()->set_zoom(zoom);
    EXPECT_EQ(canvas->legend->outerRect().size(), left);
    EXPECT_TRUE(box().contains(QRectF(canvas->legend->outerRect())));
}

INSTANTIATE_TEST_SUITE_P(Classrooms, LeavingPresentation, ::testing::Values(classrooms[4]),
                         [](const auto& info) { return std::string(info.param.name); });

using UnstableLabel = ProjectedPlot;

// The label names the tinted right half-plane and stays on it, smaller where it must be.
TEST_P(UnstableLabel, StaysOnTheTintedHalfPlane)
{
    PoleMapCanvas* map = app->pole_map()->canvas();
    map->replot(QCustomPlot::rpImmediateRefresh);
    const double imaginary_axis = map->xAxis->coordToPixel(0.0);
    bool found = false;
    for (const LabelPlacer::Drawn& text : map->text_placement().drawn()) {
        if (text.text == QStringLiteral("unstable")) {
            found = true;
            EXPECT_GE(text.extent.left(), imaginary_axis);
            EXPECT_LE(text.extent.right(), map->axisRect()->rect().right() + 1);
        }
    }
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Classrooms, UnstableLabel, ::testing::Values(classrooms[3], classrooms[7]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
