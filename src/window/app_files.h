// SPDX-License-Identifier: GPL-3.0-or-later
// What the File menu and the command line do with a window: its state as a scenario, and
// its plot, data and scenario as files. Each takes a path (no dialogs) and returns the
// message for the user when it fails, having changed nothing.
#pragma once

#include "io/scenario.h"
#include "window/universal_system_app.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvane {

/// The window's state: mode, slider values, pins and whether characteristics show.
[[nodiscard]] inline Scenario current_scenario(const UniversalSystemApp& app)
{
    return app.scenario();
}

/// Sets the mode and every slider as a user would (each redraws), then the pins, then the
/// characteristics. Assumes a validated scenario.
inline void apply_scenario(UniversalSystemApp& app, const Scenario& scenario)
{
    app.apply(scenario);
}

/// Why the window does not read `path`, named `shown` in the message: a FIFO or a device could
/// keep it waiting for data that never comes. Files and missing paths pass, to be read as usual.
[[nodiscard]] std::optional<QString> window_read_problem(const QString& path, const QString& shown);

/// Reads, validates and applies the scenario at `path`; on error the window is unchanged. A FIFO
/// or a device is refused: the window must not wait on it. The writers below refuse a FIFO
/// that no program reads, for the same reason.
[[nodiscard]] std::optional<QString> open_scenario_file(UniversalSystemApp& app, const QString& path);

[[nodiscard]] std::optional<QString> save_scenario_file(const UniversalSystemApp& app, const QString& path);

/// The plot as PNG (at `png_scale`), SVG or PDF, chosen by the extension of `path`.
[[nodiscard]] std::optional<QString> save_plot_file(const UniversalSystemApp& app, const QString& path,
                                                    double png_scale);

/// The main curve and the pinned curves as CSV.
[[nodiscard]] QByteArray data_csv(const UniversalSystemApp& app);

[[nodiscard]] std::optional<QString> export_data_file(const UniversalSystemApp& app, const QString& path);

/// One line of JSON with the mode, its values and its characteristics (see metrics_json.h).
[[nodiscard]] QString metrics_json(const UniversalSystemApp& app);

}  // namespace quorvane
