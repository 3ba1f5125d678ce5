// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace quorvane {

/// The bar above the panes: the prompt and the mode selector, with the four modes, their
/// tooltips and the guard against a stray wheel. Added to `parent`'s box layout; `margin` is
/// the window's pane margin. Returns the selector, showing `current`.
[[nodiscard]] QComboBox* add_mode_bar(QWidget* parent, int margin, const QString& current);

}  // namespace quorvane
