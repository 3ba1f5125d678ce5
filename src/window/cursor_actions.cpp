// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cursor_actions.h"

#include "plot/plot_canvas.h"
#include "window/make_action.h"
#include "window/universal_system_app.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace quorvane {

// Keeps the checkable menu action and the plot's keyboard cursor in step, in both directions.
// Triggering the action shows or hides the cursor, and the canvas's visibility signal sets the
// check mark. The canvas holds the state, so the mark is read back from it each time.
QAction* add_cursor_actions(UniversalSystemApp& app)
{
    PlotCanvas* canvas = app.plot_canvas();
    QMenu* menu = app.curves_menu();
    menu->addSeparator();
    QAction* show = make_action(
        app.main_window(),
        {QStringLiteral("Show &Cursor"), {QKeySequence(Qt::CTRL | Qt::Key_K)},
         QStringLiteral("Read values off the curve; arrow keys move the cursor, Escape hides it"),
         QStringLiteral("show_cursor"), true},
        menu);
    // Toggles the keyboard cursor: a hover cursor under the pointer becomes one where it is.
    QObject::connect(show, &QAction::triggered, canvas, [canvas, show] {
        if (canvas->keyboard_cursor_shown()) {
            canvas->hide_cursor();
        } else {
            // The arrow keys and Escape go to the widget with the focus, so the canvas takes it
            // before the cursor appears.
            canvas->setFocus(Qt::ShortcutFocusReason);
            canvas->show_keyboard_cursor();
        }
        // Qt has already flipped the mark by now, so it is set again from the canvas. setChecked
        // emits toggled, not triggered, so this handler does not run again.
        show->setChecked(canvas->keyboard_cursor_shown());
    });
    QObject::connect(canvas, &PlotCanvas::cursor_visibility_changed, show,
                     [canvas, show] { show->setChecked(canvas->keyboard_cursor_shown()); });
    return show;
}

}  // namespace quorvane
