// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/plot_canvas.h"
#include "lesson/pole_map.h"

#include <QDockWidget>

#include <optional>

namespace quorvane {

class UniversalSystemApp;

/// The pole map's canvas: a pole can be dragged with the mouse (within 8 px of it) or moved
/// with the arrow keys; either sets the sliders, and the redraw brings the map along.
class PoleMapCanvas : public PlotCanvas {
    Q_OBJECT
public:
    static constexpr double grab_reach = 8.0;   // pixels
    static constexpr double axis_reach = 4.0;   // pixels from the real axis for a real-pole drag

    PoleMapCanvas(UniversalSystemApp& app, QWidget* parent);

    /// Room for the tick labels and captions of both axes at full size; it may shrink to
    /// its minimum in a small window.
    [[nodiscard]] QSize sizeHint() const override { return {340, 300}; }

    /// Draws the map of the window's current state; keeps the axes while a pole is dragged.
    void redraw();
    /// The pole (index into system_poles) within grab_reach of `position`, if any.
    [[nodiscard]] std::optional<std::size_t> pole_at(QPointF position) const;
    [[nodiscard]] bool dragging() const { return grabbed.has_value(); }
    /// A pixel position of the plot box as a point of the s-plane, and back.
    [[nodiscard]] Pole pole_under(QPointF position) const;
    [[nodiscard]] QPointF position_of(Pole pole) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void drag_to(QPointF position);
    [[nodiscard]] std::optional<double> cursor_ratio() const;

    UniversalSystemApp& app;
    std::optional<std::size_t> grabbed;
    std::optional<Pole> other_pole;  // a real pole's partner, kept where it was
    std::optional<MapRange> frozen;  // the axes while dragging
    PlotScene drawn;  // the scene rendered last: the same again needs no redraw
    SliderValues drag_before;        // the sliders when the drag began
    std::size_t selected = 0;        // the pole the keys move
};

/// The "Pole Map" dock, right of the plot and hidden at start; View › Pole Map toggles it.
class PoleMapDock : public QDockWidget {
    Q_OBJECT
public:
    explicit PoleMapDock(UniversalSystemApp& app);
    [[nodiscard]] PoleMapCanvas* canvas() const { return map; }
    /// Redraws the map when it is shown; a hidden map costs nothing.
    void redraw_if_shown();

protected:
    /// Keeps a docked map to at most a third of a narrowed window: the plot comes first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit_width();

    PoleMapCanvas* map;
};

}  // namespace quorvane
