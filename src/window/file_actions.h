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

/// Where the Open dialog starts from the path last used, `remembered`: that file where it
/// still exists, else its folder where that exists, else the home folder. A name suggested for
/// saving («scenario.json») that was never saved is not offered as a file to open.
[[nodiscard]] QString open_dialog_start(const QString& remembered);

/// The default PNG scale offered when saving the plot.
inline constexpr int default_png_scale = 2;

}  // namespace quorvane
