// SPDX-License-Identifier: GPL-3.0-or-later
// The four modes, their sliders, and the view that draws each of them.
#pragma once

#include "lesson/views.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvane {

inline const QString zero_order = QStringLiteral("Zero Order");
inline const QString first_order = QStringLiteral("First Order");
inline const QString second_order = QStringLiteral("Second Order");
inline const QString resonance = QStringLiteral("Resonance (Freq Response)");

/// What a slider means, for its tooltip: «<quantity> (<minimum> to <maximum> <unit>): <effect>».
struct SliderHelp {
    QString quantity;  // e.g. "Damping ratio ζ"
    QString unit;      // empty for a pure number
    QString effect;    // what moving it does
};

/// One slider of a mode's panel.
struct SliderDefinition {
    QString key;
    QString caption;
    double minimum;
    double maximum;
    double initial;
    SliderHelp help;
};

struct Mode {
    QString name;
    std::vector<SliderDefinition> parameters;  // below the axis sliders, in panel order
    TimeDomainView view;                       // null for the frequency-response mode
    QString description;                       // one line for the mode selector's tooltip
};

/// The modes in menu order.
[[nodiscard]] const std::vector<Mode>& mode_catalogue();

/// The mode called `name`, or null. Time-domain modes match exactly; the
/// frequency-response mode matches any name containing "Resonance".
[[nodiscard]] const Mode* find_mode(const QString& name);

[[nodiscard]] bool is_frequency_response(const QString& mode_name);

/// The x and y axis sliders of a mode (`t_max`, then `y_max`).
[[nodiscard]] std::vector<SliderDefinition> axis_sliders(const QString& mode_name);

/// Every slider of a mode in panel order: the axis sliders, then its parameters.
[[nodiscard]] std::vector<SliderDefinition> all_sliders(const Mode& mode);

/// The tooltip of a slider and its caption: the quantity, its range and unit, and its effect.
[[nodiscard]] QString slider_tooltip(const SliderDefinition& slider);

/// The tooltip of the mode selector: one line per mode.
[[nodiscard]] QString mode_selector_tooltip();

}  // namespace quorvane
