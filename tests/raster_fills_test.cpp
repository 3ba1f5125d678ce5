// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes and bands written straight into an image look as QPainter draws them, and every case
// they cannot match is left to QPainter with the image untouched.
#include "canvas_probe.h"
#include "plot/raster_stroke.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Opaque ground for the RGB32 images here. It is a little darker than white, so a translucent
// white fill still changes the pixels it covers.
const QColor background{0xFA, 0xFA, 0xFA};

// One case is painted twice through band_of, once by QPainter's fillRect and once by
// fill_rect_on_image, on images prepared alike.
struct Band {
    const char* name;
    QImage::Format format;
    QColor colour;
    QRectF rect;
    // Added to the rectangle before its edges meet the pixel grid, so the two together decide the
    // rounding: in half_pixel_edges the left edge is 4.5 + 0.25 = 4.75 and the top 7.5 - 0.5 = 7.
    QPointF shift;  // the painter's translation
};

void PrintTo(const Band& band, std::ostream* out)
{
    *out << band.name;
}

// As the cursor draws: unantialiased, on an opaque buffer or a transparent one.
QImage band_of(const Band& band, const std::function<void(QCPPainter&)>& draw)
{
    QImage image(80, 60, band.format);
    // A new QImage holds uninitialised pixels, so even the transparent case has to be filled, or
    // the two images could differ before anything is drawn.
    image.fill(band.format == QImage::Format_RGB32 ? background : QColor(Qt::transparent));
    // Something under the band, so that blending shows.
    {
        // Lives in its own scope because an image takes only one active painter at a time: this
        // one must end before the next begins.
        QPainter under(&image);
        under.fillRect(QRect(10, 10, 30, 30), QColor(0x20, 0x60, 0xC0, 200));
    }
    QCPPainter painter(&image);
    painter.setAntialiasing(false);
    painter.translate(band.shift);
    draw(painter);
    return image;
}

// Compares with no tolerance, unlike OutlinedBox: without antialiasing a pixel is either filled or
// not, and the blending must round as QPainter's does.
class FilledBand : public ::testing::TestWithParam<Band> {};

TEST_P(FilledBand, IsQPaintersToTheLevel)
{
    const Band& band = GetParam();
    const QImage expected = band_of(band, [&](QCPPainter& painter) { painter.fillRect(band.rect, band.colour); });
    const QImage written = band_of(band, [&](QCPPainter& painter) {
        // ASSERT_TRUE needs a function returning void, which the lambda is. A failure leaves only
        // the lambda, so the comparison below still runs.
        ASSERT_TRUE(fill_rect_on_image(painter, band.rect, band.colour));
    });
    EXPECT_EQ(quorvane::testing::largest_difference(written, expected), 0);
}

// The cases cover both pixel formats, opaque and translucent colours, and edges on and between
// pixel boundaries. The cursor line is one pixel column, x from 23 to 24, partly over the blue
// square. past_the_edge reaches from x = -10 to 190 and y = 50 to 80 on an 80 by 60 image, so it
// has to be clipped on three sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledBand,
    ::testing::Values(
        Band{"cursor_line", QImage::Format_ARGB32_Premultiplied, QColor(0x30, 0x30, 0x30, 170),
             QRectF(23.0, 2.0, 1.0, 55.0), QPointF()},
        Band{"readout_box", QImage::Format_ARGB32_Premultiplied, QColor(0xFF, 0xFF, 0xFF, 235),
             QRectF(5.0, 20.0, 60.0, 31.0), QPointF(0.5, 0.5)},
        Band{"half_pixel_edges", QImage::Format_ARGB32_Premultiplied, QColor(0xC0, 0x10, 0x10, 90),
             QRectF(4.5, 7.5, 30.5, 20.49), QPointF(0.25, -0.5)},
        Band{"opaque_on_opaque", QImage::Format_RGB32, QColor(0x10, 0x80, 0x10), QRectF(2.2, 3.7, 40.0, 50.0),
             QPointF(1.0, 1.0)},
        Band{"translucent_on_opaque", QImage::Format_RGB32, QColor(0x10, 0x80, 0x10, 128),
             QRectF(2.2, 3.7, 40.0, 50.0), QPointF()},
        Band{"past_the_edge", QImage::Format_RGB32, QColor(0x40, 0x40, 0x90, 200), QRectF(-10.0, 50.0, 200.0, 30.0),
             QPointF()}),
    [](const ::testing::TestParamInfo<Band>& info) { return std::string(info.param.name); });

