// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/characteristics.h"
#include "lesson/pinned_curves.h"

#include <memory>
#include <vector>

namespace quorvane {

/// Each pin's characteristics as last computed, with the values they were computed from, for
/// the pins' traces `source` (new whenever the pins or their samples are).
struct PinRows {
    using Source = std::shared_ptr<const std::vector<Trace>>;
    Source source;
    std::vector<SliderValues> values;
    std::vector<std::vector<CharacteristicRow>> rows;
};

/// The live curve's column, then one per pin in its colour, on the live curve's samples; a
/// pin's heading names what sets it apart from the live curve («Pin 1 (ζ=0.10)»). A pin's rows
/// are computed again only when its values, the axes or its samples changed.
[[nodiscard]] std::vector<CharacteristicColumn> pin_columns(const QString& mode, const SliderValues& values,
                                                            const CurveSamples& curve,
                                                            std::vector<CharacteristicRow> live,
                                                            const std::vector<Pin>& pins,
                                                            const PinRows::Source& source, PinRows& kept);

}  // namespace quorvane
