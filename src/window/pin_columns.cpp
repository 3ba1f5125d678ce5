// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pin_columns.h"

#include "lesson/brief_labels.h"

#include <QStringList>

namespace quorvane {

std::vector<CharacteristicColumn> pin_columns(const QString& mode, const SliderValues& values,
                                              const CurveSamples& curve, std::vector<CharacteristicRow> live,
                                              const std::vector<Pin>& pins, const PinRows::Source& source,
                                              PinRows& kept)
{
    if (kept.source != source) {
        kept = PinRows{source, {}, {}};
    }
    kept.values.resize(pins.size());
    kept.rows.resize(pins.size());
    std::vector<CharacteristicColumn> columns{{QStringLiteral("Live"), QColor(0, 0, 0), std::move(live)}};
    // A pin's heading names what sets the curves apart, the live one among them: «Pin 1
    // (ζ=0.10)». While a slider moves the live curve only, the headings stay as they are.
    std::vector<QString> labels{pin_label(mode, values)};
    for (const Pin& pin : pins) {
        labels.push_back(pin.label);
    }
    const std::vector<QString> brief = brief_labels(labels);
    const auto heading = [&brief](std::size_t index, const Pin&) {
        return QStringLiteral("Pin %1 (%2)").arg(index + 1).arg(brief[index + 1]);
    };
    for (std::size_t i = 0; i < pins.size(); ++i) {
        SliderValues pinned = values;
        for (const auto& [key, value] : pins[i].parameters) {
            pinned[key] = value;
        }
        if (kept.values[i] != pinned || kept.rows[i].empty()) {
            kept.rows[i] = mode_characteristics(mode, pinned, CurveSamples{curve.x, pins[i].y});
            kept.values[i] = std::move(pinned);
        }
        columns.push_back({heading(i, pins[i]), pins[i].colour, kept.rows[i]});
    }
    return columns;
}

}  // namespace quorvane