struct Box {
    const char* name;
    // Device pixels per logical unit. The rectangle, radius and pen stay in logical units and must
    // be scaled by whoever draws them.
    double pixel_ratio;
    QRectF rect;
    double radius;
    QPen pen;
    QBrush brush;
    double opacity;
};

void PrintTo(const Box& box, std::ostream* out)
{
    *out << box.name;
}

// As a boxed text and the legend are drawn: antialiased, at the painter's opacity.
QImage box_of(const Box& box, const std::function<void(QCPPainter&)>& draw)
{
    // At ratio 2 the buffer is 180 by 120 pixels but still 90 by 60 logical units, so the same
    // rectangle fits in it.
    QImage image(QSize(90, 60) * box.pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(box.pixel_ratio);
    image.fill(background);
    QCPPainter painter(&image);
    // QCPPainter also shifts its origin by half a pixel when antialiasing goes on. With the
    // translation below, the legend's left edge at 10 lands on 13.5, and its one-pixel pen covers
    // exactly the column from 13 to 14.
    painter.setAntialiasing(true);
    painter.translate(3.0, 2.0);
    painter.setOpacity(box.opacity);
    painter.setPen(box.pen);
    painter.setBrush(box.brush);
    draw(painter);
    return image;
}

class OutlinedBox : public ::testing::TestWithParam<Box> {};

TEST_P(OutlinedBox, LooksAsQPainterDrawsIt)
{
    const Box& box = GetParam();
    const QImage expected =
        box_of(box, [&](QCPPainter& painter) { painter.drawRoundedRect(box.rect, box.radius, box.radius); });
    const QImage written =
        box_of(box, [&](QCPPainter& painter) { ASSERT_TRUE(draw_rect_on_image(painter, box.rect, box.radius)); });
    // Edges antialiased by another rasteriser: close, not equal.
    int off = 0;
    // Two measures are gathered: off counts pixels that are plainly wrong, such as a missing edge,
    // and total catches a slight error spread over the whole fill.
    double total = 0.0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb p = expected.pixel(x, y);
            const QRgb q = written.pixel(x, y);
            // The worst of the three channels stands for the pixel, so an error in one colour is
            // not averaged away.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            off += d > 64 ? 1 : 0;
            total += d;
        }
    }
    // Taken over all the device pixels, untouched background included: at ratio 1 the summed
    // difference must stay below 90 * 60 = 5400.
    const double mean = total / (expected.width() * expected.height());
    // Kept in the test report, so that a drift can be seen before it reaches the bound.
    RecordProperty("mean_difference", std::to_string(mean));
    EXPECT_EQ(off, 0);
    EXPECT_LT(mean, 1.0);
}

const QPen edge(QColor(0x80, 0x80, 0x80), 1.0);

