// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/view_actions.h"

#include "plot/plot_canvas.h"
#include "window/make_action.h"
#include "window/panel_splitter.h"
#include "window/pole_map_dock.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace quorvane {

ViewActions::ViewActions(UniversalSystemApp& app) : QObject(app.main_window()), app(app)
{
    QMainWindow* root = app.main_window();
    QMenu* menu = app.view_menu();
    presentation_action = make_action(root,
                                      {QStringLiteral("&Presentation Mode"), {QKeySequence(Qt::Key_F11)},
                                       QStringLiteral("Full screen with large plot text; F11 or Escape leaves it"),
                                       QStringLiteral("presentation_mode"), true},
                                      menu);
    menu->addSeparator();
    zoom_in_action = make_action(root,
                                 {QStringLiteral("Zoom &In"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                                  QStringLiteral("Larger plot text, lines and markers"), QStringLiteral("zoom_in")},
                                 menu);
    zoom_out_action = make_action(root,
                                  {QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                                   QStringLiteral("Smaller plot text, lines and markers"), QStringLiteral("zoom_out")},
                                  menu);
    actual_size_action = make_action(root,
                                     {QStringLiteral("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                                      QStringLiteral("Plot and panel at 100 %"), QStringLiteral("actual_size")},
                                     menu);
    // Not in the menu: Escape only means something while presenting.
    escape_action = make_action(root,
                                {QStringLiteral("Leave Presentation Mode"), {QKeySequence(Qt::Key_Escape)}, QString(),
                                 QStringLiteral("leave_presentation_mode")},
                                nullptr);
    root->addAction(escape_action);

    connect(presentation_action, &QAction::toggled, this, [this](bool on) { set_presentation(on); });
    connect(zoom_in_action, &QAction::triggered, this, [this] { set_zoom(zoom() + PlotCanvas::zoom_step); });
    connect(zoom_out_action, &QAction::triggered, this, [this] { set_zoom(zoom() - PlotCanvas::zoom_step); });
    connect(actual_size_action, &QAction::triggered, this, [this] { set_zoom(1.0); });
    connect(escape_action, &QAction::triggered, this, [this] { escape(); });
    // Escape hides a keyboard cursor wherever the focus is.
    connect(app.plot_canvas(), &PlotCanvas::cursor_visibility_changed, this, [this] { update_enabled(); });
    update_enabled();
}

double ViewActions::zoom() const
{
    return app.plot_canvas()->zoom();
}

void ViewActions::set_zoom(double factor)
{
    const double steps = std::round(factor / PlotCanvas::zoom_step);
    const double zoom = std::clamp(steps * PlotCanvas::zoom_step, PlotCanvas::min_zoom, PlotCanvas::max_zoom);
    app.plot_canvas()->set_zoom(zoom);
    if (app.pole_map() != nullptr) {
        app.pole_map()->canvas()->set_zoom(zoom);  // its texts as large as the plot's
    }
    app.set_panel_scale(1.0 + (zoom - 1.0) / 2.0);
    update_enabled();
}

void ViewActions::set_presentation(bool on)
{
    if (on == in_presentation) {
        return;
    }
    QMainWindow* root = app.main_window();
    in_presentation = on;
    if (on) {
        saved_geometry = root->geometry();
        saved_state = root->windowState();
        saved_zoom = zoom();
        set_zoom(presentation_zoom);
        app.panel_splitter()->set_first_share_limit(presentation_panel_share);
        app.plot_canvas()->set_focus_frame_width(PlotCanvas::wide_focus_frame);
        root->setWindowState((saved_state & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    } else {
        // The zoom first: the sizes it asks for must not hold the window larger than before.
        set_zoom(saved_zoom);
        app.panel_splitter()->set_first_share_limit(1.0);
        app.plot_canvas()->set_focus_frame_width(PlotCanvas::focus_frame);
        root->setWindowState(saved_state);
        // A maximized window takes its geometry from the screen; a normal one gets its own back.
        if (!(saved_state & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            root->setGeometry(saved_geometry);
        }
    }
    // F11 toggles the action; Escape and code come here directly.
    presentation_action->setChecked(on);
    update_enabled();
}

void ViewActions::escape()
{
    // With the plot focused the canvas takes Escape itself while a cursor shows; this covers
    // an Escape with the focus elsewhere (a slider just dragged).
    PlotCanvas* canvas = app.plot_canvas();
    if (canvas->keyboard_cursor_shown()) {
        canvas->hide_cursor();
        return;
    }
    if (in_presentation) {
        set_presentation(false);
    }
}

void ViewActions::update_enabled()
{
    zoom_in_action->setEnabled(zoom() < PlotCanvas::max_zoom);
    zoom_out_action->setEnabled(zoom() > PlotCanvas::min_zoom);
    escape_action->setEnabled(in_presentation || app.plot_canvas()->keyboard_cursor_shown());
}

}  // namespace quorvane
