// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;

namespace quorvane {

class UniversalSystemApp;

/// Adds the checkable "Show Cursor" (Ctrl+K) at the end of the Curves menu, after a
/// separator, and returns it. Checking it focuses the plot and shows the keyboard cursor
/// in the middle; unchecking hides the cursor; its check mark follows the cursor.
QAction* add_cursor_actions(UniversalSystemApp& app);

}  // namespace quorvane
