// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/device_image.h"

#include <QPaintEngine>

#include <cmath>

namespace quorvane {

// Tests whether a painter can take ready-made images pixel for pixel, and sizes, creates and
// blends such images. The corner that device_pixels() works out is where draw_device_image()
// expects to put the image, so both count in device pixels.
std::optional<double> copyable_scale(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const int device_type = painter.device() != nullptr ? painter.device()->devType() : QInternal::Widget;
    // A widget's raster painter draws into the window's image: QPainter::drawImage() copies into
    // it as into any other.
    const bool raster_device =
        device_type == QInternal::Image || device_type == QInternal::Pixmap || device_type == QInternal::Widget;
    // The negated comparison also turns away a NaN scale, and m22 must equal m11, so mirrored or
    // unevenly scaled painters give none.
    if (!raster_device || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster || device.type() > QTransform::TxScale ||
        !(scale > 0.0) || device.m22() != scale || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return std::nullopt;
    }
    return scale;
}

QImage blank_device_image(QSize size, int dpi)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dots_per_metre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    // A new QImage's pixels are uninitialised until filled.
    image.fill(Qt::transparent);
    return image;
}

DevicePixels device_pixels(const QRectF& device, double reach)
{
    // Rounding outwards keeps partly covered pixels: left 10.3 and right 20.2 with reach 1 give 9
    // and 22, so width 13 and origin 1.3.
    const QPoint corner(int(std::floor(device.left() - reach)), int(std::floor(device.top() - reach)));
    const QPoint end(int(std::ceil(device.right() + reach)), int(std::ceil(device.bottom() + reach)));
    return {corner, QSize(end.x() - corner.x(), end.y() - corner.y()), device.topLeft() - QPointF(corner)};
}

void draw_device_image(QPainter& painter, QPoint corner, const QImage& image)
{
    painter.save();
    // Cancels the whole mapping to the device, so that `corner` counts device pixels even under a
    // scaled painter.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(corner, image);
    painter.restore();
}

}  // namespace quorvane
