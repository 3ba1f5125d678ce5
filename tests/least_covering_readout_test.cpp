// SPDX-License-Identifier: GPL-3.0-or-later
// Where no place is clear of every text, the data cursor's readout goes over the fewest and
// smallest of them: a free place over one small label rather than a corner over two marks'.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace quorvane::testing {
namespace {

TEST(LeastCovering, FewestTextsThenSmallestThenTheCorner)
{
    ReadoutRoom room;
    room.box = QRectF(0, 0, 300, 300);
    room.texts = {QRectF(10, 10, 80, 12), QRectF(10, 40, 80, 12), QRectF(200, 200, 20, 10), QRectF(200, 100, 80, 12)};
    const QRectF corner(0, 0, 100, 60);      // over the first two
    const QRectF over_small(190, 190, 50, 30);  // over the small one alone
    const QRectF over_large(190, 90, 100, 30);  // over a large one alone
    const QRectF clear_but_on_ring(120, 250, 50, 30);
    const QRectF ring(130, 255, 10, 10);
    struct Case {
        const char* name;
        std::optional<QRectF> corner;
        std::vector<QRectF> free;
        std::optional<QRectF> chosen;
    };
    const std::vector<Case> cases{
        {"FewerTexts", corner, {over_large, over_small}, over_small},
        {"SmallerText", std::nullopt, {over_large, over_small}, over_small},
        {"CornerOnATie", QRectF(0, 0, 100, 30), {QRectF(0, 35, 100, 20)}, QRectF(0, 0, 100, 30)},
        {"OffTheRing", corner, {clear_but_on_ring, over_large}, over_large},
        {"Nothing", std::nullopt, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(least_covering(room, c.corner, c.free, ring), c.chosen) << c.name;
    }
}

// The damping comparison beside the pole map, the cursor early on the rise: no place there
// is clear of every label, and the readout hides only one.
TEST(LeastCoveringReadout, HidesOneLabelWhereNoPlaceIsClear)
{
    QMainWindow root;
    UniversalSystemApp app(&root);
    root.resize(1024, 740);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    QComboBox* menu = app.mode_selector();
    menu->setCurrentIndex(menu->findText(second_order));
    emit menu->activated(menu->currentIndex());
    for (const double zeta : {0.1, 0.4, 0.7, 1.0, 2.0}) {
        app.set_slider_value("zeta", zeta);
        app.pin_current_curve();
    }
    app.set_slider_value("zeta", 0.2);
    app.set_characteristics_shown(true);
    app.set_pole_map_shown(true);
    QCoreApplication::processEvents();
    PlotCanvas* canvas = app.plot_canvas();
    canvas->show_cursor_at(0.41);
    const QRectF readout = canvas->data_cursor().geometry().readout;
    int hidden = 0;
    for (const LabelPlacer::Drawn& text : canvas->text_placement().drawn()) {
        hidden += readout.intersects(text.extent) ? 1 : 0;
    }
    EXPECT_LE(hidden, 1);
}

}  // namespace
}  // namespace quorvane::testing
