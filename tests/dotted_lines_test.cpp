// SPDX-License-Identifier: GPL-3.0-or-later
// Dotted grid lines written straight into an image look as QPainter draws them, and every case
// it cannot match is left to QPainter with the image untouched.
#include "canvas_probe.h"
#include "plot/dotted_lines.h"
#include "plot/point_size.h"

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Draws grids of dotted lines into images by two routes and compares the pixels. picture_of sets
// up image, painter and pen alike for both, and a callback does the drawing, either with drawLine
// or with draw_dashed_lines_on_image. One test bounds the difference between the two pictures, and
// another checks that the reported rectangles hold each changed pixel. The last test starts from a
// plain painter, changes one thing through an Unmatched case, and expects a refusal that leaves
// the image as it was. This colour is both the fill and the mark of an unwritten pixel, so picture
// and check must share it.
const QColor background{0xFA, 0xFA, 0xFA};

// The grid's pen: light grey at an opacity, 0.8 pt wide, flat dots.
QPen grid_pen(double opacity, double zoom)
{
    QColor colour(0xB0, 0xB0, 0xB0);
    // The opacity travels in the pen colour's alpha. The painter's own opacity stays at 1, and
    // changing that instead is one of the refused cases below.
    colour.setAlphaF(opacity);
    QPen pen(colour, to_pixels(0.8, zoom));
    // Dash lengths are multiples of the pen's width, so dots scale with the zoom: a pen 2 pixels
    // wide gives dots of 2, gaps of 3.3 and a period of 5.3 pixels.
    pen.setDashPattern({1.0, 1.65});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

struct Grid {
    const char* name;
    double pixel_ratio;
    double zoom;
    double opacity;
    QRectF box;     // the lines run across it, vertical ones upwards
    double step_x;  // between vertical lines, from the box's left edge plus a fraction
    double step_y;
};

void PrintTo(const Grid& grid, std::ostream* out)
{
    *out << grid.name;
}

// The offsets 0.37 and 0.11 start the lines at fractions of a pixel, and the steps vary that
// fraction from line to line. For ratio1_zoom1, x runs from 5.37 in steps of 13.29 while below
// 142, which gives 11 vertical lines; y gives 10 horizontal ones.
std::vector<QLineF> lines_of(const Grid& grid)
{
    std::vector<QLineF> lines;
    const QRectF& box = grid.box;
    for (double x = box.left() + 0.37; x < box.right(); x += grid.step_x) {
        // Dashes are laid from a line's first point, so the order of the ends matters: a dot
        // starts at the bottom of the box and any cut one falls at the top.
        lines.emplace_back(x, box.bottom(), x, box.top());
    }
    for (double y = box.top() + 0.11; y < box.bottom(); y += grid.step_y) {
        lines.emplace_back(box.left(), y, box.right(), y);
    }
    return lines;
}

// As the grid's picture is drawn: opaque, antialiased (so shifted by half a pixel) and
// translated to the picture's origin.
QImage picture_of(const Grid& grid, const std::function<void(QCPPainter&, const std::vector<QLineF>&)>& draw)
{
    const QPoint origin(-4, 3);
    // The translation moves everything by (4, -3), so the margins must leave room on the right and
    // below. A box ending at (142, 98) gives 154 by 106 and ends at (146, 95) after the move.
    const QSize size(int(grid.box.right()) + 12, int(grid.box.bottom()) + 8);
    QImage picture(size * grid.pixel_ratio, QImage::Format_RGB32);
    // Set before the painter opens, so that the painter works in widget pixels: at ratio 2 the 154
    // by 106 picture has 308 by 212 pixels, and the lines need no scaling of their own.
    picture.setDevicePixelRatio(grid.pixel_ratio);
    picture.fill(background);
    QCPPainter painter(&picture);
    painter.setAntialiasing(true);
    painter.translate(-origin);
    painter.setPen(grid_pen(grid.opacity, grid.zoom));
    draw(painter, lines_of(grid));
    return picture;
}

class DottedGrid : public ::testing::TestWithParam<Grid> {};

TEST_P(DottedGrid, LooksAsQPainterDrawsIt)
{
    const Grid& grid = GetParam();
    const QImage expected = picture_of(grid, [](QCPPainter& painter, const std::vector<QLineF>& lines) {
        for (const QLineF& line : lines) {
            painter.drawLine(line);
        }
    });
    const QImage written = picture_of(grid, [](QCPPainter& painter, const std::vector<QLineF>& lines) {
        // A failed ASSERT_TRUE leaves only this lambda, so after a refusal the comparisons below
        // still run on the picture as it stands.
        ASSERT_TRUE(draw_dashed_lines_on_image(painter, lines.data(), int(lines.size())));
    });
    QImage blank(expected.size(), expected.format());
    blank.fill(background);
    // Guards the tolerance below: two pictures without visible lines would also agree within 2.
    ASSERT_GT(quorvane::testing::largest_difference(expected, blank), 20) << "the lines show";
    const int difference = quorvane::testing::largest_difference(written, expected);
    RecordProperty("largest_difference", difference);
    EXPECT_LE(difference, 2);
}

// The grid's kept picture keeps only these rectangles: a pixel written outside them would be lost.
TEST_P(DottedGrid, SaysWhereItWrote)
{
    const Grid& grid = GetParam();
    std::vector<QRect> touched;
    const QImage written = picture_of(grid, [&](QCPPainter& painter, const std::vector<QLineF>& lines) {
        ASSERT_TRUE(draw_dashed_lines_on_image(painter, lines.data(), int(lines.size()), &touched));
    });
    // One rectangle is expected for each line, in both directions together: 11 and 10 make 21 for
    // ratio1_zoom1.
    ASSERT_EQ(touched.size(), lines_of(grid).size());
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            if (written.pixel(x, y) != background.rgb()) {
                // The loops run over the image's own pixels, so the rectangles must be in those
                // too, not in widget pixels. Any line's rectangle may hold the pixel, since
                // crossing lines share some.
                ASSERT_TRUE(std::any_of(touched.begin(), touched.end(),
                                        [&](const QRect& rect) { return rect.contains(x, y); }))
                    << "at " << x << ", " << y;
            }
        }
    }
}

