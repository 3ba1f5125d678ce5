// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_scene.h"

#include <qcustomplot.h>

namespace quorvane {

/// Draws one scene text: aligned on its rotated extent, optional square or rounded
/// box with its own opacity, never clipped to the axis rect.
class SceneTextItem : public QCPAbstractItem {
public:
    /// `offset` shifts the text by that many pixels from its anchor; `zoom` scales its
    /// font, box margin and box edge.
    SceneTextItem(QCustomPlot* plot, const Text& text, QPointF offset = {}, double zoom = 1.0);

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

protected:
    void draw(QCPPainter* painter) override;

private:
    Text text;
    QFont font;
    QPointF offset;
    double zoom;
    QCPItemPosition* position;
};

}  // namespace quorvane
