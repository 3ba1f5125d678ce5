// SPDX-License-Identifier: GPL-3.0-or-later
// Boxed texts and the legend's box drawn from kept images: as drawing them does, to a level,
// and never a kept image where what it shows changed.
#include "io/figure_export.h"
#include "plot/boxed_text_images.h"
#include "plot/plot_canvas.h"
#include "plot/scene_text_item.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

// The anchor is a fraction of the plot box and the alignment is right and top, so the badge hangs
// left and down from a point near the upper right corner. A change in `colour` reaches both the
// text and its box.
Text badge(const QColor& colour, double opacity)
{
    Text text;
    text.anchor = {0.95, 0.95};
    text.coordinates = Coordinates::box_fraction;
    text.text = QStringLiteral("UNDERDAMPED (Oscillates)");
    text.colour = colour;
    text.size = 11.0;
    text.bold = true;
    text.h_align = HAlign::right;
    text.v_align = VAlign::top;
    text.box = TextBox{QColor(Qt::white), colour, opacity, true, 0.5};
    return text;
}

// Compares the images byte by byte, so one stray pixel is enough to raise the result: 0xff102030
// against 0xff102233 differ by 3, 2, 0 and 0, which gives 3. Both images must hold 32-bit pixels,
// and `b` must be at least as large as `a`, whose size alone bounds the loops.
int largest_channel_difference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* row_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16, 24}) {
                // The channels are made `int` before subtracting because QRgb is unsigned: 1 - 2
                // would wrap round to a huge value.
                largest = std::max(largest, std::abs(int((row_a[x] >> shift) & 0xff) - int((row_b[x] >> shift) & 0xff)));
            }
        }
    }
    return largest;
}

