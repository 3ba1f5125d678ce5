// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pole_map_dock.h"

#include "lesson/mode_catalogue.h"
#include "window/undo_history.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// The window's undo history, when it has one (tests and headless runs may not).
UndoHistory* history_of(UniversalSystemApp& app)
{
    // findChild searches the main window's whole object tree, so the history is found wherever it
    // hangs below the window; callers must handle the null returned when there is none.
    return app.main_window()->findChild<UndoHistory*>();
}

// The values in `after` that differ from `before`, and what they were.
std::pair<SliderValues, SliderValues> changed_values(const SliderValues& before, const SliderValues& after)
{
    // First holds the old values and second the new ones, under the same keys. With {a: 1, b: 2}
    // before and {a: 1, b: 3} after, the result is {b: 2} and {b: 3}. A key missing from `before`
    // is left out, as there is no old value to go back to.
    std::pair<SliderValues, SliderValues> changed;
    for (const auto& [key, value] : after) {
        if (const auto it = before.find(key); it != before.end() && it->second != value) {
            changed.first[key] = it->second;
            changed.second[key] = value;
        }
    }
    return changed;
}

}  // namespace

PoleMapCanvas::PoleMapCanvas(UniversalSystemApp& app, QWidget* parent) : PlotCanvas(parent), app(app)
{
    setObjectName(QStringLiteral("pole_map_canvas"));
    setAccessibleName(QStringLiteral("Pole map"));
    // Small enough for a 640-pixel-wide window beside the plot; the texts shrink to fit.
    setMinimumSize(200, 200);
    // Zoomed in on a narrow dock, its few labels shrink together and keep off the poles.
    set_texts_alike(true);
    keep_pictures_whole();
}

// The curve's x value at the data cursor's sample, or nothing outside the frequency response
// modes. The sample index is checked against the curve's length before it is used, so an index
// beyond the current samples gives nothing too.
std::optional<double> PoleMapCanvas::cursor_ratio() const
{
    const PlotCanvas* plot = app.plot_canvas();
    const std::optional<Eigen::Index> sample = plot->data_cursor().current_sample();
    const CurveSamples& curve = app.last_curve();
    if (!sample || !is_frequency_response(app.current_mode()) || *sample >= curve.x.size()) {
        return std::nullopt;
    }
    return curve.x[*sample];
}

void PoleMapCanvas::redraw()
{
    const SliderValues values = app.slider_values();
    if (find_mode(app.current_mode()) == nullptr) {
        return;
    }
    // While a pole is dragged `frozen` holds the axis ranges taken at the press; otherwise it is
    // empty.
    PlotScene scene = pole_map_scene(app.current_mode(), values, app.pinned_curves(), cursor_ratio(), frozen);
    // A change the map does not show (the gain, the axis sliders, any slider in zero order)
    // leaves it as it is; a resize or zoom redraws it on its own.
    if (scene != drawn) {
        render(scene);
        drawn = std::move(scene);
    }
    // Set even when the scene is unchanged, because the description is made from the slider values
    // and not from the scene.
    setAccessibleDescription(pole_map_description(app.current_mode(), values));
}

Pole PoleMapCanvas::pole_under(QPointF position) const
{
    return {xAxis->pixelToCoord(position.x()), yAxis->pixelToCoord(position.y())};
}

QPointF PoleMapCanvas::position_of(Pole pole) const
{
    return {xAxis->coordToPixel(pole.real()), yAxis->coordToPixel(pole.imag())};
}

std::optional<std::size_t> PoleMapCanvas::pole_at(QPointF position) const
{
    // Distances are measured in pixels, so the reach on screen stays the same at any zoom. `best`
    // starts at the reach and the comparison admits equality: a pole exactly 8 pixels away counts,
    // and of two poles at one spot the later index wins.
    const std::vector<Pole> poles = system_poles(app.current_mode(), app.slider_values());
    std::optional<std::size_t> nearest;
    double best = grab_reach;
    for (std::size_t i = 0; i < poles.size(); ++i) {
        const QPointF d = position_of(poles[i]) - position;
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void PoleMapCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only a left press within reach of a pole starts a drag; any other press goes to the plot's
    // own handling.
    const std::optional<std::size_t> pole = event->button() == Qt::LeftButton ? pole_at(event->position()) : std::nullopt;
    if (!pole) {
        PlotCanvas::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const std::vector<Pole> poles = system_poles(app.current_mode(), app.slider_values());
    grabbed = pole;
    selected = *pole;
    // Of two poles the partner's index is 1 minus the grabbed one, so grabbing 0 remembers pole 1.
    // With any other number of poles there is no partner to keep.
    other_pole = poles.size() == 2 ? std::optional<Pole>(poles[1 - *pole]) : std::nullopt;
    // Pointer positions become poles through the axes, so axes that refitted during the drag would
    // shift the value under a still pointer.
    frozen = MapRange{xAxis->range().lower, xAxis->range().upper, yAxis->range().lower, yAxis->range().upper};
    // Kept until the release, which compares it with the final values to make the undo step.
    drag_before = app.slider_values();
    setCursor(Qt::ClosedHandCursor);
}

void PoleMapCanvas::drag_to(QPointF position)
{
    // The distance from the real axis is vertical and in pixels, so snapping to it does not depend
    // on the zoom.
    const bool on_axis = std::abs(position.y() - yAxis->coordToPixel(0.0)) <= axis_reach;
    const SliderValues changed =
        drag_pole(app.current_mode(), app.slider_values(), *grabbed, pole_under(position), on_axis, other_pole);
    app.set_slider_values(changed);
}

void PoleMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // The base class does not see moves during a drag, so its own mouse handling cannot act on
    // them as well.
    if (grabbed) {
        drag_to(event->position());
        return;
    }
    PlotCanvas::mouseMoveEvent(event);
    if (pole_at(event->position())) {
        setCursor(Qt::OpenHandCursor);
    } else {
        unsetCursor();
    }
}

void PoleMapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!grabbed) {
        PlotCanvas::mouseReleaseEvent(event);
        return;
    }
    // The drag state must go before the redraw below, which would otherwise be given the frozen
    // axes again.
    grabbed.reset();
    other_pole.reset();
    frozen.reset();
    // The whole drag is one step, as a slider's drag is.
    const auto [before, after] = changed_values(drag_before, app.slider_values());
    // A drag that ends on the values it began with leaves no undo step.
    if (UndoHistory* history = history_of(app); history != nullptr && !after.empty()) {
        history->push_sliders(history->values_step_text(QStringLiteral("Drag Pole"), before, after), before, after,
                              true);
    }
    setCursor(pole_at(event->position()) ? Qt::OpenHandCursor : Qt::ArrowCursor);
    redraw();  // the axes fit the poles again
}

