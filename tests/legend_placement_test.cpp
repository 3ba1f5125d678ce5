// SPDX-License-Identifier: GPL-3.0-or-later
// Where the legend and the data cursor's readout go once pins, characteristics or the zoom
// crowd the plot: never over a text where a corner is free of texts, never smaller than at
// 100 %, and the readout inside the plot box, off the legend.
#include "app_fixture.h"
#include "plot/cursor_overlay.h"
#include "plot/plot_canvas.h"
#include "lesson/mode_catalogue.h"
#include "window/view_actions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace quorvane::testing {
namespace {

struct CrowdedCase {
    const char* name;
    QString mode;
    SliderValues values;
    std::vector<double> pinned_zetas;
    bool characteristics = false;
    double zoom = 1.0;
    QSize window{1100, 800};
    bool corner_free_of_texts = true;  // for the legend
};

void PrintTo(const CrowdedCase& c, std::ostream* out)
{
    *out << c.name;
}

// The reported scenes: the failure badge at ζ = 0.05 and with the peak above the box, the
// damping badge with three pins at 250 % on a large and on a small window, and the step marks.
const std::vector<CrowdedCase> crowded_cases{
    {"ResonanceFailureWithCharacteristics", resonance, {{"zeta", 0.05}}, {}, true},
    {"ResonancePeakAboveTheBox", resonance, {{"zeta", 0.1}, {"y_max", 4.5}}, {}, true},
    {"SecondOrderThreePinsAt250", second_order, {{"zeta", 0.3}}, {0.1, 0.7, 1.5}, false, 2.5},
    {"SecondOrderThreePinsAt250Small", second_order, {{"zeta", 0.3}}, {0.1, 0.7, 1.5}, false, 2.5, {900, 650}, false},
    {"SecondOrderPinsAndCharacteristics", second_order, {{"zeta", 0.2}}, {0.0, 0.7}, true},
};

struct Crowded : AppFixture, ::testing::WithParamInterface<CrowdedCase> {
    PlotCanvas* canvas = nullptr;

