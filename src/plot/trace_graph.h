// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

#include <vector>

namespace quorvane {

/// Indices (ascending, first and last included) of the vertices a polyline keeps so that
/// every dropped vertex lies within `tolerance` of the kept polyline. A non-finite vertex
/// is always kept, and so are its neighbours: it breaks the line in two.
[[nodiscard]] std::vector<int> vertices_to_keep(const std::vector<QPointF>& polyline, double tolerance);

/// Indices (ascending) of the vertices that a column-by-column reduction keeps: in every run of
/// consecutive vertices whose x falls in one `column_width` wide column, the first, the lowest,
/// the highest and the last. A non-finite vertex is kept and ends the run. Every dropped vertex
/// lies within the column's box, and so within a column width of the kept polyline, which
/// crosses that box from its lowest to its highest point. Linear in the number of vertices.
[[nodiscard]] std::vector<int> column_extremes(const std::vector<QPointF>& polyline, double column_width);

/// The vertices to draw: the column extremes, then of those the ones that vertices_to_keep()
/// keeps at `tolerance`. A dropped vertex lies within `column_width` plus `tolerance` of the
/// kept polyline. A `column_width` of 0 skips the column step.
[[nodiscard]] std::vector<int> vertices_to_draw(const std::vector<QPointF>& polyline, double tolerance,
                                                double column_width);

/// A graph whose line passes through its data points in order, drawn from only the
/// vertices needed to stay within a device pixel column and a quarter of a device pixel
/// of every one of them (on vector painters, within a twentieth alone).
/// (QCustomPlot's own adaptive sampling folds dense data into zigzags per pixel column,
/// which cost more to stroke and stray further from the curve.)
class TraceGraph : public QCPGraph {
public:
    TraceGraph(QCPAxis* key_axis, QCPAxis* value_axis);

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* line_data, const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override;
    /// On raster painters the line is rasterised straight into their image, in one pass.
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    /// Notes the painter's scale and whether it draws vectors, for getOptimizedLineData().
    void draw(QCPPainter* painter) override;
    /// Crosses are rasterised straight into the image too, each stroke in one pass.
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override;
    /// On vector painters (SVG, PDF) the legend's line is drawn to the icon's edges: QCPGraph
    /// draws it past them and relies on a clip that SVG output drops.
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // Device pixels per plot pixel of the painter drawing now; 0 on vector painters.
    double device_scale = 1.0;
};

}  // namespace quorvane
