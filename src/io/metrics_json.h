// SPDX-License-Identifier: GPL-3.0-or-later
// A mode's characteristics as one line of JSON, for scripts.
#pragma once

#include "lesson/main_curve.h"
#include "lesson/pinned_curves.h"
#include "lesson/views.h"

#include <QString>

#include <vector>

namespace quorvane {

/// One line of JSON: "mode", "values" (panel order), then the mode's characteristics of
/// `curve` in their fixed order, null where one is absent; numbers in shortest round-trip
/// form. When a value is null, "notes" gives why by key ("none (no overshoot)", "not reached
/// within the x range", ...). With pins, "pins" lists each, oldest first, as an object of its
/// "values" (its parameters), the same keys and its own "notes". With `poles_too`, "poles"
/// (before "pins") lists [re, im] pairs: none in zero order, at ωn = 1 in resonance.
/// Assumes `mode_name` is a catalogue name and `values` holds every slider of it.
[[nodiscard]] QString metrics_json(const QString& mode_name, const SliderValues& values, const CurveSamples& curve,
                                   const std::vector<Pin>& pins = {}, bool poles_too = false);

}  // namespace quorvane
