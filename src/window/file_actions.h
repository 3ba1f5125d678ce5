// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu: open and save scenarios, save or copy the plot, export the data, quit.
#pragma once

#include <QString>

class QAction;

namespace quorvane {

class UniversalSystemApp;

/// Adds the File menu's actions to `app.file_menu()`, parented to its main window.
void install_file_actions(UniversalSystemApp& app);

/// Puts the plot on the clipboard as an image (twice the plot's pixels, as the save default).
void copy_plot(const UniversalSystemApp& app);

/// `error` as the sentence of a message box about `path`: a capital first letter unless it
/// starts with the file's name (kept as spelt), and a full stop.
[[nodiscard]] QString message_sentence(const QString& error, const QString& path);

/// The default PNG scale offered when saving the plot.
inline constexpr int default_png_scale = 2;

}  // namespace quorvane
