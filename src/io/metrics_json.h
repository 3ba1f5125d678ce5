// SPDX-License-Identifier: GPL-3.0-or-later
// A mode's characteristics as one line of JSON, for scripts.
#pragma once

#include "lesson/main_curve.h"
#include "lesson/views.h"

#include <QString>

namespace quorvane {

/// One line of JSON: "mode", "values" (panel order), then the mode's characteristics of
/// `curve` in their fixed order, null where one is absent; numbers in shortest round-trip
/// form. Assumes `mode_name` is a catalogue name and `values` holds every slider of it.
[[nodiscard]] QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve);

/// The same, with `poles_too` followed by "poles": a list of [re, im] pairs (none in zero
/// order, at ωn = 1 in resonance).
[[nodiscard]] QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                                   bool poles_too);

}  // namespace quorvane
