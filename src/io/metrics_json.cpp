// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/metrics_json.h"

#include "io/number_text.h"
#include "io/scenario.h"
#include "lesson/characteristics.h"
#include "lesson/pole_map.h"

#include <QStringList>

namespace quorvane {

QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve)
{
    return metrics_json(mode_name, values, curve, false);
}

QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve, bool poles_too)
{
    const Mode& mode = *exact_mode(mode_name);
    QStringList value_fields;
    for (const SliderDefinition& slider : all_sliders(mode)) {
        value_fields << json_string(slider.key) + QStringLiteral(": ") + shortest_text(values.at(slider.key));
    }
    QStringList fields{QStringLiteral("\"mode\": ") + json_string(mode.name),
                       QStringLiteral("\"values\": {") + value_fields.join(u", ") + u'}'};
    for (const CharacteristicRow& row : mode_characteristics(mode.name, values, curve)) {
        fields << json_string(row.key) + QStringLiteral(": ") +
                      (row.value ? shortest_text(*row.value) : QStringLiteral("null"));
    }
    if (!poles_too) {
        return u'{' + fields.join(u", ") + u'}';
    }
    QStringList poles;
    for (const Pole& pole : system_poles(mode.name, values)) {
        poles << u'[' + shortest_text(pole.real()) + QStringLiteral(", ") + shortest_text(pole.imag()) + u']';
    }
    fields << QStringLiteral("\"poles\": [") + poles.join(u", ") + u']';
    return u'{' + fields.join(u", ") + u'}';
}

}  // namespace quorvane
