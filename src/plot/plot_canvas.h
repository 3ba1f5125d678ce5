// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_overlay.h"
#include "plot/plot_scene.h"

#include <qcustomplot.h>

namespace quorvane {

class CachedTraces;

/// The plot widget. It knows nothing of modes: it renders whatever scene it is given.
class PlotCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit PlotCanvas(QWidget* parent = nullptr);

    /// Replaces everything on the plot by `scene`, plus `overlay`, and repaints before returning.
    void render(const PlotScene& scene, const PlotOverlay& overlay = {});

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void add_graph(const QList<QPointF>& points, const QPen& pen, const QString& label);
    void add_marker(const PointMarker& marker);
    void add_overlay(const PlotOverlay& overlay);

    CachedTraces* traces_beneath;
    QCPLayer* text_layer;
    QCPLayer* marker_layer;
};

}  // namespace quorvane
