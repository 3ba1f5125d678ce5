// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;

namespace quorvane {

class UniversalSystemApp;

/// Adds "Quick Guide" (F1) to the Help menu, before its last action (About). It opens a
/// non-modal window with the guide's selectable text, the same window on every use.
QAction* add_quick_guide_action(UniversalSystemApp& app);

/// The guide's text (HTML), from the program's resources.
[[nodiscard]] QString quick_guide_html();

}  // namespace quorvane
