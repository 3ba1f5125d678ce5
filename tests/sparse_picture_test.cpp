// SPDX-License-Identifier: GPL-3.0-or-later
// A sparse picture, drawn over anything, gives back exactly the pixels it was taken from, and
// keeps only a small part of them where most are background.
#include "plot/sparse_picture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace quorvane {
namespace {

// Each test paints a picture on a canvas, builds a SparsePicture from a rectangle of it, draws
// that over a differently coloured target and compares pixels. The parameterized test runs
// canvas_with, then the constructor, then draw, and expects source pixels inside the drawn
// rectangle and untouched target pixels outside it. It also bounds kept_bytes against the size of
// the full rectangle. Two further tests cover rectangles supplied by the caller and a clipped
// painter.
const QColor background{0xFA, 0xFA, 0xFA};

struct Content {
    const char* name;
    int ratio;
    bool sparse;  // whether it should keep under a quarter of the picture
    std::function<void(QPainter&)> draw;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Content;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Content& content, std::ostream* out)
{
    *out << content.name << " at ratio " << content.ratio;
}

// A 300 x 200 canvas (logical pixels) holding the content in its source rectangle.
constexpr QSize canvas_size(300, 200);
const QRect source_area(20, 30, 250, 150);

QImage canvas_with(const Content& content)
{
    QImage image(canvas_size * content.ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is created, so that the drawing code works in logical units at either
    // ratio; at ratio 2 the image itself has 600 x 400 pixels.
    image.setDevicePixelRatio(content.ratio);
    image.fill(Qt::red);  // outside the source: not background, and never to be taken
    QPainter painter(&image);
    painter.fillRect(source_area, background);
    // Wide pens and text would otherwise spill onto the red margin.
    painter.setClipRect(source_area);
    painter.setRenderHint(QPainter::Antialiasing);
    content.draw(painter);
    return image;
}

QRect device_source(int ratio)
{
    // Position and size are scaled separately because the right and bottom of a QRect are
    // inclusive: at ratio 2 the right edge is 539, not 2 * 269 = 538.
    return QRect(source_area.topLeft() * ratio, source_area.size() * ratio);
}

class SparsePictureContent : public ::testing::TestWithParam<Content> {};

TEST_P(SparsePictureContent, DrawsExactlyThePixelsItWasTakenFrom)
{
    const Content& content = GetParam();
    const QImage original = canvas_with(content);
    // Differs from the source's corner (20, 30), so a picture drawn back at its old place fails.
    const QPoint origin(7, 11);
    const SparsePicture picture(original, device_source(content.ratio), content.ratio, origin, background);

    QImage target(QSize(280, 200) * content.ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(content.ratio);
    // Neither the background nor the red margin, so a background pixel left unpainted shows up as
    // a mismatch.
    target.fill(QColor(0x20, 0x80, 0x40));
    const QImage before = target.copy();
    {
        // The inner block ends the painter before the target's pixels are read.
        QPainter painter(&target);
        picture.draw(painter);
    }
    const QRect drawn(origin * content.ratio, source_area.size() * content.ratio);
    const QRect taken = device_source(content.ratio);
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QPoint at(x, y);
            // Both rectangles are in device pixels, so the offset between their corners maps one
            // to the other: at ratio 1, target (7, 11) must equal source (20, 30).
            const QRgb expected = drawn.contains(at) ? original.pixel(at - drawn.topLeft() + taken.topLeft()) : before.pixel(at);
            ASSERT_EQ(target.pixel(at), expected) << "at " << x << ", " << y;
        }
    }
    // Four bytes a pixel: 250 * 150 * 4 = 150000 at ratio 1, so a sparse case must keep fewer than
    // 37500.
    const qsizetype whole = qsizetype(taken.width()) * taken.height() * 4;
    if (content.sparse) {
        EXPECT_LT(4 * picture.kept_bytes(), whole);
    }
    EXPECT_LE(picture.kept_bytes(), whole);
}

void dotted_grid(QPainter& painter)
{
    // The translucent pen and the fractional positions give many blended shades, which have to
    // come back exactly and not just as pen or background.
    QPen pen(QColor(0xB0, 0xB0, 0xB0, 150), 1.1);
    pen.setDashPattern({1.0, 1.65});
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (double x = 24.37; x < 270.0; x += 41.3) {
        painter.drawLine(QLineF(x, 178.0, x, 31.0));
    }
    for (double y = 33.2; y < 180.0; y += 29.7) {
        painter.drawLine(QLineF(21.0, y, 268.0, y));
    }
}

void tick_labels(QPainter& painter)
{
    painter.setPen(Qt::black);
    for (int i = 0; i < 5; ++i) {
        painter.drawText(QPointF(30.0, 50.0 + 30.0 * i), QString::number(0.5 * i, 'f', 1));
        painter.drawText(QPointF(60.0 + 45.0 * i, 172.0), QString::number(2 * i));
    }
    painter.drawLine(QLineF(50.5, 30.0, 50.5, 180.0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SparsePictureContent,
    ::testing::Values(Content{"blank", 1, true, [](QPainter&) {}},
                      Content{"one_dot_in_each_corner", 1, true,
                              [](QPainter& painter) {
                                  // The corners are inclusive, so each dot lies inside the area.
                                  // One bounding rectangle around them would be the whole source,
                                  // so the quarter limit holds only if the dots are kept as
                                  // separate pieces.
                                  for (const QPoint corner : {source_area.topLeft(), source_area.topRight(),
                                                              source_area.bottomLeft(), source_area.bottomRight()}) {
                                      painter.fillRect(QRect(corner, QSize(1, 1)), Qt::black);
                                  }
                              }},
                      Content{"dotted_grid", 1, true, dotted_grid},
                      Content{"dotted_grid", 2, true, dotted_grid},
                      Content{"tick_labels", 1, true, tick_labels},
                      Content{"tick_labels", 2, true, tick_labels},
                      Content{"a_curve_across_everything", 1, false,
                              [](QPainter& painter) {
                                  painter.setPen(QPen(Qt::blue, 3.0));
                                  for (int i = 0; i < 12; ++i) {
                                      painter.drawLine(QLineF(20.0, 30.0 + 13.0 * i, 270.0, 180.0 - 11.0 * i));
                                  }
                                  // The translucent wash changes every pixel of the source,
                                  // leaving no background to skip; the picture must still be exact
                                  // and no larger than the plain pixels.
                                  painter.fillRect(QRectF(20.0, 30.0, 250.0, 150.0), QColor(0, 0, 0, 40));
                              }}),
    [](const ::testing::TestParamInfo<Content>& info) {
        // The ratio keeps names unique, as gtest requires, where the same content appears at two
        // ratios.
        return std::string(info.param.name) + "_ratio" + std::to_string(info.param.ratio);
    });

TEST(SparsePicture, KnownRectanglesNeedNoSearchAndKeepNoMore)
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(background);
    image.setPixel(30, 40, qRgb(0, 0, 0));
    const std::vector<QRect> drawn{QRect(28, 38, 5, 5)};
    const SparsePicture picture(image, image.rect(), 1, QPoint(0, 0), background, &drawn);
    // The 5 x 5 rectangle is kept whole, 100 bytes, though only one pixel in it differs from the
    // background.
    EXPECT_EQ(picture.kept_bytes(), 5 * 5 * 4);
    QImage target(100, 80, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    picture.draw(painter);
    painter.end();
    EXPECT_EQ(target, image);
}

TEST(SparsePicture, KeepsToThePaintersClip)
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(background);
    image.setPixel(10, 10, qRgb(0, 0, 0));
    image.setPixel(90, 70, qRgb(0, 0, 0));
    const SparsePicture picture(image, image.rect(), 1, QPoint(0, 0), background);
    QImage target(100, 80, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    // The clip covers x from 0 to 49, so one dot and part of the background lie on each side of
    // it. The checks below show that both the kept pieces and the background fill respect it.
    painter.setClipRect(QRect(0, 0, 50, 80));
    picture.draw(painter);
    painter.end();
    EXPECT_EQ(target.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(20, 20), background.rgb());
    EXPECT_EQ(target.pixel(90, 70), QColor(Qt::red).rgb());
    EXPECT_EQ(target.pixel(60, 20), QColor(Qt::red).rgb());
}

}  // namespace
}  // namespace quorvane
