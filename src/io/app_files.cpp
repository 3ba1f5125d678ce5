// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/app_files.h"

#include "io/atomic_write.h"
#include "io/csv_export.h"
#include "io/figure_export.h"
#include "io/number_text.h"
#include "window/characteristics.h"
#include "window/double_slider.h"
#include "window/universal_system_app.h"

#include <QComboBox>

namespace quorvane {

namespace {

// Connects the running app with its files: one path gathers the mode, slider values, pins and
// characteristics into a Scenario and can put one back, the others write out the plot, the curve
// data or the metrics. Saving, CSV and metrics all read the sliders through current_values(), so
// they describe the same state. The functions that touch files return an error message, or nothing
// on success.
SliderValues current_values(const UniversalSystemApp& app)
{
    SliderValues values;
    for (const auto& [key, slider] : app.slider_registry()) {
        values.emplace(key, slider->value());
    }
    return values;
}

}  // namespace

Scenario current_scenario(const UniversalSystemApp& app)
{
    Scenario scenario;
    scenario.mode = app.current_mode();
    scenario.values = current_values(app);
    for (const Pin& pin : app.pinned_curves()) {
        // A pin is kept as its slider values alone; apply_scenario() hands them to pin_values() to
        // make the pin again.
        scenario.pins.push_back(pin.parameters);
    }
    scenario.characteristics = app.characteristics_shown();
    return scenario;
}

void apply_scenario(UniversalSystemApp& app, const Scenario& scenario)
{
    QComboBox* selector = app.mode_selector();
    // The mode must be an exact entry of the selector: findText() gives -1 for an unknown name,
    // and exact_mode() is dereferenced unchecked below.
    const int index = selector->findText(scenario.mode);
    selector->setCurrentIndex(index);
    // Qt emits activated() only when the user picks an entry, so setting the index in code needs
    // it sent by hand.
    emit selector->activated(index);
    for (const SliderDefinition& slider : all_sliders(*exact_mode(scenario.mode))) {
        // The mode goes first because the sliders set here are that mode's. at() throws for a
        // missing key, so the scenario needs a value for each of them.
        app.set_slider_value(slider.key, scenario.values.at(slider.key));
    }
    // The mode change cleared the pins; these are the scenario's, oldest first.
    app.clear_pins();
    for (const SliderValues& pin : scenario.pins) {
        app.pin_values(pin);
    }
    app.set_characteristics_shown(scenario.characteristics);
}

std::optional<QString> open_scenario_file(UniversalSystemApp& app, const QString& path)
{
    const ScenarioParse parsed = read_scenario(path);
    // Nothing is applied until the whole file has parsed, so a failed read leaves the app as it
    // was.
    if (!parsed.scenario) {
        return parsed.error;
    }
    apply_scenario(app, *parsed.scenario);
    return std::nullopt;
}

std::optional<QString> save_scenario_file(const UniversalSystemApp& app, const QString& path)
{
    return write_atomically(path, scenario_json(current_scenario(app)));
}

std::optional<QString> save_plot_file(const UniversalSystemApp& app, const QString& path, double png_scale)
{
    return save_figure(*app.plot_canvas(), path, png_scale);
}

QByteArray data_csv(const UniversalSystemApp& app)
{
    std::vector<CsvColumn> pins;
    for (const Pin& pin : app.pinned_curves()) {
        // Each pin brings its own label and y values, which become one more column beside the
        // current curve.
        pins.push_back({pin.label, pin.y});
    }
    return csv_bytes(app.current_mode(), current_values(app), app.last_curve(), pins);
}

std::optional<QString> export_data_file(const UniversalSystemApp& app, const QString& path)
{
    return write_atomically(path, data_csv(app));
}

QString metrics_json(const UniversalSystemApp& app)
{
    const Mode& mode = *exact_mode(app.current_mode());
    QStringList values;
    for (const SliderDefinition& slider : all_sliders(mode)) {
        values << json_string(slider.key) + QStringLiteral(": ") + shortest_text(app.slider_value(slider.key));
    }
    QStringList fields{QStringLiteral("\"mode\": ") + json_string(mode.name),
                       QStringLiteral("\"values\": {") + values.join(u", ") + u'}'};
    for (const CharacteristicRow& row : mode_characteristics(mode.name, current_values(app), app.last_curve())) {
        // The characteristics sit beside "mode" and "values" in the same object, not nested; one
        // without a value is written as null, so its key is still present.
        fields << json_string(row.key) + QStringLiteral(": ") +
                      (row.value ? shortest_text(*row.value) : QStringLiteral("null"));
    }
    return u'{' + fields.join(u", ") + u'}';
}

}  // namespace quorvane