// Test names may hold only letters, digits and underscores, so 2_5 stands for a zoom of 2.5. The
// last box, 2.1 by 1.3, makes lines that can end before their first dot does.
INSTANTIATE_TEST_SUITE_P(
    Cases, DottedGrid,
    ::testing::Values(Grid{"ratio1_zoom1", 1.0, 1.0, 0.6, QRectF(5.0, 7.0, 137.0, 91.0), 13.29, 9.77},
                      Grid{"ratio1_zoom1_fractional_box", 1.0, 1.0, 0.3, QRectF(5.3, 7.7, 137.4, 91.15), 13.29, 9.77},
                      Grid{"ratio1_zoom2_5", 1.0, 2.5, 1.0, QRectF(5.3, 7.7, 137.4, 91.15), 21.13, 17.9},
                      Grid{"ratio2_zoom1", 2.0, 1.0, 0.6, QRectF(5.0, 7.0, 137.0, 91.0), 13.29, 9.77},
                      Grid{"ratio2_zoom1_fractional_box", 2.0, 1.0, 1.0, QRectF(5.3, 7.7, 137.4, 91.15), 7.01, 5.5},
                      Grid{"ratio2_zoom2_5", 2.0, 2.5, 0.3, QRectF(5.3, 7.7, 137.4, 91.15), 21.13, 17.9},
                      Grid{"ratio2_zoom0_7", 2.0, 0.7, 0.45, QRectF(5.3, 7.7, 137.4, 91.15), 13.29, 9.77},
                      Grid{"shorter_than_a_dot", 1.0, 2.5, 1.0, QRectF(5.3, 7.7, 2.1, 1.3), 0.4, 0.3}),
    [](const ::testing::TestParamInfo<Grid>& info) { return std::string(info.param.name); });