    void SetUp() override
    {
        const CrowdedCase& c = GetParam();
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
        app->set_characteristics_shown(c.characteristics);
        app->view_actions()->set_zoom(c.zoom);
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QRectF box() const { return QRectF(canvas->axisRect()->rect()); }
    [[nodiscard]] QRectF legend() const { return QRectF(canvas->legend->outerRect()); }

    /// Every text drawn on the plot, fixed or moved off its mark.
    [[nodiscard]] const std::vector<LabelPlacer::Drawn>& texts() const { return canvas->text_placement().drawn(); }
};

// Hidden by the legend: a text whose box meets the legend's.
TEST_P(Crowded, TheLegendHidesNoTextWhereACornerIsFreeOfThem)
{
    const QRectF box = this->box();
    const QRectF legend = this->legend();
    ASSERT_TRUE(canvas->legend->visible());
    ASSERT_TRUE(box.contains(legend));
    // The legend's own distance from the box's edges puts it in any corner.
    const double inset = std::min(legend.left() - box.left(), box.right() - legend.right());
    const double drop = std::min(legend.top() - box.top(), box.bottom() - legend.bottom());
    bool free_corner = false;
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const double x = corner.x() == box.left() ? box.left() + inset : box.right() - inset - legend.width();
        const double y = corner.y() == box.top() ? box.top() + drop : box.bottom() - drop - legend.height();
        const QRectF there(QPointF(x, y), legend.size());
        free_corner = free_corner || std::none_of(texts().begin(), texts().end(), [&](const LabelPlacer::Drawn& t) {
                          return there.intersects(t.extent);
                      });
    }
    ASSERT_EQ(free_corner, GetParam().corner_free_of_texts);
    if (!free_corner) {
        return;  // the legend covers the least of the curves then, as it always did
    }
    for (const LabelPlacer::Drawn& text : texts()) {
        EXPECT_FALSE(legend.intersects(text.extent)) << text.text.toStdString();
    }
}

// At both ends of the curve and in its middle, the readout stays in the plot box, off the
// legend.
TEST_P(Crowded, TheReadoutStaysInsideThePlotBoxAndOffTheLegend)
{
    const Eigen::ArrayXd& x = app->last_curve().x;
    for (const double at : {x[0], 0.5 * (x[0] + x[x.size() - 1]), x[x.size() - 1]}) {
        canvas->show_cursor_at(at);
        const QRectF readout = canvas->data_cursor().geometry().readout;
        EXPECT_TRUE(box().contains(readout)) << at;
        EXPECT_FALSE(readout.intersects(legend())) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Crowded, ::testing::ValuesIn(crowded_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using ZoomedIn = Crowded;

// Drawn smaller to fit its share of the box, the legend keeps at least its size at 100 %:
// 10 pt at 100 dots per inch.
TEST_P(ZoomedIn, TheLegendIsNeverSmallerThanAt100Percent)
{
    ASSERT_GT(canvas->drawn_text_zoom(), 1.0);
    EXPECT_GE(canvas->legend->font().pixelSize(), 14);
    for (int i = 0; i < canvas->legend->itemCount(); ++i) {
        EXPECT_EQ(canvas->legend->item(i)->font(), canvas->legend->font()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ZoomedIn,
                         ::testing::Values(crowded_cases[2], crowded_cases[3]),
                         [](const auto& info) { return std::string(info.param.name); });

// Zoomed in on a projector: no text sits on another (the fixed ones drawn smaller where they
// would), the added labels stay in the plot box, and a boxed badge too.
using ZoomedTexts = Crowded;

TEST_P(ZoomedTexts, NoTextSitsOnAnother)
{
    const std::vector<LabelPlacer::Drawn>& drawn = texts();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            EXPECT_FALSE(drawn[i].extent.intersects(drawn[j].extent))
                << drawn[i].text.toStdString() << " / " << drawn[j].text.toStdString() << " " << drawn[i].extent.x() << "," << drawn[i].extent.y() << " " << drawn[i].extent.width() << "x" << drawn[i].extent.height() << " | " << drawn[j].extent.x() << "," << drawn[j].extent.y() << " " << drawn[j].extent.width() << "x" << drawn[j].extent.height();
        }
        if (drawn[i].added || drawn[i].text.contains(QStringLiteral("UNDERDAMPED"))) {
            EXPECT_TRUE(box().contains(drawn[i].extent)) << drawn[i].text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ZoomedTexts,
    ::testing::Values(CrowdedCase{"FirstOrderAt250", first_order, {}, {}, true, 2.5, {1024, 768}},
                      CrowdedCase{"SecondOrderPinsAt250", second_order, {{"zeta", 0.4}}, {0.1, 0.7, 1.6}, true, 2.5,
                                  {1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

// With characteristics shown but no marks to add (no resonance peak at ζ = 0.8), the legend
// may still leave the lower right, where the curve runs, for the empty upper right.
using LegendFreedom = AppFixture;

TEST_F(LegendFreedom, AnOverlayMayFreeTheLegendWithoutAddingAnything)
{
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    choose_mode(resonance);
    app->set_slider_value("zeta", 0.8);
    PlotCanvas& canvas = *app->plot_canvas();
    const QRectF box(canvas.axisRect()->rect());
    EXPECT_GT(canvas.legend->outerRect().center().y(), box.center().y());
    PlotOverlay overlay;
    overlay.legend_may_move = true;
    canvas.render(app->last_scene(), overlay);
    EXPECT_LT(canvas.legend->outerRect().center().y(), box.center().y());
    EXPECT_GT(canvas.legend->outerRect().center().x(), box.center().x());
}

// The readout's corner: clear of the legend always, then over the fewest texts, then over
// the fewest curve points.
TEST(ReadoutCorners, AvoidTheLegendThenTextsThenCurves)
{
    ReadoutRoom room;
    room.box = QRectF(0, 0, 400, 300);
    room.legend = QRectF(280, 230, 110, 60);   // lower right
    room.texts = {QRectF(10, 10, 80, 20)};     // upper left
    room.ink = {{20, 280}, {30, 270}, {40, 260}, {350, 20}};  // lower left, and a point upper right
    const QSizeF size(100, 50);
    const std::vector<QRectF> corners = readout_corners(room, size, 5.0);
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[0], QRectF(QPointF(295, 5), size));  // one point
    EXPECT_EQ(corners[1], QRectF(QPointF(5, 245), size));  // three points
    EXPECT_EQ(corners[2], QRectF(QPointF(5, 5), size));    // a text
    // A badge is covered last: the points' corner upper right holds one now.
    ReadoutRoom badged = room;
    badged.texts.push_back(QRectF(300, 10, 90, 30));
    badged.boxed = {badged.texts.back()};
    EXPECT_EQ(readout_corners(badged, size, 5.0).back(), QRectF(QPointF(295, 5), size));
    // Too large for the box, or for any corner beside the legend: no place.
    EXPECT_TRUE(readout_corners(room, QSizeF(395, 50), 5.0).empty());
    EXPECT_TRUE(readout_corners(room, QSizeF(300, 240), 5.0).empty());
}

}  // namespace
}  // namespace quorvane::testing
