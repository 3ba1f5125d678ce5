// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

class QAction;

namespace quorvane {

class UniversalSystemApp;

/// The View menu's commands: presentation mode and the zoom of the plot (with the panel's
/// fonts at half the zoom's change). The actions go into `app.view_menu()`.
class ViewActions : public QObject {
    Q_OBJECT
public:
    static constexpr double presentation_zoom = 1.75;
    /// While presenting, the panel takes at most this share of the width.
    static constexpr double presentation_panel_share = 0.3;

    /// Builds the actions, parented to the main window, and places them in the View menu.
    explicit ViewActions(UniversalSystemApp& app);

    /// Zooms the plot to `factor`, rounded to the nearest step and kept within the canvas's
    /// limits; the panel's fonts follow at 1 + (factor − 1)/2.
    void set_zoom(double factor);
    [[nodiscard]] double zoom() const;

    /// Enters full screen at `presentation_zoom`, or leaves it for the geometry, window state
    /// and zoom from before.
    void set_presentation(bool on);
    [[nodiscard]] bool presenting() const { return in_presentation; }

    /// Escape: hides the plot's keyboard cursor if it is shown, else leaves presentation mode.
    void escape();

    QAction* presentation_action;
    QAction* zoom_in_action;
    QAction* zoom_out_action;
    QAction* actual_size_action;
    QAction* escape_action;  // on the window only, enabled while presenting or a keyboard cursor shows

private:
    void update_enabled();

    UniversalSystemApp& app;
    bool in_presentation = false;
    QRect saved_geometry;
    Qt::WindowStates saved_state;
    double saved_zoom = 1.0;
};

}  // namespace quorvane
