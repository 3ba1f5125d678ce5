// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app_files.h"

#include "io/atomic_write.h"
#include "io/file_kind.h"
#include "io/csv_export.h"
#include "io/figure_export.h"
#include "io/metrics_json.h"
#include "io/number_text.h"
#include "lesson/mode_catalogue.h"
#include "lesson/redraw_cycle.h"

#include <QDir>
#include <QFileInfo>

namespace quorvane {

std::optional<QString> window_read_problem(const QString& path, const QString& shown)
{
    const QFileInfo info(path);
    // A directory passes this test too and is left for read_scenario() to deal with. Only
    // something that exists and is neither a file nor a directory gets the message.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        return QStringLiteral("%1: not a regular file; the window opens scenario files only").arg(shown);
    }
    return std::nullopt;
}

std::optional<QString> open_scenario_file(UniversalSystemApp& app, const QString& path)
{
    // This comes before read_scenario(), because opening a FIFO may already block. Only the file
    // name is shown, with its control characters escaped.
    if (std::optional<QString> problem = window_read_problem(path, escape_controls(QFileInfo(path).fileName()))) {
        return problem;
    }
    const ScenarioParse parsed = read_scenario(path);
    // A failed parse returns before the app is touched, which keeps the window unchanged on error.
    if (!parsed.scenario) {
        return parsed.error;
    }
    // The change is applied inside a recorded step named after the file. The lambda borrows the
    // local `parsed`, so it must run before this function returns.
    app.record_step(QStringLiteral("Open ") + escape_controls(QFileInfo(path).fileName()), [&app, &parsed] { app.apply(*parsed.scenario); });
    return std::nullopt;
}

namespace {

// A file named as another kind this program writes is not written over with this one: a
// scenario saved as fig.png would take the place of the figure.
std::optional<QString> kind_problem(const QString& path, const QString& kind, const QString& writer)
{
    // An empty mismatch means the name is acceptable. Otherwise the kind also supplies the
    // suggested extension: "JSON" ends the message with "name it .json".
    const QString mismatch = extension_mismatch(path, kind, writer);
    if (mismatch.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("cannot write %1: %2; name it .%3").arg(QDir::toNativeSeparators(path), mismatch, kind.toLower());
}

}  // namespace

std::optional<QString> save_scenario_file(const UniversalSystemApp& app, const QString& path)
{
    // The name is checked first, so a refused path is never written to.
    if (std::optional<QString> problem = kind_problem(path, QStringLiteral("JSON"), QStringLiteral("Save Scenario"))) {
        return problem;
    }
    return write_atomically(path, scenario_json(app.scenario()), ReaderWait::refuse);
}

std::optional<QString> save_plot_file(const UniversalSystemApp& app, const QString& path, double png_scale)
{
    // There is no check against a single kind here, since the extension itself picks the format.
    return save_figure(*app.plot_canvas(), path, png_scale, ReaderWait::refuse);
}

QByteArray data_csv(const UniversalSystemApp& app)
{
    std::vector<CsvColumn> pins;
    // The phase goes in ahead of the pins as one more column. It is computed at the main curve's
    // own x values, so its rows line up with that curve, and only while it is shown in a frequency
    // response mode.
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
    if (std::optional<QString> problem = kind_problem(path, QStringLiteral("CSV"), QStringLiteral("Export Data"))) {
        return problem;
    }
    // The same bytes as data_csv() gives are written, so the file and any other user of that
    // function agree.
    return write_atomically(path, data_csv(app), ReaderWait::refuse);
}

QString metrics_json(const UniversalSystemApp& app)
{
    // The poles are listed while the pole map shows: scripts ask for them with --pole-map.
    return metrics_json(app.current_mode(), app.slider_values(), app.last_curve(), app.pinned_curves(),
                        app.pole_map_shown());
}

}  // namespace quorvane