namespace {

std::optional<PoleKey> pole_key(int key)
{
    switch (key) {
    case Qt::Key_Left: return PoleKey::left;
    case Qt::Key_Right: return PoleKey::right;
    case Qt::Key_Up: return PoleKey::up;
    case Qt::Key_Down: return PoleKey::down;
    default: return std::nullopt;
    }
}

}  // namespace

bool PoleMapCanvas::event(QEvent* event)
{
    // The arrows move a pole while the map has the focus, whatever shortcuts say.
    if (event->type() == QEvent::ShortcutOverride && pole_key(static_cast<QKeyEvent*>(event)->key())) {
        // Accepting the override makes Qt deliver the arrow as an ordinary key press, which
        // reaches keyPressEvent, instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return PlotCanvas::event(event);
}

void PoleMapCanvas::keyPressEvent(QKeyEvent* event)
{
    const std::optional<PoleKey> key = pole_key(event->key());
    if (!key || system_poles(app.current_mode(), app.slider_values()).empty()) {
        PlotCanvas::keyPressEvent(event);
        return;
    }
    const bool sideways = *key == PoleKey::left || *key == PoleKey::right;
    const double span = sideways ? xAxis->range().size() : yAxis->range().size();
    // A step is a hundredth of the visible axis, or a tenth with Shift: on an axis spanning 10
    // units that is 0.1 or 1. Zooming in therefore makes the steps finer.
    const double step = span / ((event->modifiers() & Qt::ShiftModifier) ? 10.0 : 100.0);
    const SliderValues old_values = app.slider_values();
    // The values are read back from the app afterwards, so the undo step records what the sliders
    // took and not what was asked for.
    app.set_slider_values(key_move_pole(app.current_mode(), old_values, selected, *key, step));
    // Presses in quick succession make one step, as on a slider.
    const auto [before, after] = changed_values(old_values, app.slider_values());
    if (UndoHistory* history = history_of(app); history != nullptr && !after.empty()) {
        history->push_key_step(QStringLiteral("pole"), QStringLiteral("Move Pole"), before, after);
    }
}

PoleMapDock::PoleMapDock(UniversalSystemApp& app) : QDockWidget(QStringLiteral("Pole Map"), app.main_window())
{
    setObjectName(QStringLiteral("pole_map"));
    setAccessibleName(QStringLiteral("Pole Map"));
    map = new PoleMapCanvas(app, this);
    setWidget(map);
    app.main_window()->addDockWidget(Qt::RightDockWidgetArea, this);
    // The filter lets the dock see the main window's resizes, which eventFilter answers with
    // fit_width().
    app.main_window()->installEventFilter(this);
    hide();

    QAction* toggle = toggleViewAction();
    toggle->setText(QStringLiteral("Pole &Map"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    toggle->setObjectName(QStringLiteral("pole_map_action"));
    toggle->setStatusTip(QStringLiteral("Show where the poles are; drag one to change the system"));
    toggle->setToolTip(toggle->statusTip());
    app.main_window()->addAction(toggle);
    app.view_menu()->addSeparator();
    app.view_menu()->addAction(toggle);
    // Updates are skipped while the dock is hidden, so the map is brought up to date whenever it
    // appears.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            fit_width();
            map->redraw();
        }
    });
    // The resonance map follows the data cursor, which moves without a redraw.
    connect(app.plot_canvas(), &PlotCanvas::cursor_readout_changed, this, [this, &app] {
        if (is_frequency_response(app.current_mode())) {
            redraw_if_shown();
        }
    });
}

bool PoleMapDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        fit_width();
    }
    // The event is only observed; the main window still handles its own resize.
    return QDockWidget::eventFilter(watched, event);
}

void PoleMapDock::fit_width()
{
    auto* root = qobject_cast<QMainWindow*>(parent());
    // A hidden or floating dock takes no room from the plot, so its width is left alone.
    if (root == nullptr || !isVisible() || isFloating()) {
        return;
    }
    // A third of the window, but not below the canvas's minimum: 1500 pixels allow 500, while 480
    // would give 160 and so allow 200. The dock is only ever narrowed to this, not widened.
    const int widest = std::max(map->minimumWidth(), root->width() / 3);
    if (width() > widest) {
        root->resizeDocks({this}, {widest}, Qt::Horizontal);
    }
}

void PoleMapDock::redraw_if_shown()
{
    if (isVisible()) {
        map->redraw();
    }
}

}  // namespace quorvane
