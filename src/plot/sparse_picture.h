// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace quorvane {

/// An opaque picture kept as only the pieces of it that differ from its plain background.
/// Most of a dotted grid, and of the margins around the plot box, is background: kept whole,
/// the canvas's pictures were a quarter of the window's memory. Drawn, it fills its area with
/// the background and copies the pieces over it, which gives the picture's pixels exactly.
class SparsePicture {
public:
    SparsePicture() = default;
    /// Keeps the `source` device pixels of `image` (opaque there, everything not drawn on
    /// exactly `background`) to be drawn at `ratio` device pixels per logical pixel with their
    /// top left at `origin`, in logical pixels. `drawn`, where the caller knows them, are
    /// rectangles of the image's device pixels that hold everything drawn on the source;
    /// without them the source is searched.
    SparsePicture(const QImage& image, const QRect& source, int ratio, QPoint origin, const QColor& background,
                  const std::vector<QRect>* drawn = nullptr);

    [[nodiscard]] bool is_null() const { return area.isEmpty(); }
    /// Where it is drawn, in logical pixels.
    [[nodiscard]] QRect rect() const { return area; }
    /// The bytes of picture it keeps.
    [[nodiscard]] qsizetype kept_bytes() const;
    /// Draws it, one device pixel for one: `painter` draws without antialiasing at the
    /// picture's device pixel ratio, unrotated; its clip applies.
    void draw(QPainter& painter) const;

private:
    struct Piece {
        QPoint origin;  // logical pixels
        QImage image;
    };

    QRect area;
    QColor background;
    bool whole = false;  // one piece, the picture itself: nothing to fill
    std::vector<Piece> pieces;
};

/// Where `painter` draws into an image one device pixel for one at `ratio` (see
/// image_target()), the whole device pixels its logical origin lies at in that image.
[[nodiscard]] std::optional<QPoint> whole_pixel_shift(QPainter& painter, double ratio);

}  // namespace quorvane
