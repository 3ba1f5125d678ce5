// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pin_columns.h"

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
    // A pin's heading names what sets it apart from the live curve: «Pin 1 (ζ=0.10)».
    const QStringList live_parts = pin_label(mode, values).split(QStringLiteral(", "));
    const auto heading = [&live_parts](std::size_t index, const Pin& pin) {
        QStringList differing;
        for (const QString& part : pin.label.split(QStringLiteral(", "))) {
            if (!live_parts.contains(part)) {
                differing << part;
            }
        }
        const QString number = QStringLiteral("Pin %1").arg(index + 1);
        return differing.isEmpty() ? number : number + QStringLiteral(" (") + differing.join(QStringLiteral(", ")) + u')';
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
