// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

#include <memory>
#include <vector>

namespace quorvane {

/// Draws a set of traces from a picture kept while the traces, their pens, the axis ranges,
/// the plot box and the pixel ratio stay the same. Traces that only change with the axes
/// (pinned curves) then cost one image copy per redraw instead of their strokes.
class CachedTraces : public QCPLayerable {
public:
    /// Sits on `layer` of `plot`, clipped to its axis rect like a graph.
    CachedTraces(QCustomPlot* plot, QCPLayer* layer);

    /// The traces to draw and one pen per trace; the same `traces` pointer means unchanged points.
    void set_traces(std::shared_ptr<const std::vector<Trace>> traces, std::vector<QPen> pens);

protected:
    QRect clipRect() const override;
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    struct View {
        std::shared_ptr<const std::vector<Trace>> traces;
        std::vector<QPen> pens;
        QRect box;
        QCPRange x_range;
        QCPRange y_range;
        double pixel_ratio = 1.0;
        bool antialiased = true;
        bool operator==(const View&) const = default;
    };

    void draw_traces(QCPPainter* painter, const View& view) const;

    View current;
    View cached;
    QImage picture;
};

}  // namespace quorvane