// Each case changes one thing about a painter the lines can be written for.
struct Unmatched {
    const char* name;
    // Runs before the fill, so it may replace the image outright; when empty, the image stays
    // RGB32.
    std::function<void(QImage&)> image;
    // Runs after the hint and the grid's pen are set, so it overrides them; when empty, only the
    // line or the image differs.
    std::function<void(QPainter&)> painter;
    QLineF line;
};

void PrintTo(const Unmatched& unmatched, std::ostream* out)
{
    *out << unmatched.name;
}

class UnmatchedPainter : public ::testing::TestWithParam<Unmatched> {};

TEST_P(UnmatchedPainter, IsLeftToQPainter)
{
    const Unmatched& unmatched = GetParam();
    QImage image(60, 40, QImage::Format_RGB32);
    if (unmatched.image) {
        unmatched.image(image);
    }
    image.fill(background);
    // A deep copy shares no pixels with image, so even a write straight into the image's memory
    // cannot change both and hide itself.
    const QImage before = image.copy();
    {
        // The inner scope ends the painter before the image is compared.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(grid_pen(1.0, 1.0));
        if (unmatched.painter) {
            unmatched.painter(painter);
        }
        EXPECT_FALSE(draw_dashed_lines_on_image(painter, &unmatched.line, 1));
    }
    EXPECT_TRUE(image == before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnmatchedPainter,
    ::testing::Values(
        Unmatched{"slanted_line", {}, {}, QLineF(2, 30, 50, 3)},
        Unmatched{"other_format", [](QImage& image) { image = image.convertToFormat(QImage::Format_RGB888); }, {},
                  QLineF(2, 30, 2, 3)},
        Unmatched{"rotated", {}, [](QPainter& p) { p.rotate(10.0); }, QLineF(2, 30, 2, 3)},
        Unmatched{"stretched", {}, [](QPainter& p) { p.scale(2.0, 1.0); }, QLineF(2, 30, 2, 3)},
        Unmatched{"solid_pen", {}, [](QPainter& p) { p.setPen(QPen(Qt::gray, 2.0)); }, QLineF(2, 30, 2, 3)},
        Unmatched{"round_dots",
                  {},
                  [](QPainter& p) {
                      // The pen is copied, changed in one property and set again, so its dashes,
                      // width and colour stay the grid's and the cap alone can cause the refusal.
                      QPen pen = p.pen();
                      pen.setCapStyle(Qt::RoundCap);
                      p.setPen(pen);
                  },
                  QLineF(2, 30, 2, 3)},
        Unmatched{"hairline",
                  {},
                  [](QPainter& p) {
                      QPen pen = p.pen();
                      // The dash pattern stays, so the width below one pixel is the only
                      // difference from the grid's pen.
                      pen.setWidthF(0.9);
                      p.setPen(pen);
                  },
                  QLineF(2, 30, 2, 3)},
        Unmatched{"gradient_pen",
                  {},
                  [](QPainter& p) {
                      QPen pen = p.pen();
                      pen.setBrush(QLinearGradient(0, 0, 60, 0));
                      p.setPen(pen);
                  },
                  QLineF(2, 30, 2, 3)},
        Unmatched{"clipped", {}, [](QPainter& p) { p.setClipRect(0, 0, 30, 20); }, QLineF(2, 30, 2, 3)},
        Unmatched{"aliased", {}, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); },
                  QLineF(2, 30, 2, 3)},
        Unmatched{"faded", {}, [](QPainter& p) { p.setOpacity(0.5); }, QLineF(2, 30, 2, 3)},
        Unmatched{"other_composition", {},
                  [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, QLineF(2, 30, 2, 3)}),
    [](const ::testing::TestParamInfo<Unmatched>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
