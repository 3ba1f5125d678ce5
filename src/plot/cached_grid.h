// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/sparse_picture.h"

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

namespace quorvane {

class CachedTraces;

/// Draws the grids of the bottom and left axes exactly as QCustomPlot would, from a picture
/// kept while the plot box, the ticks, the pens and the pixel ratio stay the same. Stroking
/// the dotted grid is a large share of a redraw, and dragging a parameter slider changes
/// none of it. The picture is taken from the canvas where the lines were just drawn, and kept
/// sparse: only the lines' own pixels, not the whole box. The axes' own grids keep their
/// settings but are no longer drawn themselves.
class CachedGrid : public QCPLayerable {
public:
    /// Takes over the grids of `plot`'s xAxis and yAxis; sits on its "grid" layer, above
    /// nothing but the plot's `background` colour.
    CachedGrid(QCustomPlot* plot, const QColor& background);

    /// Also keeps `traces` (drawn above the grid lines) in the picture while they, the axis
    /// ranges and the rest stay the same: then they are copied with the grid, not stroked.
    void keep_traces_beneath(const CachedTraces* traces) { beneath = traces; }
    /// Keeps the picture whole, not sparse, from its next redraw.
    void keep_picture_whole() { whole = true; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    struct Lines {
        QRect box;
        std::vector<QPen> pens;                   // per grid, in draw order; NoPen when hidden
        std::vector<std::vector<double>> pixels;  // tick positions per grid
        double pixel_ratio = 1.0;
        bool antialiased = true;
        std::uint64_t beneath_revision = 0;  // with traces beneath: theirs, and the ranges they depend on
        QCPRange x_range, y_range;
        bool operator==(const Lines&) const = default;
    };

    [[nodiscard]] Lines current_lines(const QCPPainter* painter) const;
    /// Draws the lines; returns whether all were written straight into the painter's image,
    /// and adds the rectangles they were written in to `touched`.
    bool draw_lines(QCPPainter* painter, const Lines& lines, std::vector<QRect>* touched = nullptr) const;

    std::vector<QCPAxis*> axes;  // whose grids this draws, in the grids' draw order
    const CachedTraces* beneath = nullptr;
    bool whole = false;
    QColor background;
    Lines cached;
    SparsePicture picture;
};

}  // namespace quorvane
