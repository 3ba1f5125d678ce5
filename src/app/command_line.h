// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: open the window (optionally with a scenario), or render the
// plot, export its data or print its characteristics without a window. Parsing, validating
// and acting are separate steps; nothing is written unless every argument is valid.
#pragma once

#include "io/figure_export.h"
#include "io/scenario.h"
#include "window/sweep.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// Exit statuses.
inline constexpr int exit_ok = 0;
inline constexpr int exit_write_failed = 1;
inline constexpr int exit_bad_input = 2;

enum class CommandAction { window, render, export_csv, metrics, help, version, save_scenario, list_modes };

/// A validated command line.
struct Command {
    CommandAction action = CommandAction::window;
    std::optional<Scenario> scenario;  // for the window: empty starts as usual
    QString output;                    // the file to write; "-" is standard output
    QString input;                     // the scenario file read, if any
    std::optional<QSize> size;         // --render only
    double scale = 1.0;                // --render to PNG or JPEG only
    FigureFormat format = FigureFormat::png;  // --render only
    std::optional<SweepRange> sweep;   // --render to GIF: the sweep it shows
    int frames = default_gif_frames;
    bool pole_map = false;             // --render writes the pole map
};

/// The command, or the one-line message for status 2.
struct CommandParse {
    std::optional<Command> command;
    QString error;
};

/// Parses and validates `arguments` (the program name first) without any application object.
[[nodiscard]] CommandParse parse_command_line(const QStringList& arguments);

/// The whole program: parses `argv`, then opens the window or acts headless. Calls
/// `before_window` once the application exists, before a window is shown.
[[nodiscard]] int run_quorvane(int argc, char* argv[], void (*before_window)());

}  // namespace quorvane
