// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/metrics_json.h"

#include "io/number_text.h"
#include "io/scenario.h"
#include "lesson/characteristics.h"

#include <QStringList>

namespace quorvane {

QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve)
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
    return u'{' + fields.join(u", ") + u'}';
}

}  // namespace quorvane
