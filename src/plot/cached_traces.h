// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

/// Whether `painter` is one that the canvas's kept pictures are drawn on: a screen buffer
/// at a whole pixel ratio, not an export at another scale nor vector output.
[[nodiscard]] bool draws_kept_pictures(const QCPPainter* painter);

/// Traces drawn beneath the scene's traces, clipped to the axis rect like a graph. On screen
/// the grid's kept picture holds them (CachedGrid), so that while only a parameter moves they
/// cost nothing to redraw; on other painters they are stroked here.
class CachedTraces : public QCPLayerable {
public:
    /// Sits on `layer` of `plot`.
    CachedTraces(QCustomPlot* plot, QCPLayer* layer);

    /// The traces to draw and one pen per trace; the same `traces` pointer means unchanged points.
    void set_traces(std::shared_ptr<const std::vector<Trace>> traces, std::vector<QPen> pens);
    [[nodiscard]] bool empty() const { return !traces || traces->empty(); }
    /// Changes whenever the traces or their pens do.
    [[nodiscard]] std::uint64_t revision() const { return changes; }
    /// Strokes the traces at the plot's current axis ranges, clipped to its axis rect.
    void draw_traces(QCPPainter* painter) const;

protected:
    QRect clipRect() const override;
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    std::shared_ptr<const std::vector<Trace>> traces;
    std::vector<QPen> pens;
    std::uint64_t changes = 0;
};

}  // namespace quorvane
