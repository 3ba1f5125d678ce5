// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace quorvane {

/// Arial, or the closest sans-serif face installed (Liberation Sans is metric-compatible).
[[nodiscard]] QFont sans_font(int points, bool bold = false, bool italic = false);

/// Consolas, or another fixed-pitch face: the result is always monospaced.
[[nodiscard]] QFont monospace_font(int points);

}  // namespace quorvane
