// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app_files.h"

#include "io/atomic_write.h"
#include "io/csv_export.h"
#include "io/figure_export.h"
#include "io/metrics_json.h"
#include "io/number_text.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"

#include <QFileInfo>

namespace quorvane {

std::optional<QString> window_read_problem(const QString& path, const QString& shown)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        return QStringLiteral("%1: not a regular file; the window opens scenario files only").arg(shown);
    }
    return std::nullopt;
}

std::optional<QString> open_scenario_file(UniversalSystemApp& app, const QString& path)
{
    if (std::optional<QString> problem = window_read_problem(path, escape_controls(QFileInfo(path).fileName()))) {
        return problem;
    }
    const ScenarioParse parsed = read_scenario(path);
    if (!parsed.scenario) {
        return parsed.error;
    }
    app.record_step(QStringLiteral("Open ") + escape_controls(QFileInfo(path).fileName()), [&app, &parsed] { app.apply(*parsed.scenario); });
    return std::nullopt;
}

std::optional<QString> save_scenario_file(const UniversalSystemApp& app, const QString& path)
{
    return write_atomically(path, scenario_json(app.scenario()), ReaderWait::refuse);
}

std::optional<QString> save_plot_file(const UniversalSystemApp& app, const QString& path, double png_scale)
{
    return save_figure(*app.plot_canvas(), path, png_scale, ReaderWait::refuse);
}

QByteArray data_csv(const UniversalSystemApp& app)
{
    std::vector<CsvColumn> pins;
    if (app.phase_shown() && is_frequency_response(app.current_mode())) {
        pins.push_back({QStringLiteral("phase_deg"),
                        phase_curve(app.last_curve().x, app.slider_value(QStringLiteral("zeta"))), {}, "phase_deg"});
    }
    for (const Pin& pin : app.pinned_curves()) {
        pins.push_back({pin.label, pin.y, pin.parameters, {}});
    }
    return csv_bytes(app.current_mode(), app.slider_values(), app.last_curve(), pins);
}

std::optional<QString> export_data_file(const UniversalSystemApp& app, const QString& path)
{
    return write_atomically(path, data_csv(app), ReaderWait::refuse);
}

QString metrics_json(const UniversalSystemApp& app)
{
    // The poles are listed while the pole map shows: scripts ask for them with --pole-map.
    return metrics_json(app.current_mode(), app.slider_values(), app.last_curve(), app.pinned_curves(),
                        app.pole_map_shown());
}

}  // namespace quorvane