// badge_ratio2 repeats badge's geometry at twice the pixel density. The opacity of 0.9 must
// multiply the alpha of fill and edge alike. no_fill and no_edge leave out one half of the drawing
// each, and a radius of 0 asks for square corners.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlinedBox,
    ::testing::Values(Box{"legend", 1.0, QRectF(10.0, 8.0, 61.0, 37.0), 0.0, QPen(QColor(0xCC, 0xCC, 0xCC)),
                          QColor(255, 255, 255, 204), 1.0},
                      Box{"badge", 1.0, QRectF(10.3, 8.6, 60.2, 20.7), 4.0, edge, QColor(0xFF, 0xF0, 0xD0), 0.9},
                      Box{"badge_zoomed", 1.0, QRectF(4.3, 5.6, 75.2, 40.7), 10.0, QPen(QColor(0xC0, 0x30, 0x30), 2.5),
                          QColor(0xFF, 0xE0, 0xE0, 230), 1.0},
                      Box{"badge_ratio2", 2.0, QRectF(10.3, 8.6, 60.2, 20.7), 4.0, edge, QColor(0xFF, 0xF0, 0xD0), 0.9},
                      Box{"no_fill", 1.0, QRectF(10.3, 8.6, 60.2, 20.7), 4.0, edge, Qt::NoBrush, 1.0},
                      Box{"no_edge", 2.0, QRectF(10.3, 8.6, 60.2, 20.7), 0.0, Qt::NoPen, QColor(0x30, 0x30, 0x90, 120),
                          1.0}),
    [](const ::testing::TestParamInfo<Box>& info) { return std::string(info.param.name); });

// Each case changes one thing about a painter the shapes can be written for.
struct Unmatched {
    const char* name;
    // Runs after the test has set up its painter, so it can override the hint, pen or brush set
    // there.
    std::function<void(QPainter&)> painter;
    bool box;  // the case for a box; otherwise for a band
};

void PrintTo(const Unmatched& unmatched, std::ostream* out)
{
    *out << unmatched.name;
}

class UnmatchedFill : public ::testing::TestWithParam<Unmatched> {};

TEST_P(UnmatchedFill, IsLeftToQPainter)
{
    const Unmatched& unmatched = GetParam();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(background);
    // A deep copy, taken before any painter opens on the image.
    const QImage before = image.copy();
    {
        QPainter painter(&image);
        // Boxes are written only with antialiasing and bands only without it, so each starts from
        // the setting its function accepts.
        painter.setRenderHint(QPainter::Antialiasing, unmatched.box);
        painter.setPen(edge);
        painter.setBrush(QColor(0x20, 0x60, 0xC0, 200));
        unmatched.painter(painter);
        const QRectF rect(5.0, 5.0, 30.0, 20.0);
        // False tells the caller to draw the shape with QPainter instead.
        EXPECT_FALSE(unmatched.box ? draw_rect_on_image(painter, rect, 3.0)
                                   : fill_rect_on_image(painter, rect, QColor(0x20, 0x60, 0xC0, 200)));
    }
    // A refusal must come before the first pixel is written; otherwise the caller's own drawing
    // would blend over a partial shape.
    EXPECT_EQ(image, before);
}

// Opacity is refused for a band, while OutlinedBox has boxes accepted at 0.9. A pen of width 0 is
// cosmetic in Qt: one device pixel wide whatever the transform.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnmatchedFill,
    ::testing::Values(
        Unmatched{"band_antialiased", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }, false},
        Unmatched{"band_scaled", [](QPainter& p) { p.scale(2.0, 2.0); }, false},
        Unmatched{"band_translucent_painter", [](QPainter& p) { p.setOpacity(0.5); }, false},
        Unmatched{"band_other_composition",
                  [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, false},
        Unmatched{"box_gradient_brush", [](QPainter& p) { p.setBrush(QLinearGradient(0, 0, 10, 10)); }, true},
        Unmatched{"box_dashed_edge", [](QPainter& p) { p.setPen(QPen(Qt::black, 1.0, Qt::DashLine)); }, true},
        Unmatched{"box_cosmetic_edge", [](QPainter& p) { p.setPen(QPen(Qt::black, 0.0)); }, true},
        Unmatched{"box_rotated", [](QPainter& p) { p.rotate(30.0); }, true},
        Unmatched{"box_unantialiased", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); }, true}),
    [](const ::testing::TestParamInfo<Unmatched>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
