// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace quorvane {

/// The legend's box, drawn beneath the legend in place of QCPLegend's own: the same fill and
/// border, written straight into the canvas image where it can be. QPainter hands the rows of
/// a box as tall as the legend to a pool of threads, and on a busy machine waiting for them
/// costs more than the fill itself, on every redraw. On screen the box is copied from a kept
/// image: blending its translucent fill again cost more than copying.
class LegendFrame : public QCPLayerable {
public:
    /// Takes over `legend`'s brush and border pen (the legend then draws no box of its own)
    /// and sits on a layer of its own just beneath the legend's.
    LegendFrame(QCustomPlot* plot, QCPLegend* legend);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    /// The box from its kept image; false where the painter cannot take one.
    bool draw_kept(QCPPainter* painter, const QRectF& box);
    void paint_box(QPainter& painter, const QRectF& box) const;

    QCPLegend* legend;
    QBrush brush;
    QPen pen;
    // The box's image, and what it was drawn for: the box's size, its place within the
    // image's first device pixel, the scale and the hints.
    struct Look {
        QSizeF size;
        QPointF origin;
        double scale = 0.0;
        int hints = 0;
        bool operator==(const Look&) const = default;
    };
    Look kept_look;
    QImage kept;
};

}  // namespace quorvane
