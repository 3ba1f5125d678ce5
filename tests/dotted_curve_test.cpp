// SPDX-License-Identifier: GPL-3.0-or-later
// Dotted curves stamped dot by dot carry the ink QPainter's dashes do, where they do, and
// every pen they cannot stand for is left to the stroker with the image untouched.
#include "canvas_probe.h"
#include "plot/dotted_curve.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

QPen dotted_pen(double width)
{
    QPen pen(QColor(0x70, 0x70, 0x70), width);
    pen.setDashPattern({1.0, 1.65});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

struct Curve {
    const char* name;
    double pixel_ratio;
    double width;
    std::vector<QPointF> points;
};

void PrintTo(const Curve& curve, std::ostream* out)
{
    *out << curve.name;
}

std::vector<QPointF> circle(QPointF centre, double radius)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 180; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 180;
        points.push_back(centre + radius * QPointF(std::cos(angle), std::sin(angle)));
    }
    return points;
}

// `draw` on a white image of 200 x 200 widget pixels at the curve's pixel ratio.
QImage drawn(const Curve& curve, const std::function<void(QPainter&)>& draw)
{
    QImage image(QSize(200, 200) * curve.pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(curve.pixel_ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dotted_pen(curve.width));
    draw(painter);
    return image;
}

// The darkness a picture holds, in levels summed over its pixels and channels.
double ink(const QImage& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += 3 * 255 - qRed(p) - qGreen(p) - qBlue(p);
        }
    }
    return sum;
}

// The mean difference, in levels, over the pixels either picture inks.
double mean_inked_difference(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    int inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p != qRgb(255, 255, 255) || q != qRgb(255, 255, 255)) {
                sum += std::abs(qGray(p) - qGray(q));
                ++inked;
            }
        }
    }
    return inked > 0 ? sum / inked : 0.0;
}

class DottedCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(DottedCurve, CarriesTheInkOfQPaintersDashesWhereTheyLie)
{
    const Curve& curve = GetParam();
    const QImage stamped = drawn(curve, [&](QPainter& painter) {
        ASSERT_TRUE(stamp_dotted_polyline(painter, curve.points.data(), int(curve.points.size())));
    });
    const QImage stroked = drawn(curve, [&](QPainter& painter) {
        painter.drawPolyline(curve.points.data(), int(curve.points.size()));
    });
    // As much ink, within a tenth, and where QPainter puts it: a dot out of phase would
    // differ by most of its darkness over every inked pixel.
    EXPECT_NEAR(ink(stamped) / ink(stroked), 1.0, 0.1);
    const double mean = mean_inked_difference(stamped, stroked);
    RecordProperty("mean_inked_difference", std::to_string(mean));
    EXPECT_LT(mean, 25.0);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, DottedCurve,
    ::testing::Values(Curve{"circle", 1.0, 1.6, circle({100.0, 100.0}, 80.0)},
                      Curve{"circle_2x", 2.0, 1.6, circle({100.3, 99.7}, 60.0)},
                      Curve{"diagonal", 1.0, 1.6, {{10.0, 190.0}, {190.2, 10.4}}},
                      Curve{"widest_dots", 1.0, 2.0, circle({100.0, 100.0}, 70.0)},
                      Curve{"horizontal", 1.0, 1.6, {{5.0, 50.5}, {195.0, 50.5}}}));

// Pens it cannot stand for are left to the stroker, with the image untouched.
TEST(DottedCurveRefusals, LeavesOtherPensToTheStroker)
{
    const std::vector<QPointF> line{{10.0, 10.0}, {150.0, 120.0}};
    QPen solid(Qt::black, 1.6);
    QPen dashed = dotted_pen(1.6);
    dashed.setDashPattern({3.7, 1.6});
    QPen round_dots = dotted_pen(1.6);
    round_dots.setCapStyle(Qt::RoundCap);
    QPen hairline = dotted_pen(0.0);
    QPen zoomed = dotted_pen(4.0);  // dots large enough to show their corners
    for (const QPen& pen : {solid, dashed, round_dots, hairline, zoomed}) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage before = image;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        EXPECT_FALSE(stamp_dotted_polyline(painter, line.data(), int(line.size())));
        painter.end();
        EXPECT_EQ(image, before);
    }
}

}  // namespace
}  // namespace quorvane
