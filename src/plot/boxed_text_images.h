// SPDX-License-Identifier: GPL-3.0-or-later
// Boxed texts (the damping badge, a warning) kept as images of their device pixels. A replot
// draws the badge the last one drew; blending its translucent box and its glyphs again costs
// far more than copying the finished picture.
#pragma once

#include "plot/plot_scene.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace quorvane {

class BoxedTextImages {
public:
    /// Everything that decides a boxed text's pixels.
    struct Look {
        QString text;
        QFont font;
        int flags = 0;
        QColor colour;
        TextBox box;
        double edge_width = 0.0;  // of the box's edge, logical pixels
        double scale = 1.0;       // device pixels per logical pixel
        QPointF origin;           // of the text block in the image, device pixels
        QSize size;               // of the image
        int hints = 0;
        int dpi = 96;  // of the device drawn on
        bool operator==(const Look&) const = default;
    };

    /// The image kept for `look`, or a transparent one of its size painted now by `paint`,
    /// whose painter is set to `look`'s hints, scale and origin.
    [[nodiscard]] const QImage& get(const Look& look, const std::function<void(QPainter&)>& paint);
    /// Starts a new round of drawing: images the last round did not draw are dropped. The
    /// canvas calls it once per replot.
    void next_round();
    [[nodiscard]] std::size_t size() const { return kept.size(); }
    /// At most this many are kept; the oldest made goes first.
    static constexpr std::size_t most_kept = 16;

private:
    struct Entry {
        Look look;
        QImage image;
        std::uint64_t used = 0;
    };
    std::vector<Entry> kept;
    std::uint64_t round = 1;
};

}  // namespace quorvane
