// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_overlay.h"
#include "plot/plot_scene.h"

#include <qcustomplot.h>

namespace quorvane {

class CachedLegendItem;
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

    /// Takes the entries of the traces beneath out of the legend, for the scene's to go first.
    void take_overlay_entries();

    CachedTraces* traces_beneath;
    // Legend entries of the traces beneath, kept while the same traces are passed again.
    std::shared_ptr<const std::vector<Trace>> entries_source;
    std::vector<QPen> entries_pens;
    std::vector<CachedLegendItem*> overlay_entries;
    QCPLayer* text_layer;
    QCPLayer* marker_layer;
};

}  // namespace quorvane
