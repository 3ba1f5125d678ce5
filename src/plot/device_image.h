// SPDX-License-Identifier: GPL-3.0-or-later
// Kept images copied into a painter's image one device pixel for one: the canvas keeps
// pictures of what a redraw draws again unchanged (a badge, the legend's box).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <optional>

namespace quorvane {

/// The device pixels per logical pixel of `painter`, where it takes images one device pixel for
/// one: a raster image, pixmap or widget, unrotated, fully opaque, blending over. None on a
/// vector file or at a slant.
[[nodiscard]] std::optional<double> copyable_scale(const QPainter& painter);

/// A transparent image of `size` device pixels at `dpi`, for drawing what will be copied.
[[nodiscard]] QImage blank_device_image(QSize size, int dpi);

/// The whole device pixels that hold `device` (a rectangle in device pixels) and `reach` more
/// around it, and where `device`'s top left falls in them.
struct DevicePixels {
    QPoint corner;
    QSize size;
    QPointF origin;  // of `device`, from `corner`
};
[[nodiscard]] DevicePixels device_pixels(const QRectF& device, double reach);

/// A blank image of `pixels`' size drawn by `paint` with its painter's origin at
/// `pixels.origin`, `scale` device pixels to the logical one, and `hints`.
template <typename Paint>
[[nodiscard]] QImage painted_device_image(const DevicePixels& pixels, double scale, int dpi, int hints, Paint paint)
{
    QImage image = blank_device_image(pixels.size, dpi);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::RenderHints(hints));
    painter.translate(pixels.origin);
    painter.scale(scale, scale);
    paint(painter);
    return image;
}

/// Blends `image` (device pixels) over `painter`'s device with its top left at `corner`.
void draw_device_image(QPainter& painter, QPoint corner, const QImage& image);

}  // namespace quorvane
