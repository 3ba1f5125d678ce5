// SPDX-License-Identifier: GPL-3.0-or-later
// Where no place is clear of every text, the data cursor's readout goes over the fewest and
// smallest of them: a free place over one small label rather than a corner over two marks'.
#include "app_fixture.h"
#include "lesson/mode_catalogue.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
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

// The fewest of the plot's labels a box of `size` hides anywhere over the plot box (or the band
// above it) clear of the legend, the title and the badge, on a two-pixel grid.
int fewest_hidden(const PlotCanvas& canvas, QSizeF size, const QStringList& marks)
{
    const QRectF box(canvas.axisRect()->rect());
    const QRectF legend = canvas.legend->visible() ? QRectF(canvas.legend->outerRect()) : QRectF();
    int fewest = std::numeric_limits<int>::max();
    for (double y = 0.0; y + size.height() <= box.bottom(); y += 2.0) {
        for (double x = box.left(); x + size.width() <= box.right(); x += 2.0) {
            const QRectF place(QPointF(x, y), size);
            if (!legend.isEmpty() && place.adjusted(-2, -2, 2, 2).intersects(legend)) {
                continue;
            }
            int hidden = 0;
            bool over_a_mark = false;
            for (const LabelPlacer::Drawn& text : canvas.text_placement().drawn()) {
                if (place.intersects(text.extent)) {
                    ++hidden;
                    over_a_mark = over_a_mark || std::any_of(marks.begin(), marks.end(), [&text](const QString& mark) {
                                      return text.text.startsWith(mark);
                                  });
                }
            }
            if (!over_a_mark) {
                fewest = std::min(fewest, hidden);
            }
        }
    }
    return fewest;
}

// The damping comparison beside the pole map, the cursor early on the rise: no place there
// is clear of every label, and the readout hides no more of them than it must.
TEST(LeastCoveringReadout, HidesNoMoreLabelsThanItMust)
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
    const int fewest = fewest_hidden(*canvas, readout.size(), {QStringLiteral("Second Order"), QStringLiteral("UNDERDAMPED")});
    EXPECT_GE(hidden, 1);  // no clean place: the case this is about
    EXPECT_LE(hidden, fewest);
}

}  // namespace
}  // namespace quorvane::testing
