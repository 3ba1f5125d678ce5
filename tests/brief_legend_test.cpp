// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of five pins where the plot is narrow: beside the pole map, zoomed in, on a small
// screen. It names the pins by what tells them apart before it shrinks, so that it stays large
// enough to read and inside the plot box; with room to spare it keeps their full names.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/cached_legend_item.h"
#include "plot/plot_canvas.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct LegendRoom {
    const char* name;
    QSize window;
    double zoom = 1.0;
    bool pole_map = false;
};

void PrintTo(const LegendRoom& r, std::ostream* out)
{
    *out << r.name;
}

struct PinnedLegend : AppFixture {
    PlotCanvas* canvas = nullptr;

    // As the damping comparison lesson: five pins differing in ζ alone, and the characteristics.
    void show(const LegendRoom& room)
    {
        ASSERT_TRUE(shown_at(room.window));
        choose_mode(second_order);
        app->set_slider_values({{"t_max", 10.0}, {"y_max", 2.0}, {"K", 1.0}, {"wn", 3.0}});
        pin_zetas({0.1, 0.4, 0.7, 1.0, 2.0});
        app->set_slider_value("zeta", 0.2);
        app->set_characteristics_shown(true);
        app->set_pole_map_shown(room.pole_map);
        app->view_actions()->set_zoom(room.zoom);
        QCoreApplication::processEvents();
        canvas = app->plot_canvas();
        canvas->replot(QCustomPlot::rpImmediateRefresh);
    }

    /// The legend's entries as drawn, in order.
    [[nodiscard]] QStringList shown_entries() const
    {
        QStringList shown;
        for (int i = 0; i < canvas->legend->itemCount(); ++i) {
            if (const auto* entry = dynamic_cast<const CachedLegendItem*>(canvas->legend->item(i))) {
                shown << entry->shown_text();
            }
        }
        return shown;
    }
};

struct NarrowPlot : PinnedLegend, ::testing::WithParamInterface<LegendRoom> {};

// 10 px for 14 at 100 %: the least the crowded legend may be drawn at; with the full names it
// fell to 7 px in these boxes and ran over the tick labels.
TEST_P(NarrowPlot, TheLegendNamesThePinsBrieflyAndStaysReadableInsideTheBox)
{
    show(GetParam());
    ASSERT_TRUE(canvas->legend->visible());
    EXPECT_GE(canvas->legend->font().pixelSize(), 10);
    const QRectF legend(canvas->legend->outerRect());
    EXPECT_TRUE(QRectF(canvas->axisRect()->rect()).contains(legend));
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        EXPECT_FALSE(legend.intersects(text.extent)) << text.text.toStdString();
    }
    EXPECT_EQ(shown_entries().join(u'|').toStdString(), "Input x(t)|Output y(t)|ζ=0.10|ζ=0.40|ζ=0.70|ζ=1.00|ζ=2.00");
}

INSTANTIATE_TEST_SUITE_P(Views, NarrowPlot,
                         ::testing::Values(LegendRoom{"BesideTheMapAt1024", {1024, 768}, 1.0, true},
                                           LegendRoom{"BesideTheMapAt1024At250", {1024, 768}, 2.5, true},
                                           LegendRoom{"At800", {800, 600}, 1.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With room to spare the pins keep their full names at the legend's full size.
TEST_F(PinnedLegend, WithRoomToSpareKeepsTheFullNames)
{
    show({"Roomy", {1100, 800}});
    ASSERT_TRUE(canvas->legend->visible());
    EXPECT_EQ(canvas->legend->font(), canvas->font());
    EXPECT_EQ(shown_entries().join(u'|').toStdString(),
              "Input x(t)|Output y(t)|ζ=0.10, ωn=3.0, K=1.00|ζ=0.40, ωn=3.0, K=1.00|ζ=0.70, ωn=3.0, K=1.00|"
              "ζ=1.00, ωn=3.0, K=1.00|ζ=2.00, ωn=3.0, K=1.00");
}

}  // namespace
}  // namespace quorvane::testing
