// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/sparse_picture.h"

#include <qcustomplot.h>

#include <array>
#include <vector>

namespace quorvane {

/// Draws the four axes of a plot exactly as QCustomPlot would, from a picture kept while
/// their ranges, ticks, labels, fonts, pens, the plot box and the pixel ratio stay the same.
/// A slider move changes none of these in most modes, yet laying out and drawing the tick
/// marks, tick labels and captions was a tenth of its cost. The picture holds everything
/// outside the plot box (the background, the grid's antialiased ends, the axes), taken from
/// the canvas where they were just drawn, as four sparse bands. The frame lines, which lie
/// on the box's edge and cover the curves there, are drawn anew on top: filled as whole
/// pixels where they cover them, else (zoomed, a hairline at a ratio of 2) blended from kept
/// strips of the axes drawn alone along the box's inner edges.
class CachedAxes : public QCPLayerable {
public:
    /// Takes over the axes of `plot` (they keep their settings on a layer that is never drawn)
    /// and sits on its "axes" layer. `background` is the plot's background colour.
    CachedAxes(QCustomPlot* plot, const QColor& background);

    /// Whether drawing at `pixel_ratio` covers every pixel of the canvas outside the plot box
    /// (the grid's kept picture covers the box): then the canvas need not clear its buffer.
    [[nodiscard]] bool covers_canvas(double pixel_ratio) const;
    /// Keeps the bands whole, not sparse, from their next redraw.
    void keep_pictures_whole() { whole = true; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    struct AxisLook {
        bool visible = false;
        int offset = 0;
        QCPRange range;
        QVector<double> ticks;
        QVector<QString> tick_labels;
        QString label;
        QFont label_font, tick_label_font;
        QColor label_colour, tick_label_colour;
        QPen base_pen, tick_pen;
        bool ticks_shown = false, tick_labels_shown = false;
        int tick_in = 0, tick_out = 0, label_padding = 0, tick_label_padding = 0, padding = 0;
        double tick_label_rotation = 0.0;
        QPen grid_pen;
        bool operator==(const AxisLook&) const = default;
    };
    struct Look {
        QSize size;
        QRect box;
        double pixel_ratio = 1.0;
        bool antialiased = true;
        QCP::PlottingHints hints;  // cached labels are drawn from pictures of their own
        bool scaled_hairlines = false;  // a pen of width 0 a logical pixel wide
        bool frame_whole = true;
        std::vector<AxisLook> axes;
        bool operator==(const Look&) const = default;
    };

    [[nodiscard]] Look current_look(const QCPPainter* painter) const;
    /// Draws the axes as their own layer would, with or without their frame lines, and
    /// `within_clip` the painter's clip as well where asked.
    void draw_axes(QCPPainter* painter, bool with_frame_lines, bool within_clip = false);
    /// Draws all of the canvas outside the plot box (`areas`) onto `painter`, which neither
    /// clips nor antialiases, and keeps it as the bands where the painter's image allows.
    void draw_and_keep_bands(QCPPainter* painter, const std::array<QRect, 4>& areas);
    void draw_frame_lines(QCPPainter* painter) const;
    /// Whether the frame lines cover whole device pixels at `pixel_ratio`.
    [[nodiscard]] bool frame_lines_whole(double pixel_ratio, bool scaled_hairlines) const;
    /// The axes drawn alone on transparent strips along the inner edges of `box`, as wide
    /// as the frame lines and tick marks reach into it.
    void make_edges(const QRect& box);

    struct Edge {
        QPoint origin;  // logical pixels
        QImage image;
    };

    QCPLayer* settings_layer = nullptr;  // where the axes are, hidden
    QCPLayer* grid_layer = nullptr;      // drawn beneath the axes in the picture
    QColor background;
    Look cached;
    std::vector<SparsePicture> bands;  // the picture, around the plot box
    bool whole = false;
    std::vector<Edge> edges;  // empty while the frame lines cover whole pixels
};

}  // namespace quorvane
