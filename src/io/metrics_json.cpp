// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/metrics_json.h"

#include "io/number_text.h"
#include "io/scenario.h"
#include "lesson/characteristics.h"
#include "lesson/pole_map.h"

#include <QStringList>

namespace quorvane {

namespace {

// Walks the sliders rather than the map, so the fields keep slider order and further keys in
// `values` are left out; every slider's key must be present, since `at` does not tolerate a gap.
QString value_object(const std::vector<SliderDefinition>& sliders, const SliderValues& values)
{
    QStringList fields;
    for (const SliderDefinition& slider : sliders) {
        fields << json_string(slider.key) + QStringLiteral(": ") + shortest_text(values.at(slider.key));
    }
    return u'{' + fields.join(u", ") + u'}';
}

// The rows as fields, then "notes" for the absent ones.
void add_rows(const std::vector<CharacteristicRow>& rows, QStringList& fields)
{
    QStringList notes;
    for (const CharacteristicRow& row : rows) {
        fields << json_string(row.key) + QStringLiteral(": ") +
                      (row.value ? shortest_text(*row.value) : QStringLiteral("null"));
        // An absent row appears twice under the same key: as null among the fields and as its
        // reason in the notes, where an empty reason falls back to not_in_x_range.
        if (!row.value) {
            notes << json_string(row.key) + QStringLiteral(": ") +
                         json_string(row.absent_reason.isEmpty() ? absent::not_in_x_range : row.absent_reason);
        }
    }
    if (!notes.isEmpty()) {
        fields << QStringLiteral("\"notes\": {") + notes.join(u", ") + u'}';
    }
}

}  // namespace

QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                     const std::vector<Pin>& pins, bool poles_too)
{
    // exact_mode gives null for an unknown name and does not resolve short ones such as "first",
    // so callers must pass the full catalogue name.
    const Mode& mode = *exact_mode(mode_name);
    QStringList fields{QStringLiteral("\"mode\": ") + json_string(mode.name),
                       QStringLiteral("\"values\": ") + value_object(all_sliders(mode), values)};
    add_rows(mode_characteristics(mode.name, values, curve), fields);
    if (poles_too) {
        QStringList poles;
        for (const Pole& pole : system_poles(mode.name, values)) {
            poles << u'[' + shortest_text(pole.real()) + QStringLiteral(", ") + shortest_text(pole.imag()) + u']';
        }
        fields << QStringLiteral("\"poles\": [") + poles.join(u", ") + u']';
    }
    if (!pins.empty()) {
        QStringList pin_objects;
        for (const Pin& pin : pins) {
            // A pin's curve is its parameters on the live curve's samples and axes.
            SliderValues pin_values = values;
            // Sliders that are not parameters keep their live value and go to mode_characteristics
            // with the rest, though only the parameters are written out.
            for (const auto& [key, value] : pin.parameters) {
                pin_values[key] = value;
            }
            QStringList pin_fields{QStringLiteral("\"values\": ") + value_object(mode.parameters, pin_values)};
            // The pin's y values are paired with the live curve's x values, and the notes land
            // inside the pin's own object.
            add_rows(mode_characteristics(mode.name, pin_values, CurveSamples{curve.x, pin.y}), pin_fields);
            pin_objects << u'{' + pin_fields.join(u", ") + u'}';
        }
        fields << QStringLiteral("\"pins\": [") + pin_objects.join(u", ") + u']';
    }
    return u'{' + fields.join(u", ") + u'}';
}

}  // namespace quorvane