// A badge over a thick line that crosses it, drawn by a plot with or without kept images.
QImage badge_over_line(double pixel_ratio, BoxedTextImages* images)
{
    QCustomPlot plot;
    plot.resize(331, 207);
    plot.xAxis->setRange(0.0, 1.0);
    plot.yAxis->setRange(0.0, 1.0);
    QCPGraph* line = plot.addGraph();
    line->setPen(QPen(Qt::blue, 4.0));
    line->setData({0.0, 1.0}, {0.7, 1.0});
    // The plot takes ownership of the item and deletes it; `images` stays the caller's and must
    // outlive this call.
    new SceneTextItem(&plot, badge(QColor(0xF5, 0x7C, 0x00), 0.85), QPointF(0.3, 0.6), 1.0, nullptr, images);
    // Both drawings are brought to one 32-bit format, which reading the rows as QRgb relies on.
    return plot.toPixmap(331, 207, pixel_ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(BoxedTextImages, CopyTheBoxAndTextAsDrawnToALevel)
{
    for (const double ratio : {1.0, 2.0}) {
        BoxedTextImages images;
        const QImage drawn = badge_over_line(ratio, nullptr);
        const QImage copied = badge_over_line(ratio, &images);
        // Shows that the badge did go through the store; otherwise two direct drawings would be
        // compared and the test would pass for nothing.
        EXPECT_EQ(images.size(), 1u);
        // Must stop the test on a mismatch, since the comparison below reads `b` at the
        // coordinates of `a`.
        ASSERT_EQ(drawn.size(), copied.size());
        EXPECT_LE(largest_channel_difference(drawn, copied), 2) << "at a pixel ratio of " << ratio;
    }
}

// A window resized replots at a new place each time, with no new round: the images made for
// the places passed do not pile up.
TEST(BoxedTextImages, KeepOnlyTheLatestFew)
{
    BoxedTextImages images;
    BoxedTextImages::Look look;
    look.text = QStringLiteral("UNDERDAMPED (Oscillates)");
    look.size = QSize(40, 12);
    for (int place = 0; place < 100; ++place) {
        // Origins run from 0.00 to 0.99, all different, while text and size stay the same, so the
        // place alone makes each look a new one.
        look.origin = QPointF(place / 100.0, 0.5);
        (void)images.get(look, [](QPainter&) {});
    }
    // Equality also demands that the store fills up to its limit, which holds only while that
    // limit is at most 100.
    EXPECT_EQ(images.size(), BoxedTextImages::most_kept);
}

// The trace ends at the largest x and y, the corner the badge hangs from, so there is something
// beneath the box for its opacity to act on.
PlotScene badge_scene(const QColor& colour, double opacity)
{
    PlotScene scene;
    scene.x_max = 10.0;
    scene.y_max = 2.0;
    scene.title = QStringLiteral("Second Order");
    scene.elements.emplace_back(Trace{{{0.0, 0.0}, {10.0, 2.0}}, colours::blue, LineStyle::solid, 2.5});
    scene.elements.emplace_back(badge(colour, opacity));
    return scene;
}

// A state to change to from the starting one: colour F57C00, opacity 0.85, width 420. Each case
// below departs from it in one field, so a failure names what the kept image missed.
struct Change {
    std::string name;
    QColor colour;
    double opacity;
    int width;  // of the canvas: the badge's place moves by fractions of a pixel
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class KeptBadge : public ::testing::TestWithParam<Change> {};

// The warm canvas is drawn once in the starting state, so that it has images to reuse wrongly,
// then changed and drawn again. The fresh one has only ever seen the final state, and the two must
// match exactly.
TEST_P(KeptBadge, IsNeverStale)
{
    const Change& change = GetParam();
    PlotCanvas warm;
    warm.resize(420, 320);
    warm.render(badge_scene(QColor(0xF5, 0x7C, 0x00), 0.85));
    (void)plot_image(warm, 1.0);
    // If the plot box widens with the canvas, going from 420 to 423 moves the anchor by 0.95 × 3 =
    // 2.85 pixels, not a whole number.
    warm.resize(change.width, 320);
    warm.render(badge_scene(change.colour, change.opacity));

    PlotCanvas fresh;
    fresh.resize(change.width, 320);
    fresh.render(badge_scene(change.colour, change.opacity));
    EXPECT_TRUE(plot_image(warm, 1.0) == plot_image(fresh, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptBadge,
                         ::testing::Values(Change{"colour", QColor(0x38, 0x8E, 0x3C), 0.85, 420},
                                           Change{"opacity", QColor(0xF5, 0x7C, 0x00), 0.5, 420},
                                           Change{"place", QColor(0xF5, 0x7C, 0x00), 0.85, 423}),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// Traces with legend entries; `rising` ones run into the lower right, where the legend goes first.
PlotScene legend_scene(int entries, bool rising)
{
    PlotScene scene;
    scene.x_max = 10.0;
    scene.y_max = 2.0;
    scene.legend = true;
    for (int i = 0; i < entries; ++i) {
        // Flat levels are 0.2, 0.5 and 0.8; rising traces end at twice their level, so three of
        // them reach 1.6 at most and stay below `y_max`.
        const double level = 0.2 + 0.3 * i;
        scene.elements.emplace_back(Trace{{{0.0, level}, {10.0, rising ? 2.0 * level : level}},
                                          i % 2 == 0 ? colours::blue : colours::green, LineStyle::solid, 2.0, 1.0,
                                          QStringLiteral("Output %1").arg(i + 1)});
    }
    return scene;
}

// The starting state here is one flat entry at zoom 1.0, and again each case alters a single
// field.
struct LegendChange {
    std::string name;
    int entries;
    bool rising;
    double zoom;
};

void PrintTo(const LegendChange& change, std::ostream* out)
{
    *out << change.name;
}

class KeptLegendBox : public ::testing::TestWithParam<LegendChange> {};

TEST_P(KeptLegendBox, IsNeverStale)
{
    const LegendChange& change = GetParam();
    PlotCanvas warm;
    warm.resize(420, 320);
    warm.render(legend_scene(1, false));
    (void)plot_image(warm, 1.0);
    // The zoom changes only after the first drawing, so a box kept at the old zoom is there to be
    // mistaken for the new one.
    warm.set_zoom(change.zoom);
    warm.render(legend_scene(change.entries, change.rising));

    PlotCanvas fresh;
    fresh.resize(420, 320);
    fresh.set_zoom(change.zoom);
    fresh.render(legend_scene(change.entries, change.rising));
    EXPECT_TRUE(plot_image(warm, 1.0) == plot_image(fresh, 1.0));
    // Drawn straight after ratio 1.0 on the same canvases, so a box kept for that ratio must not
    // be reused at 2.0.
    EXPECT_TRUE(plot_image(warm, 2.0) == plot_image(fresh, 2.0));
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptLegendBox,
                         ::testing::Values(LegendChange{"more_entries", 3, false, 1.0},
                                           LegendChange{"other_corner", 1, true, 1.0},
                                           LegendChange{"zoom", 1, false, 1.5}),
                         [](const ::testing::TestParamInfo<LegendChange>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
