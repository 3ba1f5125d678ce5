// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on pinned curves and characteristics: built once as actions, placed in the
// Curves menu and on two buttons under the information label.
#pragma once

class QAction;
class QPushButton;
class QWidget;

namespace quorvane {

class UniversalSystemApp;

struct CurveActions {
    QAction* pin = nullptr;              // "Pin Current Curve", Ctrl+P
    QAction* clear = nullptr;            // "Clear Pinned Curves", Ctrl+Shift+P; disabled without pins
    QAction* characteristics = nullptr;  // "Show Characteristics", Ctrl+I, checkable, off at start
};

/// Adds the three commands, with a separator before "Show Characteristics", to the end of
/// `app`'s Curves menu and connects them to `app`.
[[nodiscard]] CurveActions add_curve_actions(UniversalSystemApp& app);

struct CurveButtons {
    QWidget* row = nullptr;
    QPushButton* pin = nullptr;
    QPushButton* clear = nullptr;
};

/// A row of two small buttons that show and trigger the pin and clear actions and follow
/// their enabled state, made inside `parent`.
[[nodiscard]] CurveButtons make_curve_buttons(const CurveActions& actions, QWidget* parent);

}  // namespace quorvane
