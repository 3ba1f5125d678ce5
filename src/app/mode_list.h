// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

/// Every mode with its short name, then one line per slider: key, range, initial value and
/// what it is; as `--list-modes` prints it.
[[nodiscard]] QString mode_list();

}  // namespace quorvane
