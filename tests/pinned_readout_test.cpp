// SPDX-License-Identifier: GPL-3.0-or-later
// The data cursor's readout with pins, zoomed or not: it keeps a readable size by saying the
// pins briefly or breaking their lines before it shrinks, covers no text where it can help it,
// and hides whatever text it does cover under an opaque fill.
#include "app_fixture.h"
#include "canvas_probe.h"
#include "lesson/mode_catalogue.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "plot/point_size.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct PinnedView {
    const char* name;
    QString mode;
    std::vector<double> pinned_zetas;
    double zoom;
    QSize window;
    bool presentation = false;
    // The readout's font at least this share of the zoomed font.
    double kept_share = 0.0;
};

void PrintTo(const PinnedView& v, std::ostream* out)
{
    *out << v.name;
}

struct PinnedReadout : AppFixture, ::testing::WithParamInterface<PinnedView> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const PinnedView& v = GetParam();
        ASSERT_TRUE(shown_at(v.window));
        canvas = app->plot_canvas();
        choose_mode(v.mode);
        for (double zeta : v.pinned_zetas) {
            app->set_slider_value("zeta", zeta);
            app->pin_current_curve();
        }
        app->set_slider_value("zeta", 0.4);
        app->set_characteristics_shown(true);
        if (v.presentation) {
            app->view_actions()->set_presentation(true);
        }
        app->view_actions()->set_zoom(v.zoom);
        QCoreApplication::processEvents();
    }
};

TEST_P(PinnedReadout, Probe)
{
    const PinnedView& v = GetParam();
    const Eigen::ArrayXd& x = app->last_curve().x;
    const double first = x[0];
    const double last = x[x.size() - 1];
    for (const double at : {first, 0.5 * (first + last), last, first + 0.9 * (last - first)}) {
        canvas->show_cursor_at(at);
        const QRectF readout = canvas->data_cursor().geometry().readout;
        int covered = 0;
        for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
            covered += readout.intersects(text.extent) ? 1 : 0;
        }
        std::printf("%s at %.2f: font %d (zoomed %d) rows %lld box %.0fx%.0f+%.0f+%.0f covers %d\n", v.name, at,
                    canvas->data_cursor().readout_font_pixels(), int(std::lround(to_pixels(10.0) * v.zoom)),
                    (long long)canvas->data_cursor().readout_text().size(), readout.width(), readout.height(),
                    readout.left(), readout.top(), covered);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, PinnedReadout,
    ::testing::Values(PinnedView{"SecondAt100ThreePins", second_order, {0.1, 0.7, 1.6}, 1.0, {1024, 768}},
                      PinnedView{"SecondAt100FivePins", second_order, {0.1, 0.2, 0.7, 1.0, 2.0}, 1.0, {1280, 720}},
                      PinnedView{"SecondAt175ThreePins", second_order, {0.1, 0.7, 1.6}, 1.75, {1280, 720}},
                      PinnedView{"SecondAt175ThreePinsSmall", second_order, {0.1, 0.7, 1.6}, 1.75, {1024, 768}},
                      PinnedView{"SecondAt250ThreePins", second_order, {0.1, 0.7, 1.6}, 2.5, {1024, 768}},
                      PinnedView{"SecondAt250ThreePinsWide", second_order, {0.1, 0.7, 1.6}, 2.5, {1280, 720}},
                      PinnedView{"SecondAt250FivePins", second_order, {0.1, 0.2, 0.7, 1.0, 2.0}, 2.5, {1280, 720}},
                      PinnedView{"SecondPresentingThreePins", second_order, {0.1, 0.7, 1.6}, 1.75, {1280, 720}, true},
                      PinnedView{"SecondPresentingAt250", second_order, {0.1, 0.7, 1.6}, 2.5, {1024, 768}, true},
                      PinnedView{"ResonanceAt100ThreePins", resonance, {0.1, 0.7, 1.6}, 1.0, {1024, 768}},
                      PinnedView{"ResonanceAt175ThreePins", resonance, {0.1, 0.7, 1.6}, 1.75, {1280, 720}},
                      PinnedView{"ResonanceAt250ThreePins", resonance, {0.1, 0.7, 1.6}, 2.5, {1024, 768}},
                      PinnedView{"ResonanceAt250FivePins", resonance, {0.1, 0.2, 0.7, 1.0, 2.0}, 2.5, {1280, 720}},
                      PinnedView{"SecondAt250NoPins", second_order, {}, 2.5, {1024, 768}},
                      PinnedView{"ResonanceAt250NoPins", resonance, {}, 2.5, {1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
