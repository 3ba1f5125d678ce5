// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

#include <vector>

namespace quorvane {

/// Indices (ascending, first and last included) of the vertices a polyline keeps so that
/// every dropped vertex lies within `tolerance` of the kept polyline. A non-finite vertex
/// is always kept, and so are its neighbours: it breaks the line in two.
[[nodiscard]] std::vector<int> vertices_to_keep(const std::vector<QPointF>& polyline, double tolerance);

/// A graph whose line passes through its data points in order, drawn from only the
/// vertices needed to stay within a twentieth of a device pixel of every one of them.
/// (QCustomPlot's own adaptive sampling folds dense data into zigzags per pixel column,
/// which cost more to stroke and stray further from the curve.)
class TraceGraph : public QCPGraph {
public:
    TraceGraph(QCPAxis* key_axis, QCPAxis* value_axis);

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* line_data, const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override;
    /// On a screen buffer the line is rasterised straight into its image, in one pass.
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    /// On vector painters (SVG, PDF) the legend's line is drawn to the icon's edges: QCPGraph
    /// draws it past them and relies on a clip that SVG output drops.
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;
};

}  // namespace quorvane
