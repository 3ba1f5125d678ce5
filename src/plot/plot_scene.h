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
    bool operator==(const Text&) const = default;
};

using Element = std::variant<Trace, PointMarker, HorizontalSegment, VerticalSegment, Text>;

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
    bool operator==(const PlotScene&) const = default;
};

}  // namespace quorvane
