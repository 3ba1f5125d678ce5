// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

/// `value` in fixed-point with `decimals` digits, rounded to nearest from the exact
/// double, ties to even (2.25 -> "2.2"); independent of the locale.
[[nodiscard]] QString fixed(double value, int decimals);

}  // namespace quorvane
