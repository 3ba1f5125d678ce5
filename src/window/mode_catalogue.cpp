// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mode_catalogue.h"

namespace quorvane {

namespace {

// Holds the table of modes and answers questions about it by name. Axis sliders are not stored
// with a mode: they depend on whether its name marks a frequency response, and all_sliders joins
// them to the mode's own parameters. The same name test lets find_mode accept a differently worded
// title.
const QString gain_caption = QStringLiteral("Static Gain (K)");
const QString damping_caption = QStringLiteral("Damping Ratio (ζ)");

}  // namespace

const std::vector<Mode>& mode_catalogue()
{
    // Built on the first call and kept until the program ends, so the pointers find_mode gives out
    // stay valid.
    static const std::vector<Mode> modes{
        {zero_order, {{"K", gain_caption, 0.1, 10.0, 2.0}}, &zero_order_view},
        {first_order,
         {{"K", gain_caption, 0.1, 5.0, 1.0}, {"tau", QStringLiteral("Time Constant (τ)"), 0.1, 5.0, 1.0}},
         &first_order_view},
        {second_order,
         {{"K", gain_caption, 0.1, 5.0, 1.0},
          {"wn", QStringLiteral("Natural Freq (ωn)"), 0.5, 10.0, 3.0},
          {"zeta", damping_caption, 0.0, 2.0, 0.4}},
         &second_order_view},
        {resonance, {{"K", gain_caption, 0.1, 5.0, 1.0}, {"zeta", damping_caption, 0.01, 1.0, 0.1}}, nullptr},
    };
    return modes;
}

bool is_frequency_response(const QString& mode_name)
{
    return mode_name.contains(QStringLiteral("Resonance"));
}

const Mode* find_mode(const QString& name)
{
    for (const Mode& mode : mode_catalogue()) {
        // Two names that both contain "Resonance" match even when the rest differs; other names
        // must be equal.
        if (mode.name == name || (is_frequency_response(name) && is_frequency_response(mode.name))) {
            return &mode;
        }
    }
    return nullptr;
}

std::vector<SliderDefinition> axis_sliders(const QString& mode_name)
{
    // Both branches use the keys t_max and y_max, so only captions and numbers depend on the mode.
    if (is_frequency_response(mode_name)) {
        return {{"t_max", QStringLiteral("Frequency Ratio Max"), 1.5, 5.0, 2.5},
                {"y_max", QStringLiteral("Magnification Max"), 2.0, 20.0, 5.0}};
    }
    return {{"t_max", QStringLiteral("Time Axis (X Max)"), 2.0, 50.0, 10.0},
            {"y_max", QStringLiteral("Amplitude Axis (Y Max)"), 2.0, 10.0, 2.5}};
}

std::vector<SliderDefinition> all_sliders(const Mode& mode)
{
    // Axis sliders come first: second_order gives 2 + 3 = 5 entries.
    std::vector<SliderDefinition> sliders = axis_sliders(mode.name);
    sliders.insert(sliders.end(), mode.parameters.begin(), mode.parameters.end());
    return sliders;
}

}  // namespace quorvane
