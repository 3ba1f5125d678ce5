// SPDX-License-Identifier: GPL-3.0-or-later
// A plot as a plain value: the drawing elements in draw order plus the surface settings.
// Views fill a scene; the canvas renders one. Sizes and widths are in points.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quorvane {

enum class LineStyle { solid, dashed, dash_dot, dotted };
enum class HAlign { left, center, right };
enum class VAlign { baseline, top, bottom };
// Data coordinates, or fractions of the plot box measured from its lower-left corner.
enum class Coordinates { data, box_fraction };

/// Named colours used by the views.
namespace colours {
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor green{0x00, 0x80, 0x00};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor magenta{0xBF, 0x00, 0xBF};
inline const QColor dark_red{0x8B, 0x00, 0x00};
inline const QColor white{0xFF, 0xFF, 0xFF};
}  // namespace colours

struct Trace {
    QList<QPointF> points;
    QColor colour;
    LineStyle style = LineStyle::solid;
    double width = 1.5;
    double opacity = 1.0;
    QString label;  // empty: not in the legend
    /// A shorter name the legend may show instead where the full ones leave it too small to
    /// read: only what tells this trace from the others. Empty: always the label.
    QString brief_label{};
    bool operator==(const Trace&) const = default;
};

/// A filled circle. Markers stack above traces, segments and texts.
struct PointMarker {
    QPointF at;
    QColor colour;
    double size = 6.0;  // diameter
    QString label;
    bool operator==(const PointMarker&) const = default;
};

struct HorizontalSegment {
    double y = 0.0;
    double x_from = 0.0;
    double x_to = 0.0;
    QColor colour;
    LineStyle style = LineStyle::solid;
    double width = 1.5;
    double opacity = 1.0;
    QString label;
    bool operator==(const HorizontalSegment&) const = default;
};

struct VerticalSegment {
    double x = 0.0;
    double y_from = 0.0;
    double y_to = 0.0;
    QColor colour;
    LineStyle style = LineStyle::solid;
    double width = 1.5;
    double opacity = 1.0;
    bool operator==(const VerticalSegment&) const = default;
};

struct TextBox {
    QColor fill;
    QColor edge;
    double opacity = 1.0;        // fill and edge together
    bool rounded = false;        // rounded corners use the margin as their radius
    double margin = 0.3;         // in units of the font size
    bool operator==(const TextBox&) const = default;
};

/// A text anchored at a point; never clipped to the plot box. Lines are aligned
/// among themselves as the whole text is aligned horizontally.
struct Text {
    QPointF anchor;
    Coordinates coordinates = Coordinates::data;
    QString text;  // may hold line breaks
    QColor colour{0, 0, 0};
    double size = 10.0;
    bool bold = false;
    HAlign h_align = HAlign::left;
    VAlign v_align = VAlign::baseline;
    double rotation = 0.0;  // degrees, counter-clockwise; alignment applies to the rotated text
    std::optional<TextBox> box;
    /// Points right and down from the anchor, scaled with the zoom: a gap from the line that
    /// the anchor sits on, whatever the axes' scale.
    QPointF offset;
    bool operator==(const Text&) const = default;
};

/// A line through its points in order, whatever their x: circles, rays, slanted segments.
/// Never in the legend.
struct Polyline {
    QList<QPointF> points;
    QColor colour;
    LineStyle style = LineStyle::solid;
    double width = 1.5;
    double opacity = 1.0;
    bool operator==(const Polyline&) const = default;
};

/// A filled polygon without outline, clipped to the plot box and drawn beneath the grid's
/// lines and every other element.
struct FilledRegion {
    QList<QPointF> corners;
    QColor fill;
    double opacity = 1.0;
    bool operator==(const FilledRegion&) const = default;
};

/// A cross "×" centred on a point, `size` wide; stacks with the markers.
struct CrossMarker {
    QPointF at;
    QColor colour;
    double size = 10.0;
    double width = 2.0;
    bool operator==(const CrossMarker&) const = default;
};

using Element = std::variant<Trace, PointMarker, HorizontalSegment, VerticalSegment, Text, Polyline, FilledRegion,
                             CrossMarker>;

/// A second scale on the right-hand side of the plot box. It labels the left axis's range
/// anew: `min` sits at y_min and `max` at y_max, so elements stay in left-axis coordinates.
struct RightAxis {
    double min = 0.0;
    double max = 1.0;
    double tick_step = 1.0;
    QString label;
    bool operator==(const RightAxis&) const = default;
};

struct PlotScene {
    std::vector<Element> elements;  // in draw order
    double x_min = 0.0, x_max = 1.0;
    double y_min = 0.0, y_max = 1.0;
    QString title;
    QString x_label;
    QString y_label;
    bool grid = false;  // dotted grid lines at grid_opacity
    double grid_opacity = 1.0;
    bool legend = false;  // lower right of the plot box
    /// One data unit as long on x as on y: the canvas widens one range about its middle.
    bool equal_scale = false;
    bool frame = true;  // false: no axes, ticks or frame at all
    std::optional<RightAxis> right_axis;
    /// The first `backdrop` elements depend on the axis ranges alone. With any, the canvas
    /// keeps them, the grid and the axes as a picture while ranges, size and zoom stay, and
    /// redraws only the rest on top (no legend and no overlay then).
    std::size_t backdrop = 0;
    /// Elements from `backdrop` up to this index join the kept picture while they are the
    /// same as in the scene drawn before (a circle that only one of the parameters moves):
    /// the longest run of them from the first that is.
    std::size_t backdrop_while_same = 0;
    bool operator==(const PlotScene&) const = default;
};

}  // namespace quorvane
