// SPDX-License-Identifier: GPL-3.0-or-later
// «φ = −90° at r = 1», with the phase shown in resonance: zoomed in it stays inside the plot
// box, off the right axis; the magnitude curve and the pins, steep at r = 1, pass beneath its
// veil rather than through its letters.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/plot_canvas.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct PhaseView {
    const char* name;
    double zeta = 0.1;
    std::vector<double> pinned_zetas;
    double zoom = 1.0;
    QSize window{1100, 800};
};

void PrintTo(const PhaseView& v, std::ostream* out)
{
    *out << v.name;
}

struct PhaseMark : AppFixture, ::testing::WithParamInterface<PhaseView> {
    PlotCanvas* canvas = nullptr;
    QRectF mark;

    void SetUp() override
    {
        const PhaseView& v = GetParam();
        ASSERT_TRUE(shown_at(v.window));
        choose_mode(resonance);
        for (double zeta : v.pinned_zetas) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_value("zeta", v.zeta);
        app->set_characteristics_shown(true);
        app->set_phase_shown(true);
        app->view_actions()->set_zoom(v.zoom);
        QCoreApplication::processEvents();
        canvas = app->plot_canvas();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
        for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
            if (text.text.contains(QStringLiteral("at r = 1"))) {
                mark = text.extent;
            }
        }
        ASSERT_FALSE(mark.isEmpty());
    }
};

TEST_P(PhaseMark, StaysInsideTheBox)
{
    EXPECT_TRUE(QRectF(canvas->axisRect()->rect()).contains(mark));
}

// No pixel of the mark's place has a magnitude curve's own colour (the live one's or a pin's);
// the phase curve is the mark's colour and is not looked for.
TEST_P(PhaseMark, NoCurveRunsThroughItsLetters)
{
    std::vector<QColor> colours;
    for (const Trace& trace : elements_of<Trace>(app->last_scene())) {
        if (!trace.label.contains(QStringLiteral("Phase")) && trace.opacity == 1.0) {
            colours.push_back(trace.colour);
        }
    }
    ASSERT_FALSE(colours.empty());
    const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = image.devicePixelRatio();
    const QRect pixels =
        QRectF(mark.topLeft() * ratio, mark.bottomRight() * ratio).toAlignedRect().adjusted(1, 1, -1, -1);
    int crossed = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (const QColor& curve : colours) {
                crossed += std::abs(c.red() - curve.red()) + std::abs(c.green() - curve.green()) +
                                       std::abs(c.blue() - curve.blue()) <
                                   60
                               ? 1
                               : 0;
            }
        }
    }
    EXPECT_EQ(crossed, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, PhaseMark,
                         ::testing::Values(PhaseView{"At100", 0.1}, PhaseView{"At250", 0.1, {}, 2.5},
                                           PhaseView{"PinsAt100", 0.3, {0.1, 0.5}},
                                           PhaseView{"At175Wide", 0.1, {}, 1.75, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
