// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace quorvane {

/// The legend's box, drawn beneath the legend in place of QCPLegend's own: the same fill and
/// border, written straight into the canvas image where it can be. QPainter hands the rows of
/// a box as tall as the legend to a pool of threads, and on a busy machine waiting for them
/// costs more than the fill itself, on every redraw.
class LegendFrame : public QCPLayerable {
public:
    /// Takes over `legend`'s brush and border pen (the legend then draws no box of its own)
    /// and sits on a layer of its own just beneath the legend's.
    LegendFrame(QCustomPlot* plot, QCPLegend* legend);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    QCPLegend* legend;
    QBrush brush;
    QPen pen;
};

}  // namespace quorvane
