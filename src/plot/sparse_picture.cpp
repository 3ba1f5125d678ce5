// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/sparse_picture.h"

#include "plot/raster_stroke.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorvane {

namespace {

// Joins rectangles while one that holds both adds fewer pixels than a copy of its own costs.
void join_near_rects(std::vector<QRect>& rects)
{
    constexpr qsizetype pixels_per_copy = 2048;
    const auto area = [](const QRect& r) { return qsizetype(r.width()) * r.height(); };
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const QRect both = rects[i] | rects[j];
                if (area(both) - area(rects[i]) - area(rects[j]) < pixels_per_copy) {
                    rects[i] = both;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// Nonzero where a device pixel differs from the (opaque) background.
std::uint32_t difference(QRgb pixel, QRgb background)
{
    return (pixel | 0xff000000U) ^ background;
}

// The rectangles, in `source`'s device pixels, that hold every pixel drawn on it. Rows drawn
// across more than an eighth of the width (a horizontal grid line, a title) are kept as runs
// of rows, as wide as what is drawn in them; what is drawn in the other rows (a vertical grid
// line, tick labels) as runs of columns, as tall as what those rows draw in them. The loops
// are plain ones over the pixels, which the compiler vectorises.
std::vector<QRect> drawn_rects(const QImage& image, const QRect& source, QRgb background)
{
    const int width = source.width();
    const int height = source.height();
    const auto line_at = [&](int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(source.top() + y)) + source.left();
    };
    std::vector<QRect> rects;
    std::vector<std::uint8_t> narrow_rows(std::size_t(height), 0);  // drawn on, but not widely
    std::vector<std::uint32_t> columns(std::size_t(width), 0);      // nonzero where a narrow row draws
    const std::vector<QRgb> blank(std::size_t(width), background);  // most rows, found at memcmp's speed
    QRect wide_run;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = line_at(y);
        int count = 0;
        if (std::memcmp(line, blank.data(), std::size_t(width) * sizeof(QRgb)) != 0) {
            for (int x = 0; x < width; ++x) {
                count += int(difference(line[x], background) != 0);
            }
        }
        if (count * 8 > width) {
            int left = 0;
            while (difference(line[left], background) == 0) {
                ++left;
            }
            int right = width - 1;
            while (difference(line[right], background) == 0) {
                --right;
            }
            wide_run |= QRect(left, y, right - left + 1, 1);
            continue;
        }
        if (!wide_run.isEmpty()) {
            rects.push_back(wide_run);
            wide_run = QRect();
        }
        if (count == 0) {
            continue;
        }
        narrow_rows[std::size_t(y)] = 1;
        for (int x = 0; x < width; ++x) {
            columns[std::size_t(x)] |= difference(line[x], background);
        }
    }
    if (!wide_run.isEmpty()) {
        rects.push_back(wide_run);
    }
    for (int x = 0; x < width;) {
        if (columns[std::size_t(x)] == 0) {
            ++x;
            continue;
        }
        const int left = x;
        while (x < width && columns[std::size_t(x)] != 0) {
            ++x;
        }
        const auto draws_in_run = [&](int y) {
            if (narrow_rows[std::size_t(y)] == 0) {
                return false;
            }
            const QRgb* line = line_at(y);
            return std::any_of(line + left, line + x, [&](QRgb pixel) { return difference(pixel, background) != 0; });
        };
        int top = 0;
        while (!draws_in_run(top)) {
            ++top;
        }
        int bottom = height - 1;
        while (!draws_in_run(bottom)) {
            --bottom;
        }
        rects.emplace_back(QPoint(left, top), QPoint(x - 1, bottom));
    }
    return rects;
}

}  // namespace

SparsePicture::SparsePicture(const QImage& image, const QRect& source, int ratio, QPoint origin,
                             const QColor& background, const std::vector<QRect>* drawn)
    : background(background)
{
    const QSize size = source.size() / ratio;
    area = QRect(origin, size);
    // In whole logical pixels, so that each piece is drawn one device pixel for one.
    std::vector<QRect> rects;
    std::vector<QRect> found;
    if (drawn == nullptr) {
        found = drawn_rects(image, source, background.rgb());
    } else {
        for (const QRect& rect : *drawn) {
            found.push_back((rect & source).translated(-source.topLeft()));
        }
    }
    for (const QRect& device : found) {
        if (!device.isEmpty()) {
            rects.emplace_back(QPoint(device.left() / ratio, device.top() / ratio),
                               QPoint(device.right() / ratio, device.bottom() / ratio));
        }
    }
    join_near_rects(rects);
    qsizetype kept = 0;
    for (const QRect& rect : rects) {
        kept += qsizetype(rect.width()) * rect.height();
    }
    // Mostly drawn on (traces kept beneath a grid): one piece, copied as the picture was.
    whole = 4 * kept > 3 * qsizetype(size.width()) * size.height();
    if (whole) {
        rects = {QRect(QPoint(0, 0), size)};
    }
    for (const QRect& rect : rects) {
        QImage piece = image.copy(QRect(source.topLeft() + rect.topLeft() * ratio, rect.size() * ratio));
        // Opaque, so the same pixels either way; copied plainly where an alpha would be blended.
        if (piece.format() == QImage::Format_ARGB32_Premultiplied) {
            piece.reinterpretAsFormat(QImage::Format_RGB32);
        }
        piece.setDevicePixelRatio(ratio);
        pieces.push_back({origin + rect.topLeft(), std::move(piece)});
    }
}

qsizetype SparsePicture::kept_bytes() const
{
    qsizetype bytes = 0;
    for (const Piece& piece : pieces) {
        bytes += piece.image.sizeInBytes();
    }
    return bytes;
}

void SparsePicture::draw(QPainter& painter) const
{
    if (!whole) {
        painter.fillRect(area, background);
    }
    for (const Piece& piece : pieces) {
        painter.drawImage(piece.origin, piece.image);
    }
}

std::optional<QPoint> whole_pixel_shift(QPainter& painter, double ratio)
{
    const std::optional<RasterTarget> target = image_target(painter);
    if (!target || target->scale != ratio || target->transform.type() > QTransform::TxScale) {
        return std::nullopt;
    }
    const double dx = target->transform.dx();
    const double dy = target->transform.dy();
    if (dx != std::round(dx) || dy != std::round(dy)) {
        return std::nullopt;
    }
    return QPoint(int(dx), int(dy));
}

}  // namespace quorvane
