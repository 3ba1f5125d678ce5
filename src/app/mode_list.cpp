// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mode_list.h"

#include "io/number_text.h"
#include "io/scenario.h"
#include "lesson/mode_catalogue.h"

#include <QStringList>

namespace quorvane {

// Builds the listing from a fixed table that pairs each short name with a mode's full name, looks
// the mode up and formats its sliders.
QString mode_list()
{
    const std::pair<const char*, const QString*> short_names[]{
        {"zero", &zero_order}, {"first", &first_order}, {"second", &second_order}, {"resonance", &resonance}};
    QStringList lines;
    for (const auto& [short_name, full_name] : short_names) {
        // The lookup is dereferenced unchecked, so each full name in the table must be one
        // exact_mode() knows.
        const Mode& mode = *exact_mode(*full_name);
        if (!lines.isEmpty()) {
            lines << QString();
        }
        lines << QStringLiteral("%1 (\"%2\")").arg(QLatin1String(short_name), mode.name);
        for (const SliderDefinition& slider : all_sliders(mode)) {
            const QString range = shortest_text(slider.minimum) + QStringLiteral(" to ") + shortest_text(slider.maximum);
            const QString what = slider.help.unit.isEmpty()
                                     ? slider.help.quantity
                                     : QStringLiteral("%1 (%2)").arg(slider.help.quantity, slider.help.unit);
            // Negative widths pad on the right and never cut: a range of "0 to 5" takes 6
            // characters and gets 6 spaces to fill 12.
            lines << QStringLiteral("  %1 %2 initial %3  %4")
                         .arg(slider.key, -6)
                         .arg(range, -12)
                         .arg(shortest_text(slider.initial), -4)
                         .arg(what);
        }
    }
    return lines.join(u'\n');
}

}  // namespace quorvane
