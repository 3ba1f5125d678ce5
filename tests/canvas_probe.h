// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel probes on a grab of the canvas: does it draw what the scene says, where it says?
#pragma once

#include "plot/plot_canvas.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quorvane::testing {

/// `widget` drawn at `ratio` device pixels per pixel, over white.
inline QImage rendered(QWidget& widget, double ratio)
{
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

/// The canvas as the screen shows it, one image pixel per device pixel.
inline QImage grab_canvas(PlotCanvas& canvas)
{
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// Widget pixel of a data point.
inline QPointF pixel_of(const PlotCanvas& canvas, double x, double y)
{
    return {canvas.xAxis->coordToPixel(x), canvas.yAxis->coordToPixel(y)};
}

/// Whether a pixel near `centre` (within `radius` widget pixels) is within `tolerance`
/// of `colour` in every channel.
inline bool colour_near(const QImage& image, QPointF centre, const QColor& colour, int radius = 3,
                        int tolerance = 40, double pixel_ratio = 1.0)
{
    const QPoint c = (centre * pixel_ratio).toPoint();
    const int r = int(radius * pixel_ratio);
    for (int y = c.y() - r; y <= c.y() + r; ++y) {
        for (int x = c.x() - r; x <= c.x() + r; ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) <= tolerance && std::abs(p.green() - colour.green()) <= tolerance &&
                std::abs(p.blue() - colour.blue()) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

/// The most any channel of any pixel differs by; INT_MAX when the sizes differ.
inline int largest_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return std::numeric_limits<int>::max();
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

}  // namespace quorvane::testing
