// SPDX-License-Identifier: GPL-3.0-or-later
// Shorter names for a set of labels such as the pins' ("ζ=0.10, ωn=3.0, K=1.00"): only the
// parts that tell them apart, for a readout that has no room for the rest.
#pragma once

#include <QString>

#include <vector>

namespace quorvane {

/// Each of `labels` with only its ", "-separated parts that differ among the labels, kept
/// in order; the first part alone where none differ (a single label). Labels split into
/// differing numbers of parts are kept whole.
[[nodiscard]] std::vector<QString> brief_labels(const std::vector<QString>& labels);

}  // namespace quorvane
