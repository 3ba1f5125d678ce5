// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

/// On Windows, declares the process system-DPI-aware through shcore, if it exists.
/// Any failure is ignored; elsewhere this does nothing.
void declare_dpi_awareness() noexcept;

}  // namespace quorvane
